// SPDX-License-Identifier: GPL-3.0-or-later
// Holder-class details: the holder block, the six bars and the changes against the day before.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <array>
#include <string>
#include <vector>

#include "pages/HolderPage.h"
#include "queries/HolderDetail.h"
#include "tests/queries/FlowFixtures.h"
#include "tests/queries/PagesFixtures.h"
#include "tests/support/FormFixture.h"
#include "tests/support/WindowQueries.h"

namespace zembrin {
namespace {

using pages_test::ReadFixture;

constexpr Colour kSkyBlue = 0x00F4E202;
constexpr Colour kRed = 0x005050FF;

// A holder page whose block holds `lines` (joined by "<br/>" as the provider writes them).
Text HolderPageWith(std::string_view lines) {
  return JoinTexts(
      Gbk(u8"<table><tr><td><b>日期 主力(%) 超大户(%) 大户(%) 中户(%) 散户(%)</b><br/>"), lines,
      "</td></tr></table>");
}

const Text& NoDataText() {
  return Gbk(u8"抱歉 暂无超赢数据提供!");
}

TEST(HolderPage, NewestLineAndTheDayBefore) {
  const HolderFigures figures = ParseHolderPage(ReadFixture("holder_example.html"));
  EXPECT_TRUE(figures.complete);
  EXPECT_EQ(figures.date, "2010-01-08");
  EXPECT_EQ(figures.current, (TextArray{"40.5", "10", "30.5", "20", "59.5"}));
  EXPECT_EQ(figures.previous, (TextArray{"41", "10", "31", "19", "59"}));
}

struct CleaningCase {
  const char* name;
  const char* lines;
  TextArray current;
  TextArray previous;
};

TEST(HolderPage, SpacesAreCleanedAndLinesPairedByPosition) {
  const CleaningCase cases[] = {
      {"two &nbsp; keep items adjacent",
       "2010-01-08&nbsp;&nbsp;40.5 10 30.5 20 59.5<br/>2010-01-07 41 10 31 19 59",
       {"40.5", "10", "30.5", "20", "59.5"},
       {"41", "10", "31", "19", "59"}},
      // Three &nbsp; leave an empty item: skipped on line 1, its position taken on line 2.
      {"three &nbsp; skip a position of line 2",
       "2010-01-08 40.5&nbsp;&nbsp;&nbsp;10 30.5 20 59.5<br/>2010-01-07 41 99 10 31 19 59",
       {"40.5", "10", "30.5", "20", "59.5"},
       {"41", "10", "31", "19", "59"}},
      {"a run of four spaces stays two",
       "2010-01-08    40.5 10 30.5 20 59.5<br/>2010-01-07 41 99 10 31 19 59",
       {"40.5", "10", "30.5", "20", "59.5"},
       {"99", "10", "31", "19", "59"}},
      {"line 2's own empty items are not skipped",
       "2010-01-08 40.5 10 30.5 20 59.5<br/>2010-01-07   41 10 31 19 59",
       {"40.5", "10", "30.5", "20", "59.5"},
       {"", "41", "10", "31", "19"}},
  };
  for (const CleaningCase& c : cases) {
    SCOPED_TRACE(c.name);
    const HolderFigures figures = ParseHolderPage(HolderPageWith(c.lines));
    EXPECT_TRUE(figures.complete);
    EXPECT_EQ(figures.date, "2010-01-08");
    EXPECT_EQ(figures.current, c.current);
    EXPECT_EQ(figures.previous, c.previous);
  }
}

class HolderPageView : public pages_test::OffscreenForm {
 protected:
  struct Bar {
    double value;
    Text caption;
  };

  Bar BarAt(int index) {
    BarChartControl& chart = form.柱状图控件_明细;
    chart.SetCurrentBar(index);
    return {chart.BarValue(), chart.BarCaption()};
  }

  std::array<LabelControl*, 6> ChangeLabels() {
    return {&form.标签_增减1, &form.标签_增减2, &form.标签_增减3,
            &form.标签_增减4, &form.标签_增减5, &form.标签_增减6};
  }

  void ShowPage(std::string_view page) { ShowHolderFigures(form, ParseHolderPage(page)); }
};

TEST_F(HolderPageView, ExampleFillsBarsAndChanges) {
  ShowPage(ReadFixture("holder_example.html"));
  EXPECT_EQ(OnlyMessage(), "");
  EXPECT_EQ(form.标签_明细日期.Caption(), Gbk(u8"更新日期：2010-01-08"));
  EXPECT_EQ(form.标签_帐户类名.Caption(),
            Gbk(u8"普  通        主  力        超大户        大  户        中  户        散  户"));
  const double values[] = {59.5, 40.5, 10, 30.5, 20, 59.5};
  const char* captions[] = {"59.5%", "40.5%", "10%", "30.5%", "20%", "59.5%"};
  for (int b = 0; b < 6; ++b) {
    SCOPED_TRACE(b);
    const Bar bar = BarAt(b);
    EXPECT_DOUBLE_EQ(bar.value, values[b]);
    EXPECT_EQ(bar.caption, captions[b]);
  }
  const char* changes[] = {"0.5%", "-0.5%", "0%", "-0.5%", "1%", "0.5%"};
  const Colour colours[] = {kRed, kSkyBlue, kRed, kSkyBlue, kRed, kRed};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ChangeLabels()[static_cast<std::size_t>(i)]->Caption(), changes[i]);
    EXPECT_EQ(ChangeLabels()[static_cast<std::size_t>(i)]->TextColour(), colours[i]);
  }
  EXPECT_EQ(form.标签_明细.Caption(), Gbk(u8"帐户持仓明细 "));
}

struct FigureCase {
  const char* name;
  const char* lines;
  int label;  // 0-based change label, or the bar when checking a caption
  const char* text;
  Colour colour;
};

TEST_F(HolderPageView, ChangesAreRoundedToTwoPlaces) {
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
  ShowPage(HolderPageWith("D1 37.45 10 30 20 60<br/>D0 40 10 30 20 60"));
  EXPECT_EQ(BarAt(0).caption, "62.55%");
  EXPECT_DOUBLE_EQ(BarAt(0).value, 62.55);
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
  for (const char* code : {"000001", "600000"}) {
    for (const NoDataCase& c : cases) {
      SCOPED_TRACE(std::string(code) + ": " + c.name);
      ShowPage(ReadFixture("holder_example.html"));
      form.标签_明细.SetCaption(Gbk(u8"帐户持仓明细 "));
      dialogs.messages.clear();
      form.编辑框_股票代码.SetContent(code);

      ShowPage(c.page);

      for (int b = 0; b < 6; ++b) {
        EXPECT_EQ(BarAt(b).value, 0) << "bar " << b;
      }
      EXPECT_EQ(BarAt(1).caption, "40.5%");  // the labels keep their texts
      EXPECT_EQ(labels[1]->Caption(), "-0.5%");
      EXPECT_EQ(labels[1]->TextColour(), kSkyBlue);
      EXPECT_EQ(form.标签_明细日期.Caption(), NoDataText());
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

class HolderQueryOnSite : public flow_test::FormWithFixtureSite {
 protected:
  static constexpr const char* kPath600000 = "/stockxview.aspx?stockcode=600000";
};

TEST_F(HolderQueryOnSite, ExamplePageThroughTheQuery) {
  site.Serve(kPath600000, ReadFixture("holder_example.html"));
  TypeCode("  600000 ");
  QCoro::waitFor(QueryHolderDetail(form, state, sites));
  EXPECT_EQ(site.Requests(), std::vector<std::string>{kPath600000});
  EXPECT_TRUE(MessageTexts().empty());
  EXPECT_EQ(form.标签_明细日期.Caption(), Gbk(u8"更新日期：2010-01-08"));
  BarChartControl& chart = form.柱状图控件_明细;
  chart.SetCurrentBar(5);
  EXPECT_EQ(chart.BarCaption(), "59.5%");
  EXPECT_EQ(form.标签_增减2.Caption(), "-0.5%");
  EXPECT_EQ(form.标签_增减2.TextColour(), kSkyBlue);
  EXPECT_EQ(form.标签_增减6.Caption(), "0.5%");
  EXPECT_EQ(form.标签_增减6.TextColour(), kRed);
}

struct DateOnlyCase {
  const char* code;
  bool message;
};

TEST_F(HolderQueryOnSite, DateOnlyNewestLineByCode) {
  const DateOnlyCase cases[] = {{"000001", true}, {"600001", false}};
  for (const DateOnlyCase& c : cases) {
    SCOPED_TRACE(c.code);
    dialogs.messages.clear();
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
  EXPECT_TRUE(site.Requests().empty());
}

class HolderQuery : public zembrin::testing::FormWithSimulator {};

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
  chart.SetCurrentBar(0);
  EXPECT_NEAR(chart.BarValue(), 100 - mainForce, 1e-9);
}

struct HolderFaultCase {
  const char* name;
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
    if (*c.kind != 0) {
      ASSERT_TRUE(simulator.SetFault("holders", c.kind));
    }
    TypeCode(c.code);
    QCoro::waitFor(QueryHolderDetail(form, state, sites));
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
    simulator.ClearFaults();
  }
}

TEST_F(HolderQuery, DeadSiteTakesTheNoDataPath) {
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
