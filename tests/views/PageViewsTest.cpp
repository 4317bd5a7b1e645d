// SPDX-License-Identifier: GPL-3.0-or-later
// The live source's page values shown by the window's views, from the simulator's live
// services: what each page's controls hold afterwards, and the designed message when a live
// site has nothing.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <cmath>

#include "components/DirectionColours.h"
#include "components/GridModel.h"
#include "components/GridWidget.h"
#include "components/QtBridge.h"
#include "drawing/CurvePainter.h"
#include "sources/LiveMarketSource.h"
#include "sources/LiveTables.h"
#include "tests/support/FormFixture.h"
#include "tests/support/LiveHostsAt.h"
#include "tests/support/SteppedClock.h"
#include "text/Gbk.h"
#include "views/PageViews.h"

namespace zembrin {
namespace {

// What a grid cell's tooltip says, as the model gives it to the view.
Text CellToolTip(const GridControl& grid, int row, int column) {
  // qobject_cast gives null when the control's widget is not a GridWidget, and the helper then
  // answers an empty Text instead of reading a model.
  const auto* widget = qobject_cast<const GridWidget*>(grid.Widget());
  if (widget == nullptr) return {};
  const GridModel& model = widget->Model();
  // The model hands the tooltip over as a QString. It is turned into GBK bytes so it compares
  // directly with the Text values the controls hold.
  return QStringToGbk(model.data(model.index(row, column), Qt::ToolTipRole).toString());
}

// Each test gets a form tied to the running simulator, a fetcher pointed at the simulator's host
// and port, and a live source built on that fetcher. The Show helpers ask the source about stock
// 600000 and pass the answer straight to one page view.
class LivePage : public testing::FormWithSimulator {
 protected:
  void SetUp() override {
    FormWithSimulator::SetUp();
    // This runs after the base SetUp, so the simulator is already up when its port is read. The
    // stepped clock starts at the fixture's now of 0.
    fetcher.emplace(testing::LiveHostsAt(simulator.HostPort()), testing::SteppedClock(now));
    source.emplace(*fetcher, nullptr);
  }

  // QCoro::waitFor runs the coroutine to its end on this thread, and only the result's value
  // reaches the view.
  void ShowHolders() { views.holders.Show(QCoro::waitFor(source->Holders("600000", {})).value); }
  void ShowRetailTrend() {
    views.retailTrend.Show(QCoro::waitFor(source->RetailTrend("600000", {})).value);
  }
  void ShowClinic() {
    // The clinic view takes the whole result, not just its value. "PF" is the name its empty-data
    // message shows, and costs is the array it fills for the net-flow chart.
    views.clinic.Show(QCoro::waitFor(source->Clinic("600000", {})), "PF", costs);
  }

  LiveMillis now = 0;
  // These are optionals so they can be built in SetUp, after the simulator is running. The source
  // is declared after the fetcher it is built on.
  std::optional<LiveFetcher> fetcher;
  std::optional<LiveMarketSource> source;  // the store off, as with ZEMBRIN_STORE=off
  PageViews views{form};
  // The clinic view fills this array; the clinic test expects costs[0] to equal the cost cell in
  // the grid.
  std::array<Text, 2> costs;
};

TEST_F(LivePage, TheHolderPageChartsTheLatestReport) {
  ShowHolders();
  // Each Chinese character is two bytes in GBK, so the first 10 bytes cover the five-character
  // prefix including its full-width colon.
  EXPECT_EQ(LeftBytes(form.标签_明细日期.Caption(), 10), Gbk(u8"报告日期："));
  BarChartControl& chart = form.柱状图控件_明细;
  // Bar 1 is read first so that bar 0 can be checked as its complement. The two shares add to 100:
  // if bar 1 is 62.5, bar 0 must be 37.5.
  chart.SetCurrentBar(1);
  const double main = chart.BarValue();
  EXPECT_GT(main, 0.0);
  chart.SetCurrentBar(0);
  EXPECT_NEAR(chart.BarValue(), 100.0 - main, 1e-9);
  EXPECT_EQ(chart.BarCaption().back(), '%');
  EXPECT_FALSE(form.标签_增减2.Caption().empty());
  // The label's colour follows the sign of its own caption, as SignColourOf decides it.
  EXPECT_EQ(form.标签_增减2.TextColour(), SignColourOf(form.标签_增减2.Caption()));
  // No class of the service stands for the retail holders.
  chart.SetCurrentBar(5);
  EXPECT_EQ(chart.BarValue(), 0.0);
  EXPECT_EQ(form.标签_增减6.Caption(), "");
}

TEST_F(LivePage, AHolderPageWithoutAReportDropsTheBars) {
  ShowHolders();
  // The first call shows a report, so the check after the fault is that the bars and captions are
  // cleared, not just never set.
  ASSERT_TRUE(simulator.SetFault("livef10", "nodata"));
  ShowHolders();
  BarChartControl& chart = form.柱状图控件_明细;
  chart.SetCurrentBar(1);
  EXPECT_EQ(chart.BarValue(), 0.0);
  EXPECT_EQ(form.标签_增减2.Caption(), "");
  EXPECT_EQ(form.标签_明细日期.Caption(), Gbk(u8"抱歉 暂无超赢数据提供!"));
}

TEST_F(LivePage, TheRetailTrendDrawsTheHolderCountsByReport) {
  ShowRetailTrend();
  EXPECT_EQ(form.标签_帐号.Caption(), Gbk(u8"近20期股东户数增减趋势线"));
  GridControl& grid = form.高级表格_帐号;
  // Only the first and last of the 20 report columns are checked. Each header is a five-byte
  // month-day with its dash at index 2.
  for (const int column : {0, 19}) {
    SCOPED_TRACE(column);
    EXPECT_EQ(grid.CellText(0, column).size(), 5u);  // "09-30"
    EXPECT_EQ(grid.CellText(0, column)[2], '-');
  }
  // The curve has one point and one label for each of the 20 report columns.
  EXPECT_EQ(CurrentTrendCurve().points.size(), 20u);
  EXPECT_EQ(CurrentTrendCurve().labels.size(), 20u);
  EXPECT_GE(TextToNumber(form.透明标签_明细5.Caption()),
            TextToNumber(form.透明标签_明细1.Caption()));
  // A successful trend raises no dialog.
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(LivePage, ARetailTrendWithoutCountsSaysSo) {
  // The fault is set before the first show, so the view has never had any counts.
  ASSERT_TRUE(simulator.SetFault("livereports", "nodata"));
  ShowRetailTrend();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, Gbk(u8"暂无散户持仓增减数据,请稍后重试"));
}

TEST_F(LivePage, TheClinicShowsTheStockScores) {
  ShowClinic();
  GridControl& grid = form.高级表格_个股门诊;
  EXPECT_EQ(grid.CellText(0, 0), Gbk(u8"主力成本"));
  EXPECT_GT(TextToNumber(grid.CellText(0, 1)), 0.0);
  EXPECT_EQ(costs[0], grid.CellText(0, 1)) << "the net-flow chart's cost line";
  // Row 6, column 1 holds the date, which the simulator's fixture data fixes to kFixtureDate.
  EXPECT_EQ(grid.CellText(6, 1), testing::kFixtureDate);
  // An empty reports answer makes the clinic show a single message that embeds the name passed in,
  // "PF".
  ASSERT_TRUE(simulator.SetFault("livereports", "empty"));
  ShowClinic();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text,
            JoinTexts(Gbk(u8"暂无 ["), "PF", Gbk(u8"] 个股资讯,请稍后重试")));
}

TEST_F(LivePage, TheGridsAreHeadedWithWhatTheirNumbersAre) {
  const FlowTable flow =
      QCoro::waitFor(source->Flow(FlowQuestion{"600000", false, true, 5}, {})).value;
  views.flow.ShowSummary(FlowResultOf(flow), flow);
  EXPECT_EQ(form.高级表格.CellText(0, 4), Gbk(u8"小单净额"));
  EXPECT_EQ(form.高级表格.CellText(0, 9), Gbk(u8"主力净额"));
  // FindText returns -1 when the text is absent, so this only requires the text to appear
  // somewhere in the caption.
  EXPECT_NE(FindText(form.标签_净流显示.Caption(), Gbk(u8"超大单")), -1);
  bool realTimeSeen = false;
  // realTimeSeen is passed by reference and starts false, as for a first showing.
  views.sector.Show(QCoro::waitFor(source->Sectors({})).value, realTimeSeen);
  EXPECT_EQ(form.高级表格_板块.CellText(0, 1), Gbk(u8"领涨股"));
  EXPECT_EQ(form.高级表格_板块.CellText(0, 9), Gbk(u8"主力净额"));
}

TEST_F(LivePage, ARankingThatBrokeOffSaysSoBesideTheGridUntilAWholeOneComes) {
  // Three boards named B0 to B2 make a table that the code marks below as broken off partway.
  std::vector<live::SectorFlowRow> boards(3);
  for (std::size_t i = 0; i < boards.size(); ++i)
    boards[i].name = JoinTexts("B", NumberToText(static_cast<int>(i)));
  SectorTable partial = LiveSectorTableOf(boards);
  partial.partial = true;
  // boardsCounted is the announced total. With 3 boards read out of 140, the note gives both
  // numbers.
  partial.boardsCounted = 140;
  bool realTimeSeen = false;
  views.sector.Show(partial, realTimeSeen);
  // Three boards plus the header row make four rows.
  EXPECT_EQ(form.高级表格_板块.RowCount(), 4);
  EXPECT_EQ(form.高级表格_板块.ToolTip(), Gbk(u8"板块列表不全：已读 3 个，共 140 个"));
  // The grid's note is repeated on its cells, here checked at row 0, column 9.
  EXPECT_EQ(CellToolTip(form.高级表格_板块, 0, 9), form.高级表格_板块.ToolTip());
  EXPECT_TRUE(dialogs.messages.empty());
  // With no announced total, the note leaves the total out.
  partial.boardsCounted = 0;
  EXPECT_EQ(PartialSectorsNote(partial), Gbk(u8"板块列表不全：已读 3 个"));

  // A whole ranking from the service clears both the grid's tooltip and the cells' tooltips.
  views.sector.Show(QCoro::waitFor(source->Sectors({})).value, realTimeSeen);
  EXPECT_EQ(form.高级表格_板块.ToolTip(), "");
  EXPECT_EQ(CellToolTip(form.高级表格_板块, 0, 9), "");
}

TEST_F(LivePage, ANewerReportStillBeingFilledInIsNamedBesideTheCompleteOneShown) {
  ShowHolders();
  const Text newest = form.标签_明细日期.Caption();
  EXPECT_EQ(form.标签_明细日期.ToolTip(), "");
  BarChartControl& chart = form.柱状图控件_明细;
  chart.SetCurrentBar(1);
  const double newestMain = chart.BarValue();

  // With the newest report incomplete, the view shows the quarter before it.
  ASSERT_TRUE(simulator.SetFault("livef10", "incomplete"));
  ShowHolders();
  const Text shown = form.标签_明细日期.Caption();
  ASSERT_EQ(LeftBytes(shown, 10), Gbk(u8"报告日期："));
  // The quarter before the newest: complete, charted and compared with the one before it.
  EXPECT_LT(shown, newest);
  // The 10 bytes after the 10-byte prefix are the newest report's date, so the tooltip names the
  // report still being filled in.
  EXPECT_EQ(form.标签_明细日期.ToolTip(),
            JoinTexts(MiddleBytes(newest, 11, 10), Gbk(u8" 报告更新中")));
  chart.SetCurrentBar(1);
  EXPECT_GT(chart.BarValue(), 0.0);
  // A different quarter gives a different share, which shows the chart was redrawn and not left
  // over from the first call.
  EXPECT_NE(chart.BarValue(), newestMain);
  EXPECT_FALSE(form.标签_增减2.Caption().empty());

  // Once the fault clears, the newest report shows again and the tooltip is empty.
  simulator.ClearFaults();
  ShowHolders();
  EXPECT_EQ(form.标签_明细日期.Caption(), newest);
  EXPECT_EQ(form.标签_明细日期.ToolTip(), "");
}

TEST_F(LivePage, AmountsCarryTheirUnitWithTheWholeYuanInTheirTooltip) {
  const FlowTable flow =
      QCoro::waitFor(source->Flow(FlowQuestion{"600519", true, false, 5}, {})).value;
  FlowResult shown;
  // ShowRows fills the grid and also fills shown, which the summary and chart calls below reuse.
  ASSERT_TRUE(views.flow.ShowRows(flow, shown));
  const GridControl& grid = form.高级表格;
  // Rows 1 to 6 of column 9 are checked; row 0 is the header.
  for (int row = 1; row <= 6; ++row) {
    SCOPED_TRACE(row);
    // The tooltip is built from the cell's number, not its text, through YuanText.
    const std::optional<double> wan = grid.CellNumber(row, 9);
    ASSERT_TRUE(wan);
    const Text text = grid.CellText(row, 9);
    EXPECT_TRUE(text.ends_with(Gbk(u8"万")) || text.ends_with(Gbk(u8"亿"))) << text;
    EXPECT_EQ(CellToolTip(grid, row, 9), YuanText(*wan));
    EXPECT_EQ(CellToolTip(grid, row, 1), "") << "a percentage is no amount";
  }

  // The chart's scale labels say the highest and lowest flows whole, inside their frame.
  form.单选框_历史.SetSelected(true);
  // History is selected before the summary, the layout and the chart are prepared from the same
  // shown rows.
  views.flow.ShowSummary(shown, flow);
  TrendLayout layout;
  views.flow.PrepareTrendGrid(shown, layout);
  views.netFlowChart.Show(shown, layout, 5, true, costs);
  for (LabelControl* label : {&form.透明标签_最高, &form.透明标签_最低}) {
    const Text caption = label->Caption();
    EXPECT_TRUE(caption.ends_with(Gbk(u8"万")) || caption.ends_with(Gbk(u8"亿"))) << caption;
    // A non-negative left edge keeps the label inside its frame.
    EXPECT_GE(label->Left(), 0);
  }
  EXPECT_GE(form.透明标签_中线.Left(), 0);
  double fiveDays = 0;
  // Each step truncates toward zero, and adding 0.0 turns -0.0 into 0.0. For example, 3.7 gives 3,
  // then adding -4.2 gives trunc(-1.2) = -1.
  for (int day = 1; day <= 5; ++day) fiveDays = std::trunc(fiveDays + shown.NumberAt(day, 9)) + 0.0;
  EXPECT_EQ(form.标签2.Caption(), FigureText(fiveDays, PageCell::Form::kWan, FigureWidth::kLabel))
      << "the 5-day sum, short";
}

}  // namespace
}  // namespace zembrin
