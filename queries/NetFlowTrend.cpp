// SPDX-License-Identifier: GPL-3.0-or-later
#include "queries/NetFlowTrend.h"

#include <algorithm>

#include "pages/NetFlowChart.h"

namespace zembrin {

// Only three outcomes reach the caller: kNoFlow when the flow grid has no rows, and kDone in every
// other case, including a failed code check, so a bad code never asks for the flow query.
NetFlowChartDrawn DrawNetFlowTrend(PageViews& views, const QueryState& state) {
  if (!views.code.CheckedCode()) return NetFlowChartDrawn::kDone;
  // An empty date cell in row 1 of the flow result is read as "no rows yet".
  if (FlowGridText(state.flow, 1, kDateColumn).empty()) return NetFlowChartDrawn::kNoFlow;
  // The point count is the trend grid's column count, capped at kMaxChartPoints.
  const int n = std::min(state.trend.columns, kMaxChartPoints);
  if (n <= 0) return NetFlowChartDrawn::kDone;  // nothing to chart: the chart stays as it was
  views.netFlowChart.Show(state.flow, state.trend, n, views.flow.HistorySelected(),
                          state.clinicCosts);
  return NetFlowChartDrawn::kDone;
}

}  // namespace zembrin
