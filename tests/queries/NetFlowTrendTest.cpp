// SPDX-License-Identifier: GPL-3.0-or-later
// The net-flow trend chart: where the values of the flow grid lie on the trend grid, the value
// labels, the texts around the chart, the curve drawn over the grid, and the flow query asked
// for when there is nothing to chart yet.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "drawing/CurvePainter.h"
#include "pages/NetFlowChart.h"
#include "queries/CapitalFlow.h"
#include "queries/NetFlowTrend.h"
#include "tests/support/FlowResults.h"
#include "tests/support/FormFixture.h"
#include "tests/support/PagesFixtures.h"
#include "tests/support/TrendRendering.h"
#include "tests/support/WindowQueries.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

using trend_test::GrabGrid;
using trend_test::SaveWindowShot;
using trend_test::YellowNear;

constexpr Colour kRed = 0x5050FF;
constexpr Colour kSkyBlue = 0xF4E202;

// An offscreen form on code 600000 in history mode. Curve state is set up before each test and
// freed before the form is torn down.
class NetFlowPage : public pages_test::OffscreenForm {
 protected:
  void SetUp() override {
    OffscreenForm::SetUp();
    InitCurveState();
    form.编辑框_股票代码.SetContent("600000");
    form.单选框_历史.SetSelected(true);
  }
  void TearDown() override {
    FreeCurveState();
    OffscreenForm::TearDown();
  }

  // The flow result as the capital-flow query leaves it: point i charts flow row n + 1 - i.
  void FillFlow(const std::vector<Text>& pointValues) {
    const int n = static_cast<int>(pointValues.size());
    zembrin::testing::ChartableFlow(state, n);
    for (int i = 1; i <= n; ++i) {
      // Point i reads row n + 1 - i. With n = 4, point 1 is row 4 and point 4 is row 1, the row
      // whose date the update-time caption shows.
      const int row = n + 1 - i;
      zembrin::testing::SetFlowCell(state.flow, row, 0, JoinTexts("2026-12-", NumberToText(row)));
      zembrin::testing::SetFlowCell(state.flow, row, 9,
                                    pointValues[static_cast<std::size_t>(i - 1)]);
    }
  }

  // The outcome is kept so tests can tell a drawn chart from a request for the flow query.
  void Draw() { outcome = DrawNetFlowTrend(form, state); }

  std::optional<NetFlowChartDrawn> outcome;
};

TEST_F(NetFlowPage, FourValuesChartAndLabel) {
  FillFlow({"100", "-50", "25", "0"});
  state.clinicCosts = {Gbk(u8"主力成本 10.25"), Gbk(u8"成本支撑")};
  Draw();
  EXPECT_EQ(OnlyMessage(), "");
  EXPECT_EQ(outcome, NetFlowChartDrawn::kDone);

  const TrendCurve& curve = CurrentTrendCurve();
  EXPECT_EQ(curve.colour, 0x0000FFFFU);
  EXPECT_EQ(curve.penWidth, 1);
  // Points sit at x = 600 * i / n (150 apart for four) around a zero line at y = 111. The largest
  // magnitude, 100, lands 80 px off it, so -50 gives 151 and 25 gives 91.
  EXPECT_EQ(curve.points, (std::vector<CurvePoint>{{150, 31}, {300, 151}, {450, 91}, {600, 111}}));

  EXPECT_EQ(form.透明标签_最高.Caption(), "100");
  EXPECT_EQ(form.透明标签_最高.TextColour(), kRed);
  EXPECT_EQ(form.透明标签_最高.Left(), 100);
  // The highest label sits 50 px left of its point and 10 px above it: (150, 31) gives (100, 21).
  EXPECT_EQ(form.透明标签_最高.Top(), 21);
  EXPECT_EQ(form.透明标签_最低.Caption(), "-50");
  EXPECT_EQ(form.透明标签_最低.TextColour(), kSkyBlue);
  EXPECT_EQ(form.透明标签_最低.Left(), 250);
  // The lowest label sits 50 px left of its point and 2 px below it: (300, 151) gives (250, 153).
  EXPECT_EQ(form.透明标签_最低.Top(), 153);
  EXPECT_EQ(form.透明标签_中线.Caption(), "0.00");

  EXPECT_EQ(form.标签_成本显示1.Caption(), Gbk(u8"主力成本 10.25"));
  EXPECT_EQ(form.标签_成本显示2.Caption(), Gbk(u8"成本支撑"));
  EXPECT_EQ(form.标签_更新时间.Caption(), Gbk(u8"更新时间:2026-12-1"));
  // In history mode the caption counts the charted points, here 4.
  EXPECT_EQ(form.标签_净流趋势提示.Caption(), Gbk(u8"4日资金净流向趋势分析线"));
}

TEST_F(NetFlowPage, AHighestValueWithAFractionLeavesItsLabelWhereItWas) {
  form.透明标签_最高.SetLeft(-5);
  form.透明标签_最高.SetTop(27);
  FillFlow({"123.45", "-20", "5"});
  Draw();
  EXPECT_EQ(form.透明标签_最高.Caption(), "123");
  EXPECT_EQ(form.透明标签_最高.Left(), -5);
  EXPECT_EQ(form.透明标签_最高.Top(), 27);
  // Three points sit 200 apart, so the lowest (-20) is at x = 400 and its label's left edge at
  // 350.
  EXPECT_EQ(form.透明标签_最低.Left(), 350);
}

TEST_F(NetFlowPage, RealTimeCaptionWhateverTheCount) {
  form.单选框_实时.SetSelected(true);
  FillFlow({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
  Draw();
  // In real-time mode the caption says "today" whatever the number of points.
  EXPECT_EQ(form.标签_净流趋势提示.Caption(), Gbk(u8"今日资金净流向趋势分析线"));
}

TEST_F(NetFlowPage, TheClinicNeverVisitedLeavesTheCostLinesEmpty) {
  form.标签_成本显示1.SetCaption(" ");
  form.标签_成本显示2.SetCaption(" ");
  FillFlow({"1", "-1"});
  Draw();
  // With no clinic costs the cost labels are cleared, even from a blank.
  EXPECT_EQ(form.标签_成本显示1.Caption(), "");
  EXPECT_EQ(form.标签_成本显示2.Caption(), "");
}

TEST_F(NetFlowPage, ValuesBetweenMinusOneAndOneLieOnTheZeroLine) {
  FillFlow({"0.5", "-0.3"});
  Draw();
  for (const CurvePoint& point : CurrentTrendCurve().points) EXPECT_EQ(point.y, 111);
  EXPECT_EQ(form.透明标签_最高.Caption(), "0");
}

TEST_F(NetFlowPage, NoTrendColumnLeavesTheChartAsItWas) {
  FillFlow({"100", "-50"});
  Draw();
  const std::vector<CurvePoint> drawn = CurrentTrendCurve().points;
  state.trend.columns = 0;
  form.透明标签_最高.SetCaption("kept");
  Draw();
  EXPECT_EQ(CurrentTrendCurve().points, drawn);
  // With no trend columns nothing is drawn: the earlier curve and labels stay as they were.
  EXPECT_EQ(form.透明标签_最高.Caption(), "kept");
}

TEST_F(NetFlowPage, AWrongCodeDrawsNothing) {
  form.编辑框_股票代码.SetContent("60000");
  FillFlow({"100", "-50"});
  Draw();
  EXPECT_EQ(OnlyMessage(), Gbk(u8"输入的代码有误,请重新输入"));
  EXPECT_EQ(outcome, NetFlowChartDrawn::kDone) << "a wrong code asks for no flow query";
  // A curve of one default point is the state left when nothing was charted.
  EXPECT_EQ(CurrentTrendCurve().points, std::vector<CurvePoint>{CurvePoint{}});
}

// The window runs the flow query when asked, then charts once more (tests/shell).
TEST_F(NetFlowPage, AnEmptyFlowGridAsksForTheFlowQueryAndAFilledOneIsCharted) {
  form.透明标签_最高.SetCaption("kept");
  Draw();
  // An empty flow asks for the flow query instead of drawing, and changes neither labels nor
  // curve.
  EXPECT_EQ(outcome, NetFlowChartDrawn::kNoFlow);
  EXPECT_EQ(OnlyMessage(), "");
  EXPECT_EQ(form.透明标签_最高.Caption(), "kept");
  EXPECT_EQ(CurrentTrendCurve().points, std::vector<CurvePoint>{CurvePoint{}});

  FillFlow({"30", "-80"});
  Draw();
  EXPECT_EQ(outcome, NetFlowChartDrawn::kDone);
  // Here the largest magnitude is 80, so -80 lands 80 px below the zero line (191) and 30 lands 30
  // px above it (81).
  EXPECT_EQ(CurrentTrendCurve().points, (std::vector<CurvePoint>{{300, 81}, {600, 191}}));
}

TEST_F(NetFlowPage, TheCurveIsDrawnOverTheTrendGrid) {
  GridControl& trend = form.高级表格_净流;
  Attach(trend.Viewport());
  FillFlow({"100", "-50", "25", "0"});
  const QImage before = GrabGrid(trend);
  Draw();
  const QImage after = GrabGrid(trend);
  EXPECT_FALSE(YellowNear(before, 150, 31));
  // The yellow is absent before drawing and present after, so the curve itself put it there; (150,
  // 150) lies off the curve.
  EXPECT_TRUE(YellowNear(after, 150, 31));
  EXPECT_TRUE(YellowNear(after, 300, 151));
  EXPECT_TRUE(YellowNear(after, 450, 91));
  EXPECT_TRUE(YellowNear(after, 597, 111));
  EXPECT_FALSE(YellowNear(after, 150, 150));
}

// The whole way against the simulator: the capital-flow query fills the flow and trend grids,
// then the chart is drawn from them.
class NetFlowFromSimulator : public zembrin::testing::FormWithSimulator {
 protected:
  void SetUp() override {
    FormWithSimulator::SetUp();
    InitCurveState();
    // The trend grid is attached so it can be grabbed as an image once the curve is drawn.
    Attach(form.高级表格_净流.Viewport());
    form.单选框_历史.SetSelected(true);
    form.组合框1.SetCurrentSelection(2);  // 10 days
  }
  void TearDown() override {
    FreeCurveState();
    FormWithSimulator::TearDown();
  }
};

TEST_F(NetFlowFromSimulator, ChartsTheFlowGridOverTheTrendGrid) {
  TypeCode("600000");
  QCoro::waitFor(QueryCapitalFlow(form, state, sites));
  ASSERT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(DrawNetFlowTrend(form, state), NetFlowChartDrawn::kDone);
  EXPECT_TRUE(dialogs.messages.empty());
  const int n = form.高级表格_净流.ColumnCount();
  ASSERT_GT(n, 0);
  const TrendCurve& curve = CurrentTrendCurve();
  // Each column of the trend grid filled by the query gives exactly one point.
  ASSERT_EQ(CountOf(curve.points), n);
  for (const CurvePoint& point : curve.points) {
    EXPECT_GE(point.y, 31.0F);
    // With the zero line at 111 and the largest magnitude 80 px away, every point falls between 31
    // and 191.
    EXPECT_LE(point.y, 191.0F);
  }
  EXPECT_EQ(form.标签_净流趋势提示.Caption(),
            JoinTexts(NumberToText(n), Gbk(u8"日资金净流向趋势分析线")));
  EXPECT_EQ(form.标签_更新时间.Caption(),
            JoinTexts(Gbk(u8"更新时间:"), form.高级表格.CellText(1, 0)));
  EXPECT_GE(TextToNumber(form.透明标签_最高.Caption()), TextToNumber(form.透明标签_最低.Caption()));
  const QImage drawn = GrabGrid(form.高级表格_净流);
  const CurvePoint middle = curve.points[static_cast<std::size_t>(n / 2)];
  // The middle point is checked on the grabbed grid image, to show the curve was painted over the
  // grid.
  EXPECT_TRUE(YellowNear(drawn, static_cast<int>(middle.x), static_cast<int>(middle.y)));
  SaveWindowShot(form, 5, "screenshot_page5_net_flow_trend.png");
}

}  // namespace
}  // namespace zembrin
