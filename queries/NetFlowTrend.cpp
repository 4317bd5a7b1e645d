// SPDX-License-Identifier: GPL-3.0-or-later
#include "queries/NetFlowTrend.h"

#include <algorithm>

#include "pages/NetFlowChart.h"

namespace zembrin {
namespace {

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

QCoro::Task<> RunQueryOnce(std::function<QCoro::Task<>()> runQuery) {
  if (runningQuery || !runQuery) co_return;
  const RunningQuery running;
  co_await runQuery();
}

}  // namespace

QCoro::Task<> DrawNetFlowTrend(PageViews& views, const QueryState& state,
                               std::function<QCoro::Task<>()> runQuery) {
  if (!views.code.CheckedCode()) co_return;
  if (FlowGridText(state.flow, 1, kDateColumn).empty()) {
    co_await RunQueryOnce(std::move(runQuery));
    co_return;
  }
  const int n = std::min(state.trend.columns, kMaxChartPoints);
  if (n <= 0) co_return;  // nothing to chart: the chart stays as it was
  views.netFlowChart.Show(state.flow, state.trend, n, views.flow.HistorySelected(),
                          state.clinicCosts);
}

}  // namespace zembrin
