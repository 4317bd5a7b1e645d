// SPDX-License-Identifier: GPL-3.0-or-later
// The stock clinic query: the clinic page fetched for a code and shown, or the stock kept.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <string>
#include <vector>

#include "pages/ClinicPage.h"
#include "queries/StockClinic.h"
#include "tests/support/FlowFixtures.h"
#include "tests/support/FormFixture.h"
#include "tests/support/PagesFixtures.h"
#include "tests/support/WindowQueries.h"

namespace zembrin {
namespace {

using pages_test::ReadFixture;

// Expected text colour of every label cell in column 0, compared as a raw Colour value in
// ExpectLabelColumn.
constexpr Colour kLightYellow = 0x50FFFF;

// Runs the query against a fixture site that serves stored pages and records each request path, so
// a test can check the exact address that was asked for.
class ClinicQueryOnSite : public flow_test::FormWithFixtureSite {};

TEST_F(ClinicQueryOnSite, CodeIsTrimmedInTheAddress) {
  // The code is typed with spaces on both sides, and the site must still be asked for the path
  // built from the six digits alone. The grid is then filled from the served fixture page, which
  // row 6, column 2 checks.
  site.Serve("/quote/html/zj/600000.html", ReadFixture("clinic_600000.html"));
  TypeCode("  600000   ");
  QCoro::waitFor(QueryStockClinic(form, state, sites));
  EXPECT_EQ(site.Requests(), std::vector<std::string>{"/quote/html/zj/600000.html"});
  EXPECT_TRUE(MessageTexts().empty());
  EXPECT_EQ(form.高级表格_个股门诊.CellText(6, 2), Gbk(u8"震荡"));
}

// A five-digit code is rejected before any fetch, so there is one wrong-code message and an empty
// request list.
TEST_F(ClinicQueryOnSite, BadCodeFetchesNothing) {
  TypeCode("60000");
  QCoro::waitFor(QueryStockClinic(form, state, sites));
  EXPECT_EQ(MessageTexts(), std::vector<Text>{Gbk(u8"输入的代码有误,请重新输入")});
  EXPECT_TRUE(site.Requests().empty());
}

// Runs the query against the simulator instead of fixed pages; every test here checks the form's
// clinic grid through the grid member.
class ClinicQuery : public zembrin::testing::FormWithSimulator {
 protected:
  GridControl& grid = form.高级表格_个股门诊;

  // Checks the fixed layout that any query outcome must leave: seven rows, each labelled in this
  // order in column 0 and coloured kLightYellow, plus the three column widths.
  void ExpectLabelColumn() {
    const char8_t* labels[] = {u8"成本定位", u8"异动测度", u8"持仓比重", u8"时间之窗",
                               u8"强弱指标", u8"趋势动向", u8"支撑压力"};
    EXPECT_EQ(grid.RowCount(), 7);
    for (int row = 0; row < 7; ++row) {
      EXPECT_EQ(grid.CellText(row, 0), Gbk(labels[row])) << "row " << row;
      EXPECT_EQ(grid.CellTextColour(row, 0), kLightYellow) << "row " << row;
    }
    EXPECT_EQ(grid.ColumnWidth(0), 68);
    EXPECT_EQ(grid.ColumnWidth(1), 355);
    EXPECT_EQ(grid.ColumnWidth(2), 175);
  }
};

TEST_F(ClinicQuery, KnownStockFillsTheGrid) {
  TypeCode("  600000  ");
  QCoro::waitFor(QueryStockClinic(form, state, sites));
  EXPECT_TRUE(dialogs.messages.empty());
  ExpectLabelColumn();
  // The values come from the simulator, so only the non-emptiness of both value columns is
  // checked, not their text.
  for (int row = 0; row < 7; ++row) {
    EXPECT_NE(grid.CellText(row, 1), "") << "row " << row;
    EXPECT_NE(grid.CellText(row, 2), "") << "row " << row;
  }
}

TEST_F(ClinicQuery, BadCodeRewritesLabelsAndFetchesNothing) {
  // Covers codes that are too short, too long, empty, and digits broken by spaces; the last case
  // shows that trimming removes only the outer spaces.
  for (const char* code : {"60000", "6000001", "", " 6 0 0 0 0 "}) {
    SCOPED_TRACE(code);
    // Cleared on each pass so that the size check counts only this code's messages.
    dialogs.messages.clear();
    {
      // A label "junk" and a value "old" in row 0, shown through the grid's view.
      ClinicTable old;
      old.found = true;
      old.labels.emplace();
      (*old.labels)[0] = "junk";
      old.cells[0][0] = Text("old");
      std::array<Text, 2> costs;
      // Showing the junk table first lets the test prove that a rejected query still rewrites the
      // label column while leaving the value cells alone.
      ClinicView(form).Show(old, {}, costs);
    }
    TypeCode(code);
    QCoro::waitFor(QueryStockClinic(form, state, sites));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages.front().text, Gbk(u8"输入的代码有误,请重新输入"));
    ExpectLabelColumn();
    // The value planted at row 0, column 1 survives, so rejection touches only the labels.
    EXPECT_EQ(grid.CellText(0, 1), "old");
  }
}

// One fault setup: name is the trace label, kind selects the simulator's clinic fault, and code is
// what gets typed.
struct ClinicFaultCase {
  const char* name;
  const char* kind;  // empty: no fault
  const char* code;
};

TEST_F(ClinicQuery, PagesWithoutAnEvaluationKeepThePreviousStock) {
  const ClinicFaultCase cases[] = {
      {"empty body", "empty", "600000"},    {"connection reset", "reset", "600000"},
      {"no-data page", "nodata", "600000"}, {"one indicator", "single", "600000"},
      {"unknown code", "", "999999"},       {"six letters", "", "abcdef"}};
  // A successful query for 600519 first sets the values that every later failing case must leave
  // in place.
  TypeCode("600519");
  QCoro::waitFor(QueryStockClinic(form, state, sites));
  ASSERT_TRUE(dialogs.messages.empty());
  const Text first = grid.CellText(0, 1);
  const Text last = grid.CellText(6, 2);
  for (const ClinicFaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.messages.clear();
    // An empty kind means no simulated fault; those cases fail only through the code itself,
    // either an unknown one or letters.
    if (*c.kind != 0) {
      ASSERT_TRUE(simulator.SetFault("clinic", c.kind));
    }
    TypeCode(c.code);
    QCoro::waitFor(QueryStockClinic(form, state, sites));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages.front().text, Gbk(u8"暂无 [股票名称] 个股资讯,请稍后重试"));
    EXPECT_EQ(grid.CellText(0, 1), first);
    EXPECT_EQ(grid.CellText(6, 2), last);
    // Faults are cleared at the end of each pass so one case's fault does not carry into the next.
    simulator.ClearFaults();
  }
}

TEST_F(ClinicQuery, FailedFetchKeepsThePreviousStock) {
  TypeCode("600000");
  QCoro::waitFor(QueryStockClinic(form, state, sites));
  ASSERT_TRUE(dialogs.messages.empty());
  const Text kept = grid.CellText(6, 2);
  // Stopping the simulator makes the next fetch fail; the query reruns with the same code still in
  // the field.
  simulator.Stop();
  QCoro::waitFor(QueryStockClinic(form, state, sites));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages.front().text, Gbk(u8"暂无 [股票名称] 个股资讯,请稍后重试"));
  EXPECT_EQ(grid.CellText(6, 2), kept);
}

}  // namespace
}  // namespace zembrin
