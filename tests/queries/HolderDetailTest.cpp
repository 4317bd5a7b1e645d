// SPDX-License-Identifier: GPL-3.0-or-later
// The holder detail query: the holder page fetched for a code and charted, or the no-data path.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <array>
#include <string>
#include <vector>

#include "pages/HolderPage.h"
#include "queries/HolderDetail.h"
#include "tests/support/ClassicPages.h"
#include "tests/support/FlowFixtures.h"
#include "tests/support/FormFixture.h"
#include "tests/support/PagesFixtures.h"
#include "tests/support/WindowQueries.h"

namespace zembrin {
namespace {

using classic_pages::HolderPageWith;
using classic_pages::NoDataText;

using pages_test::ReadFixture;

// Drives QueryHolderDetail against two kinds of server: a fixture site that serves canned pages
// and records each requested path, and a simulator that can be stopped or given faults. Each test
// types a code into the form, runs the coroutine query to the end with QCoro::waitFor, then reads
// the form's labels, the six-bar chart and the dialog messages. The cases cover a full page
// charted bar by bar, the no-data path, and codes turned away before any fetch. On the no-data
// path the code's first digit decides whether a message appears and the detail label is rewritten.
constexpr Colour kSkyBlue = 0x00F4E202;
constexpr Colour kRed = 0x005050FF;

// The inherited site serves pages by path and keeps the list of paths requested, so a test can
// prove that exactly one fetch or none was made.
class HolderQueryOnSite : public flow_test::FormWithFixtureSite {
 protected:
  static constexpr const char* kPath600000 = "/stockxview.aspx?stockcode=600000";
};

TEST_F(HolderQueryOnSite, ExamplePageThroughTheQuery) {
  site.Serve(kPath600000, ReadFixture("holder_example.html"));
  // The padding must be trimmed before the request, since the served path carries only the six
  // digits.
  TypeCode("  600000 ");
  QCoro::waitFor(QueryHolderDetail(form, state, sites));
  EXPECT_EQ(site.Requests(), std::vector<std::string>{kPath600000});
  EXPECT_TRUE(MessageTexts().empty());
  EXPECT_EQ(form.标签_明细日期.Caption(), Gbk(u8"更新日期：2010-01-08"));
  BarChartControl& chart = form.柱状图控件_明细;
  // Bar 5 is the last of the six; the chart reports the caption of whichever bar is current.
  chart.SetCurrentBar(5);
  EXPECT_EQ(chart.BarCaption(), "59.5%");
  EXPECT_EQ(form.标签_增减2.Caption(), "-0.5%");
  // A negative change is drawn in kSkyBlue and a positive one in kRed, as the two changes labelled
  // 2 and 6 show.
  EXPECT_EQ(form.标签_增减2.TextColour(), kSkyBlue);
  EXPECT_EQ(form.标签_增减6.Caption(), "0.5%");
  EXPECT_EQ(form.标签_增减6.TextColour(), kRed);
}

struct DateOnlyCase {
  const char* code;
  bool message;
};

// A page with a date line and one line of figures counts as no data. A code starting with 0 raises
// the no-data message and rewrites the detail label, while a code starting with 6 stays silent and
// keeps the label as it was.
TEST_F(HolderQueryOnSite, DateOnlyNewestLineByCode) {
  const DateOnlyCase cases[] = {{"000001", true}, {"600001", false}};
  for (const DateOnlyCase& c : cases) {
    SCOPED_TRACE(c.code);
    dialogs.messages.clear();
    // The label is reset on each pass so that the silent case is checked against a known caption
    // rather than whatever the previous case left behind.
    form.标签_明细.SetCaption(Gbk(u8"帐户持仓明细 "));
    site.Serve(std::string("/stockxview.aspx?stockcode=") + c.code,
               HolderPageWith("2010-01-08<br/>2010-01-07 41 10 31 19 59<br/>"));
    TypeCode(c.code);
    QCoro::waitFor(QueryHolderDetail(form, state, sites));
    EXPECT_EQ(form.标签_明细日期.Caption(), NoDataText());
    EXPECT_EQ(MessageTexts(), c.message ? std::vector<Text>{NoDataText()} : std::vector<Text>{});
    EXPECT_EQ(form.标签_明细.Caption(), c.message ? Gbk(u8"无此超赢数据") : Gbk(u8"帐户持仓明细 "));
  }
}

// A code that is five or seven digits long, or blank once trimmed, is rejected with the fixed
// message, and neither date label nor account label changes.
TEST_F(HolderQueryOnSite, CodeOfWrongLengthFetchesNothing) {
  for (const char* code : {"60000", "6000001", "   "}) {
    SCOPED_TRACE(code);
    dialogs.messages.clear();
    form.标签_明细日期.SetCaption("before");
    form.标签_帐户类名.SetCaption("before");
    TypeCode(code);
    QCoro::waitFor(QueryHolderDetail(form, state, sites));
    EXPECT_EQ(MessageTexts(), std::vector<Text>{Gbk(u8"输入的代码有误,请重新输入")});
    EXPECT_EQ(form.标签_明细日期.Caption(), "before");
    EXPECT_EQ(form.标签_帐户类名.Caption(), "before");
  }
  // Checked after the loop, so all three rejected codes together made no request.
  EXPECT_TRUE(site.Requests().empty());
}

class HolderQuery : public zembrin::testing::FormWithSimulator {};

// Against the simulator, a known code yields a date label that begins with the fixed prefix and
// five positive bars.
TEST_F(HolderQuery, KnownStockFillsTheChart) {
  TypeCode(" 600519 ");
  QCoro::waitFor(QueryHolderDetail(form, state, sites));
  EXPECT_TRUE(dialogs.messages.empty());
  const Text date = form.标签_明细日期.Caption();
  EXPECT_EQ(LeftBytes(date, TextLength(Gbk(u8"更新日期："))), Gbk(u8"更新日期："));
  BarChartControl& chart = form.柱状图控件_明细;
  for (int b = 1; b < 6; ++b) {
    chart.SetCurrentBar(b);
    EXPECT_GT(chart.BarValue(), 0) << "bar " << b;
  }
  chart.SetCurrentBar(1);
  const double mainForce = chart.BarValue();
  // Bar 0 holds the remainder to 100 of bar 1, so the two always add up to 100.
  chart.SetCurrentBar(0);
  EXPECT_NEAR(chart.BarValue(), 100 - mainForce, 1e-9);
}

struct HolderFaultCase {
  const char* name;
  // The loop tests the first character, so an empty string leaves the simulator unfaulted and the
  // case relies on an unknown code instead.
  const char* kind;  // empty: no fault
  const char* code;
};

TEST_F(HolderQuery, PagesWithoutTwoFullLinesTakeTheNoDataPath) {
  const HolderFaultCase cases[] = {
      {"empty body, code 0", "empty", "000001"},
      {"empty body, code 6", "empty", "600000"},
      {"no-data page, code 0", "nodata", "000002"},
      {"one line per block", "single", "000001"},
      {"unknown code 0", "", "000000"},
      {"unknown code 6", "", "699999"},
  };
  for (const HolderFaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    TypeCode("600519");
    QCoro::waitFor(QueryHolderDetail(form, state, sites));  // bars standing, to be brought down
    dialogs.messages.clear();
    form.标签_明细.SetCaption(Gbk(u8"帐户持仓明细 "));
    // The fault is set only after the known-stock query, so that priming query still charts real
    // bars.
    if (*c.kind != 0) {
      ASSERT_TRUE(simulator.SetFault("holders", c.kind));
    }
    TypeCode(c.code);
    QCoro::waitFor(QueryHolderDetail(form, state, sites));
    // Same first-digit rule as on the fixture site: only a code starting with 0 gets the message
    // and the rewritten detail label; every case zeroes all six bars and the date label.
    const bool startsWithZero = c.code[0] == '0';
    EXPECT_EQ(dialogs.messages.size(), startsWithZero ? 1u : 0u);
    EXPECT_EQ(form.标签_明细日期.Caption(), NoDataText());
    EXPECT_EQ(form.标签_明细.Caption(),
              startsWithZero ? Gbk(u8"无此超赢数据") : Gbk(u8"帐户持仓明细 "));
    BarChartControl& chart = form.柱状图控件_明细;
    for (int b = 0; b < 6; ++b) {
      chart.SetCurrentBar(b);
      EXPECT_EQ(chart.BarValue(), 0) << "bar " << b;
    }
    // Clearing at the end of each pass keeps the fault from reaching the next case's priming
    // query.
    simulator.ClearFaults();
  }
}

TEST_F(HolderQuery, DeadSiteTakesTheNoDataPath) {
  // With the simulator stopped the fetch fails, and a code starting with 0 takes the same no-data
  // path as an empty page.
  simulator.Stop();
  TypeCode("000001");
  QCoro::waitFor(QueryHolderDetail(form, state, sites));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages.front().text, NoDataText());
  EXPECT_EQ(form.标签_明细日期.Caption(), NoDataText());
  EXPECT_EQ(form.标签_明细.Caption(), Gbk(u8"无此超赢数据"));
}

}  // namespace
}  // namespace zembrin
