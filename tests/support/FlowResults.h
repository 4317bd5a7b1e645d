// SPDX-License-Identifier: GPL-3.0-or-later
// Flow results written by hand, as the capital-flow query would keep them for the chart and the
// summary: only the cells a test names.
#pragma once

#include <string_view>

#include "components/MainForm.h"
#include "queries/QueryState.h"
#include "views/FlowView.h"

namespace zembrin::testing {

// Cell (row, column) of the grid the result fills, counted as the grid counts them (data rows
// from 1); the rows grow to reach it.
inline void SetFlowCell(FlowResult& flow, int row, int column, std::string_view text) {
  if (CountOf(flow.rows) < row) flow.rows.resize(static_cast<std::size_t>(row));
  flow.rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column)] =
      FlowCell{FlowCell::Kind::kRun, Text(text), 0};
}

// A chart-ready state: `dates` and `netFlows` of rows 1 to n, one trend column per row, no extra
// width.
inline void ChartableFlow(QueryState& state, int n) {
  state.flow = FlowResult{n + 1, {}, {}, std::nullopt};
  state.flow.rows.resize(static_cast<std::size_t>(n));
  state.trend = TrendLayout{n, 0};
}

// The flow grid emptied through its view, as a page of one empty row leaves it, so that only a
// query that finds rows fills it again; what the window keeps of its queries is left alone.
inline void EmptyFlowGrid(MainForm& form) {
  FlowTable emptied;
  emptied.rows.resize(1);
  FlowResult scratch;
  FlowView(form).ShowRows(emptied, scratch);
}

}  // namespace zembrin::testing
