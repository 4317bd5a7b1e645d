// SPDX-License-Identifier: GPL-3.0-or-later
#include "queries/NetFlowTrend.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "components/DirectionColours.h"
#include "drawing/CurvePainter.h"
#include "queries/FlowGrids.h"
#include "queries/NetFlowChart.h"
#include "queries/StockCode.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

constexpr Colour kCurveColour = 0x0000FFFF;

// True while a query handler started from here is running: a chart reached again inside it
// must not start one more.
bool runningQuery = false;

class RunningQuery {
 public:
  RunningQuery() { runningQuery = true; }
  ~RunningQuery() { runningQuery = false; }
  RunningQuery(const RunningQuery&) = delete;
  RunningQuery& operator=(const RunningQuery&) = delete;
};

// Point i charts flow row n + 1 - i: the last data row comes first.
NumberArray ChartValues(const FlowResult& flow, int n) {
  NumberArray values;
  for (int i = 1; i <= n; ++i) {
    values.push_back(TextToNumber(FlowGridText(flow, n + 1 - i, kNetFlowColumn)));
  }
  return values;
}

// What a resting mouse shows at point i: the day (or time) and net flow of its flow row.
std::vector<std::string> PointLabels(const FlowResult& flow, int n) {
  std::vector<std::string> labels;
  for (int i = 1; i <= n; ++i) {
    const int row = n + 1 - i;
    labels.push_back(JoinTexts(FlowGridText(flow, row, kDateColumn), Gbk(u8" 净流入 "),
                               FlowGridText(flow, row, kNetFlowColumn)));
  }
  return labels;
}

void ColourBySign(LabelControl& label) {
  label.SetTextColour(SignColourOf(label.Caption()));
}

void MoveLabel(LabelControl& label, const std::optional<LabelSpot>& spot) {
  if (!spot) return;
  label.SetLeft(spot->left);
  label.SetTop(spot->top);
}

void ShowValueLabels(MainForm& form, const NetFlowChart& chart) {
  form.透明标签_最高.SetCaption(NumberToText(chart.descending.front()));
  form.透明标签_最低.SetCaption(NumberToText(chart.descending.back()));
  form.透明标签_中线.SetCaption("0.00");
  ColourBySign(form.透明标签_最高);
  ColourBySign(form.透明标签_最低);
  MoveLabel(form.透明标签_最高, chart.highestSpot);
  MoveLabel(form.透明标签_最低, chart.lowestSpot);
}

void ShowChartTexts(MainForm& form, const QueryState& state, int n) {
  form.标签_成本显示1.SetCaption(state.clinicCosts[0]);
  form.标签_成本显示2.SetCaption(state.clinicCosts[1]);
  form.标签_更新时间.SetCaption(
      JoinTexts(Gbk(u8"更新时间:"), FlowGridText(state.flow, 1, kDateColumn)));
  form.标签_净流趋势提示.SetCaption(
      form.单选框_历史.Selected() ? JoinTexts(NumberToText(n), Gbk(u8"日资金净流向趋势分析线"))
                                  : Gbk(u8"今日资金净流向趋势分析线"));
}

QCoro::Task<> RunQueryOnce(std::function<QCoro::Task<>()> runQuery) {
  if (runningQuery || !runQuery) co_return;
  const RunningQuery running;
  co_await runQuery();
}

}  // namespace

QCoro::Task<> DrawNetFlowTrend(MainForm& form, const QueryState& state,
                               std::function<QCoro::Task<>()> runQuery) {
  if (!CheckedStockCode(form)) co_return;
  if (FlowGridText(state.flow, 1, kDateColumn).empty()) {
    co_await RunQueryOnce(std::move(runQuery));
    co_return;
  }
  const int n = std::min(state.trend.columns, kMaxChartPoints);
  if (n <= 0) co_return;  // nothing to chart: the chart stays as it was
  const NumberArray values = ChartValues(state.flow, n);
  const NetFlowChart chart = NetFlowChartOf(values, state.trend.extraWidth);
  ShowValueLabels(form, chart);
  ShowChartTexts(form, state, n);
  CurrentTrendCurve() = TrendCurve{kCurveColour, 1, chart.points, PointLabels(state.flow, n)};
  form.高级表格_净流.Redraw();
}

}  // namespace zembrin
