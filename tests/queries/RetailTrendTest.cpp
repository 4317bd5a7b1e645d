// SPDX-License-Identifier: GPL-3.0-or-later
// The retail holder-count trend: where the counts lie on the account grid, the day and change
// rows, the axis labels and the curve drawn over the grid.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <string>
#include <vector>

#include "drawing/CurvePainter.h"
#include "pages/RetailCurve.h"
#include "pages/RetailTrendPage.h"
#include "queries/CapitalFlow.h"
#include "queries/NetFlowTrend.h"
#include "queries/RetailTrend.h"
#include "tests/support/ClassicPages.h"
#include "tests/support/FormFixture.h"
#include "tests/support/PagesFixtures.h"
#include "tests/support/TrendRendering.h"
#include "tests/support/WindowQueries.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

using classic_pages::RetailPage;

using trend_test::GrabGrid;
using trend_test::SaveWindowShot;
using trend_test::YellowNear;

constexpr Colour kRed = 0x5050FF;
constexpr Colour kSkyBlue = 0xF4E202;

// There are 21 counts with index 0 the newest. Index 0 gets `newest` and all the others get
// `others`.
std::vector<int> NewestThenSame(int newest, int others) {
  std::vector<int> counts(21, others);
  counts[0] = newest;
  return counts;
}

class RetailTrendPage : public pages_test::OffscreenForm {
 protected:
  void SetUp() override {
    OffscreenForm::SetUp();
    InitCurveState();
    form.编辑框_股票代码.SetContent("600000");
  }
  void TearDown() override {
    FreeCurveState();
    OffscreenForm::TearDown();
  }

  // Row 0 of this grid holds the days and row 7 the day-to-day changes, and the curve is painted
  // over it.
  GridControl& grid = form.高级表格_帐号;
};

// The curve's y is 30 + 170 × (count − smallest) / (largest − smallest) over the 21 counts, at x =
// 30 × (point + 1). Here 100 is the largest and maps to y 200, and each 80 maps to y 30. Column c
// of row 7 shows count c−1 minus count c: column 1 is 100 − 80 = "+20", and a zero is "+0" in red.
TEST_F(RetailTrendPage, NewestHundredOverTwentyEighties) {
  ShowRetailTrend(form, RetailPage(NewestThenSame(100, 80)));
  EXPECT_EQ(OnlyMessage(), "");

  const TrendCurve& curve = CurrentTrendCurve();
  EXPECT_EQ(curve.colour, 0x0000FFFFU);
  EXPECT_EQ(curve.penWidth, 1);
  ASSERT_EQ(curve.points.size(), 20U);
  EXPECT_EQ(curve.points[0], (CurvePoint{30, 200}));
  for (std::size_t i = 1; i < 20; ++i) {
    EXPECT_EQ(curve.points[i], (CurvePoint{30.0F * static_cast<float>(i + 1), 30})) << i;
  }

  EXPECT_EQ(grid.CellText(7, 1), "+20");
  EXPECT_EQ(grid.CellTextColour(7, 1), kRed);
  for (int column = 2; column <= 19; ++column) {
    EXPECT_EQ(grid.CellText(7, column), "+0") << column;
    EXPECT_EQ(grid.CellTextColour(7, column), kRed) << column;
  }
  EXPECT_EQ(grid.CellText(7, 0), "");
  // The five axis labels read the sorted counts at places 0, 4, 9, 14 and 19. With twenty 80s and
  // one 100, every one of them is 80.
  for (LabelControl* label : {&form.透明标签_明细1, &form.透明标签_明细2, &form.透明标签_明细3,
                              &form.透明标签_明细4, &form.透明标签_明细5}) {
    EXPECT_EQ(label->Caption(), "80");
  }
  EXPECT_EQ(form.标签_帐号.Caption(), Gbk(u8"20天来散户持仓户数增减趋势线"));
  EXPECT_EQ(form.标签_帐户增减.Caption(), Gbk(u8"增减"));
}

// Columns 4 and 5 show the step around the raised fifth count. 1500 − 1600 gives "-100" and 1600 −
// 1500 gives "+100".
TEST_F(RetailTrendPage, FallsAreSkyBlueAndRisesRed) {
  std::vector<int> counts(21, 1500);
  counts[0] = 1400;  // fell from 1500 on the newest day
  counts[4] = 1600;  // rose from 1500 on the fifth
  ShowRetailTrend(form, RetailPage(counts));
  EXPECT_EQ(grid.CellText(7, 1), "-100");
  EXPECT_EQ(grid.CellTextColour(7, 1), kSkyBlue);
  EXPECT_EQ(grid.CellText(7, 4), "-100");  // line 4 (1500) against line 5 (1600)
  EXPECT_EQ(grid.CellTextColour(7, 4), kSkyBlue);
  EXPECT_EQ(grid.CellText(7, 5), "+100");
  EXPECT_EQ(grid.CellTextColour(7, 5), kRed);
}

// With counts 100 to 2100, the axis labels are the sorted counts at places 0, 4, 9, 14 and 19. The
// last point is count 2000: 30 + 170 × 1900 / 2000 = 191.5, which is written as 200 − 170 / 20.
TEST_F(RetailTrendPage, DaysRunOldestToNewestAndTheAxisFromSmallest) {
  std::vector<int> counts;
  for (int k = 1; k <= 21; ++k) counts.push_back(100 * k);  // 100 newest .. 2100 oldest
  ShowRetailTrend(form, RetailPage(counts));
  EXPECT_EQ(grid.CellText(0, 0), Gbk(u8"11日"));   // line 20
  EXPECT_EQ(grid.CellText(0, 19), Gbk(u8"30日"));  // line 1
  EXPECT_EQ(form.透明标签_明细1.Caption(), "100");
  EXPECT_EQ(form.透明标签_明细2.Caption(), "500");
  EXPECT_EQ(form.透明标签_明细3.Caption(), "1000");
  EXPECT_EQ(form.透明标签_明细4.Caption(), "1500");
  EXPECT_EQ(form.透明标签_明细5.Caption(), "2000");
  EXPECT_EQ(CurrentTrendCurve().points.front(), (CurvePoint{30, 30}));
  EXPECT_EQ(CurrentTrendCurve().points.back(), (CurvePoint{600, 200 - 170.0F / 20}));
}

// When all counts are equal there is no range to scale by, and every point sits on y 30.
TEST_F(RetailTrendPage, EqualCountsLieOnTheTopLine) {
  ShowRetailTrend(form, RetailPage(std::vector<int>(21, 777)));
  for (const CurvePoint& point : CurrentTrendCurve().points) EXPECT_EQ(point.y, 30);
}

TEST_F(RetailTrendPage, RunningAgainAddsNoSignToTheRowLabelCell) {
  ShowRetailTrend(form, RetailPage(NewestThenSame(100, 80)));
  ShowRetailTrend(form, RetailPage(NewestThenSame(100, 80)));
  // A second run leaves the row-label cell empty and writes the changes afresh rather than adding
  // to them.
  EXPECT_EQ(grid.CellText(7, 0), "");
  EXPECT_EQ(grid.CellText(7, 1), "+20");
}

struct NoDataCase {
  const char* name;
  Text code;
  const char8_t* message;
  // For the Shanghai code the title stays "before". For the Shenzhen code the message becomes the
  // title too.
  const char8_t* title;  // of the page title label afterwards
};

const NoDataCase kNoDataCases[] = {
    {"Shanghai code", "600000", u8"暂无散户持仓增减数据,请稍后重试", u8"before"},
    {"Shenzhen code", "000001", u8"抱歉 深交所无此超赢数据提供!", u8"抱歉 深交所无此超赢数据提供!"},
};

TEST_F(RetailTrendPage, SevenLinesTakeTheNoDataPath) {
  for (const NoDataCase& row : kNoDataCases) {
    SCOPED_TRACE(row.name);
    dialogs.messages.clear();
    {
      // A change in column 3 that says "kept", shown through the grid's view.
      RetailTrendTable kept;
      kept.found = true;
      kept.changes[3] = Text("kept");
      // This view fills only the grid, so the "kept" cell shows whether the seven-line page
      // rewrites row 7.
      RetailTrendView(form).Show(kept);
    }
    // The curve state is set up again for each case.
    InitCurveState();
    form.编辑框_股票代码.SetContent(row.code);
    form.标签_帐号.SetCaption("before");
    // Seven counts instead of 21 take the no-data path. The message depends on the market of the
    // code, the grid keeps its old change, and the curve falls back to one default point.
    ShowRetailTrend(form, RetailPage(std::vector<int>(7, 80)));
    EXPECT_EQ(OnlyMessage(), Gbk(row.message));
    EXPECT_EQ(form.标签_帐号.Caption(), Gbk(row.title));
    EXPECT_EQ(grid.CellText(7, 3), "kept");
    EXPECT_EQ(CurrentTrendCurve().points, std::vector<CurvePoint>{CurvePoint{}});
  }
}

TEST_F(RetailTrendPage, AWrongCodeFetchesNothing) {
  // " 60000 " is rejected before any fetch, so the query can run without any site settings.
  form.编辑框_股票代码.SetContent(" 60000 ");
  QCoro::waitFor(QueryRetailTrend(form, state, SiteSettings{}));
  EXPECT_EQ(OnlyMessage(), Gbk(u8"输入的代码有误,请重新输入"));
  // The grid's row heights are still set: 22 for the day row and the change row, 33 for row 3
  // between them.
  EXPECT_EQ(grid.RowHeight(0), 22);
  EXPECT_EQ(grid.RowHeight(7), 22);
  EXPECT_EQ(grid.RowHeight(3), 33);
}

TEST_F(RetailTrendPage, TheCurveIsDrawnOverTheAccountGrid) {
  Attach(grid.Viewport());
  const QImage before = GrabGrid(grid);
  ShowRetailTrend(form, RetailPage(NewestThenSame(100, 80)));
  const QImage after = GrabGrid(grid);
  // The same spot is checked before and after, so the yellow found later must come from this
  // query's curve.
  EXPECT_FALSE(YellowNear(before, 30, 200));
  EXPECT_TRUE(YellowNear(after, 29, 200));  // point 1, on the column's right edge
  EXPECT_TRUE(YellowNear(after, 43, 115));  // halfway along the spline to point 2
  // Points 2 to 20 all lie on the top line, so the middle of the grid carries yellow at y 30.
  EXPECT_TRUE(YellowNear(after, 300, 30));
  EXPECT_FALSE(YellowNear(after, 300, 150));  // rows 1 to 6 stay empty off the curve
}

// The whole way against the simulator: the holder statistics page of data site C.
class RetailTrendFromSimulator : public zembrin::testing::FormWithSimulator {
 protected:
  void SetUp() override {
    FormWithSimulator::SetUp();
    InitCurveState();
    // The grid's viewport is attached so that grabbing it shows what is actually painted.
    Attach(form.高级表格_帐号.Viewport());
  }
  void TearDown() override {
    FreeCurveState();
    FormWithSimulator::TearDown();
  }
};

TEST_F(RetailTrendFromSimulator, DrawsTwentyDaysOverTheAccountGrid) {
  TypeCode("600000");
  QCoro::waitFor(QueryRetailTrend(form, state, sites));
  EXPECT_TRUE(dialogs.messages.empty());
  const TrendCurve& curve = CurrentTrendCurve();
  ASSERT_EQ(curve.points.size(), 20U);
  for (std::size_t i = 0; i < 20; ++i) {
    EXPECT_EQ(curve.points[i].x, 30.0F * static_cast<float>(i + 1));
    EXPECT_GE(curve.points[i].y, 30.0F);
    EXPECT_LE(curve.points[i].y, 200.0F);
  }
  const GridControl& grid = form.高级表格_帐号;
  EXPECT_EQ(TextLength(grid.CellText(0, 19)), 4) << "two digits and 日";
  EXPECT_EQ(RightBytes(grid.CellText(0, 19), 2), Gbk(u8"日"));
  for (int column = 1; column <= 19; ++column) {
    const Text change = grid.CellText(7, column);
    EXPECT_TRUE(LeftBytes(change, 1) == "+" || LeftBytes(change, 1) == "-") << change;
  }
  // The axis runs from smallest to largest, so the first label never exceeds the fifth.
  EXPECT_LE(TextToNumber(form.透明标签_明细1.Caption()),
            TextToNumber(form.透明标签_明细5.Caption()));
  EXPECT_EQ(form.标签_帐号.Caption(), Gbk(u8"20天来散户持仓户数增减趋势线"));
  const QImage drawn = GrabGrid(grid);
  EXPECT_TRUE(YellowNear(drawn, 29, static_cast<int>(curve.points[0].y)));
  EXPECT_TRUE(YellowNear(drawn, 299, static_cast<int>(curve.points[9].y)));
  // A screenshot of page 4 is kept with the drawn curve.
  SaveWindowShot(form, 4, "screenshot_page4_retail_trend.png");
}

// One curve for both grids: each shows whichever trend query ran last, when next repainted.
TEST_F(RetailTrendFromSimulator, BothGridsShowTheCurveOfTheLastTrendQuery) {
  // Attaching the net-flow grid too lets both grids be grabbed. The curve drawn last then shows on
  // the grid that did not draw it.
  Attach(form.高级表格_净流.Viewport());
  TypeCode("600000");
  form.单选框_历史.SetSelected(true);
  QCoro::waitFor(QueryCapitalFlow(form, state, sites));
  DrawNetFlowTrend(form, state);
  const CurvePoint netFlowPoint = CurrentTrendCurve().points.at(1);
  EXPECT_TRUE(YellowNear(GrabGrid(form.高级表格_帐号), static_cast<int>(netFlowPoint.x),
                         static_cast<int>(netFlowPoint.y)));

  QCoro::waitFor(QueryRetailTrend(form, state, sites));
  ASSERT_EQ(CurrentTrendCurve().points.size(), 20U);
  const CurvePoint retailPoint = CurrentTrendCurve().points.at(4);
  // The retail point's x is moved one pixel left, as the curve is seen on the column's right edge.
  EXPECT_TRUE(YellowNear(GrabGrid(form.高级表格_净流), static_cast<int>(retailPoint.x) - 1,
                         static_cast<int>(retailPoint.y)));
}

struct SimNoDataCase {
  const char* name;
  const char* code;
  // The empty text means no fault is set, so "699999" meets a site that simply has no data for
  // that code.
  const char* fault;  // on the holders site; empty for none
  const char8_t* message;
};

const SimNoDataCase kSimNoDataCases[] = {
    {"unknown code", "699999", "", u8"暂无散户持仓增减数据,请稍后重试"},
    {"no-data page", "600000", "nodata", u8"暂无散户持仓增减数据,请稍后重试"},
    {"one line per block", "600000", "single", u8"暂无散户持仓增减数据,请稍后重试"},
    {"empty body", "000001", "empty", u8"抱歉 深交所无此超赢数据提供!"},
    {"connection reset", "600000", "reset", u8"暂无散户持仓增减数据,请稍后重试"},
};

// Every failure ends the same way: exactly one message, the curve back to one default point, and
// the newest day cell empty. Only the Shenzhen code gets the Shenzhen message, even for an empty
// body.
TEST_F(RetailTrendFromSimulator, PagesWithoutTwentyOneLinesChangeNothing) {
  for (const SimNoDataCase& row : kSimNoDataCases) {
    SCOPED_TRACE(row.name);
    dialogs.messages.clear();
    simulator.ClearFaults();
    // Faults are cleared before each case, so a case without a fault runs on a healthy site.
    if (*row.fault != '\0') {
      ASSERT_TRUE(simulator.SetFault("holders", row.fault));
    }
    TypeCode(row.code);
    QCoro::waitFor(QueryRetailTrend(form, state, sites));
    ASSERT_EQ(dialogs.messages.size(), 1U);
    EXPECT_EQ(dialogs.messages.front().text, Gbk(row.message));
    EXPECT_EQ(CurrentTrendCurve().points, std::vector<CurvePoint>{CurvePoint{}});
    EXPECT_EQ(form.高级表格_帐号.CellText(0, 19), "");
  }
}

}  // namespace
}  // namespace zembrin
