// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/NetFlowChartView.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "components/DirectionColours.h"
#include "components/WindowDesign.h"
#include "drawing/CurvePainter.h"
#include "pages/NetFlowChart.h"
#include "text/Gbk.h"
#include "views/FlowView.h"

namespace zembrin {
namespace {

constexpr Colour kCurveColour = 0x0000FFFF;

// Point i charts flow row n + 1 - i: the last data row comes first.
NumberArray ChartValues(const FlowResult& flow, int n) {
  NumberArray values;
  for (int i = 1; i <= n; ++i) values.push_back(flow.NumberAt(n + 1 - i, kNetFlowColumn));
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

// A live amount's label gets this width, and starts inside the chart's frame: the designed
// label, 5 pixels left of the frame's edge, was made for the classic page's shorter figures.
constexpr int kAmountLabelWidth = 64;

// The label's designed width, which a live chart before may have changed.
int DesignedWidth(const char8_t* name) {
  const ControlDesign* design = FindControlDesign(name);
  return design ? design->rect.width : 0;
}

void ShowValue(LabelControl& label, const char8_t* name, double value,
               const std::optional<LabelSpot>& spot, bool amount) {
  const ShownFigure figure = amount ? ShowFigure(value, PageCell::Form::kWan, FigureWidth::kLabel)
                                    : ShownFigure{NumberToText(value), value < 0};
  label.SetCaption(figure.text);
  label.SetTextColour(figure.falls ? kFallingColour : kRisingColour);
  if (amount) {
    label.SetWidth(kAmountLabelWidth);
    label.SetLeft(std::max(spot ? spot->left : 0, 0));
    if (spot) label.SetTop(spot->top);
    return;
  }
  label.SetWidth(DesignedWidth(name));
  if (!spot) return;
  label.SetLeft(spot->left);
  label.SetTop(spot->top);
}

}  // namespace

NetFlowChartView::NetFlowChartView(MainForm& form)
    : highest_(form.透明标签_最高),
      lowest_(form.透明标签_最低),
      middle_(form.透明标签_中线),
      costs_{&form.标签_成本显示1, &form.标签_成本显示2},
      updated_(form.标签_更新时间),
      caption_(form.标签_净流趋势提示),
      trendGrid_(form.高级表格_净流) {}

void NetFlowChartView::Show(const FlowResult& flow, const TrendLayout& layout, int points,
                            bool history, const std::array<Text, 2>& costs) {
  const NetFlowChart chart = NetFlowChartOf(ChartValues(flow, points), layout.extraWidth);
  const bool amounts = HoldsAmounts(flow);
  ShowValue(highest_, u8"透明标签_最高", chart.descending.front(), chart.highestSpot, amounts);
  ShowValue(lowest_, u8"透明标签_最低", chart.descending.back(), chart.lowestSpot, amounts);
  middle_.SetCaption("0.00");
  if (const ControlDesign* design = FindControlDesign(u8"透明标签_中线")) {
    middle_.SetLeft(amounts ? 0 : design->rect.left);
  }
  costs_[0]->SetCaption(costs[0]);
  costs_[1]->SetCaption(costs[1]);
  updated_.SetCaption(JoinTexts(Gbk(u8"更新时间:"), FlowGridText(flow, 1, kDateColumn)));
  caption_.SetCaption(history ? JoinTexts(NumberToText(points), Gbk(u8"日资金净流向趋势分析线"))
                              : Gbk(u8"今日资金净流向趋势分析线"));
  CurrentTrendCurve() = TrendCurve{kCurveColour, 1, chart.points, PointLabels(flow, points)};
  trendGrid_.Redraw();
}

}  // namespace zembrin
