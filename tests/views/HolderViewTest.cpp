// SPDX-License-Identifier: GPL-3.0-or-later
// The holder view: the six bars and the changes against the day before.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "pages/HolderPage.h"
#include "tests/support/ClassicPages.h"
#include "tests/support/PagesFixtures.h"
#include "tests/support/WindowQueries.h"

namespace zembrin {
namespace {

using classic_pages::HolderPageWith;
using classic_pages::NoDataText;

using pages_test::ReadFixture;

// The same colour values the flow view uses, written with eight hex digits.
constexpr Colour kSkyBlue = 0x00F4E202;
constexpr Colour kRed = 0x005050FF;

class HolderPageView : public pages_test::OffscreenForm {
 protected:
  struct Bar {
    double value;
    Text caption;
  };

  // BarAt moves the chart's current bar and then reads it, so each read changes which bar the
  // chart has current.
  Bar BarAt(int index) {
    BarChartControl& chart = form.柱状图控件_明细;
    chart.SetCurrentBar(index);
    return {chart.BarValue(), chart.BarCaption()};
  }

  std::array<LabelControl*, 6> ChangeLabels() {
    return {&form.标签_增减1, &form.标签_增减2, &form.标签_增减3,
            &form.标签_增减4, &form.标签_增减5, &form.标签_增减6};
  }

  // Parses and shows in one step, the way a fetched page would be handled.
  void ShowPage(std::string_view page) { ShowHolderFigures(form, ParseHolderPage(page)); }
};

TEST_F(HolderPageView, ExampleFillsBarsAndChanges) {
  ShowPage(ReadFixture("holder_example.html"));
  EXPECT_EQ(OnlyMessage(), "");
  EXPECT_EQ(form.标签_明细日期.Caption(), Gbk(u8"更新日期：2010-01-08"));
  EXPECT_EQ(form.标签_帐户类名.Caption(),
            Gbk(u8"普  通        主  力        超大户        大  户        中  户        散  户"));
  // The first bar is 100 minus the main-force value: 100 - 40.5 = 59.5.
  const double values[] = {59.5, 40.5, 10, 30.5, 20, 59.5};
  const char* captions[] = {"59.5%", "40.5%", "10%", "30.5%", "20%", "59.5%"};
  for (int b = 0; b < 6; ++b) {
    SCOPED_TRACE(b);
    const Bar bar = BarAt(b);
    EXPECT_DOUBLE_EQ(bar.value, values[b]);
    EXPECT_EQ(bar.caption, captions[b]);
  }
  // Each change is the newest line minus the line before; zero or positive is red, negative sky
  // blue.
  const char* changes[] = {"0.5%", "-0.5%", "0%", "-0.5%", "1%", "0.5%"};
  const Colour colours[] = {kRed, kSkyBlue, kRed, kSkyBlue, kRed, kRed};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ChangeLabels()[static_cast<std::size_t>(i)]->Caption(), changes[i]);
    EXPECT_EQ(ChangeLabels()[static_cast<std::size_t>(i)]->TextColour(), colours[i]);
  }
  EXPECT_EQ(form.标签_明细.Caption(), Gbk(u8"帐户持仓明细 "));
}

// lines holds the newest line first, then the one before, split by <br/>, each a date and five
// values.
struct FigureCase {
  const char* name;
  const char* lines;
  int label;  // 0-based change label, or the bar when checking a caption
  const char* text;
  Colour colour;
};

TEST_F(HolderPageView, ChangesAreRoundedToTwoPlaces) {
  // 10.004 - 10 gives 0.004, which rounds to "0%"; 30.494 - 30.5 gives -0.006, which rounds to
  // "-0.01%"; -0.004 rounds to a zero with no sign and stays red.
  const FigureCase cases[] = {
      {"0.004 rounds to 0, red", "D1 40 10.004 30 20 60<br/>D0 40 10 30 20 60", 2, "0%", kRed},
      {"-0.006 rounds to -0.01, sky blue", "D1 40 10 30.494 20 60<br/>D0 40 10 30.5 20 60", 3,
       "-0.01%", kSkyBlue},
      {"-0.004 rounds to 0, red", "D1 40 10 30 19.996 60<br/>D0 40 10 30 20 60", 4, "0%", kRed},
      {"the ordinary class moves against the main force",
       "D1 37.45 10 30 20 60<br/>D0 40 10 30 20 60", 0, "2.55%", kRed},
  };
  for (const FigureCase& c : cases) {
    SCOPED_TRACE(c.name);
    ShowPage(HolderPageWith(c.lines));
    LabelControl* label = ChangeLabels()[static_cast<std::size_t>(c.label)];
    EXPECT_EQ(label->Caption(), c.text);
    EXPECT_EQ(label->TextColour(), c.colour);
  }
}

TEST_F(HolderPageView, OrdinaryBarIsNotRounded) {
  // 100 - 37.45 = 62.55 for the ordinary bar, and the main force falling by 2.55 shows as +2.55%
  // for the ordinary class.
  ShowPage(HolderPageWith("D1 37.45 10 30 20 60<br/>D0 40 10 30 20 60"));
  EXPECT_EQ(BarAt(0).caption, "62.55%");
  EXPECT_DOUBLE_EQ(BarAt(0).value, 62.55);
  // 100 - 33.333 = 66.667 keeps all three decimals, unlike the changes.
  ShowPage(HolderPageWith("D1 33.333 10 30 20 60<br/>D0 40 10 30 20 60"));
  EXPECT_EQ(BarAt(0).caption, "66.667%");
  EXPECT_EQ(BarAt(1).caption, "33.333%");
}

struct NoDataCase {
  const char* name;
  Text page;
};

// Every page that does not give two full lines ends like a newest line holding only the date.
TEST_F(HolderPageView, IncompletePagesTakeTheNoDataPath) {
  const NoDataCase cases[] = {
      {"date only", HolderPageWith("2010-01-08<br/>2010-01-07 41 10 31 19 59")},
      {"one value", HolderPageWith("2010-01-08 40<br/>2010-01-07 41 10 31 19 59")},
      {"two values", HolderPageWith("2010-01-08 40 10<br/>2010-01-07 41 10 31 19 59")},
      {"four values", HolderPageWith("2010-01-08 40 10 30 20<br/>2010-01-07 41 10 31 19 59")},
      {"second line shorter", HolderPageWith("2010-01-08 40.5 10 30.5 20 59.5<br/>2010-01-07 41")},
      {"one line only", HolderPageWith("2010-01-08 40.5 10 30.5 20 59.5")},
      {"newest line empty", HolderPageWith("<br/>2010-01-07 41 10 31 19 59")},
      {"newest line all spaces", HolderPageWith("&nbsp; &nbsp;<br/>2010-01-07 41 10 31 19 59")},
      {"no holder block", "<html><body>no such stock</body></html>"},
      {"block never closed",
       Gbk(u8"散户(%)</b><br/>2010-01-08 40.5 10 30.5 20 59.5<br/>D0 1 2 3 4 5")},
      {"empty body", ""},
  };
  const std::array<LabelControl*, 6> labels = ChangeLabels();
  // Each case runs for a code starting with '0' and one that does not, since only the first shows
  // a message and renames the detail label.
  for (const char* code : {"000001", "600000"}) {
    for (const NoDataCase& c : cases) {
      SCOPED_TRACE(std::string(code) + ": " + c.name);
      // Showing the full example first gives the bars and labels known values, so the test can
      // check which ones the incomplete page resets.
      ShowPage(ReadFixture("holder_example.html"));
      form.标签_明细.SetCaption(Gbk(u8"帐户持仓明细 "));
      dialogs.messages.clear();
      // The code is set before the page is shown because the no-data path depends on it.
      form.编辑框_股票代码.SetContent(code);

      ShowPage(c.page);

      for (int b = 0; b < 6; ++b) {
        // An incomplete page zeroes every bar's value but leaves the captions and change labels as
        // they were.
        EXPECT_EQ(BarAt(b).value, 0) << "bar " << b;
      }
      EXPECT_EQ(BarAt(1).caption, "40.5%");  // the labels keep their texts
      EXPECT_EQ(labels[1]->Caption(), "-0.5%");
      EXPECT_EQ(labels[1]->TextColour(), kSkyBlue);
      EXPECT_EQ(form.标签_明细日期.Caption(), NoDataText());
      // A code starting with '0' gets the no-data message and the detail caption 无此超赢数据; other
      // codes get no message and keep the caption.
      if (code[0] == '0') {
        EXPECT_EQ(OnlyMessage(), NoDataText());
        EXPECT_EQ(form.标签_明细.Caption(), Gbk(u8"无此超赢数据"));
      } else {
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_EQ(form.标签_明细.Caption(), Gbk(u8"帐户持仓明细 "));
      }
    }
  }
}

}  // namespace
}  // namespace zembrin
