// SPDX-License-Identifier: GPL-3.0-or-later
// The capital net-flow query that every search runs first.
#pragma once

#include <qcoro/qcorotask.h>

#include "queries/QueryState.h"

namespace zembrin {

class MainForm;
struct FlowPage;
struct SiteSettings;

// Reads the code box and the mode, fetches the history or real-time flow page of data site A,
// fills the flow grid and its summary row, lays out the grids, looks up the quote and prepares
// the trend grid's headers and widths. Failures end in a message box. Superseded by the next
// capital-flow query: after that one starts, this one writes nothing more.
QCoro::Task<> QueryCapitalFlow(MainForm& form, QueryState& state, const SiteSettings& sites);

// The query's steps once its page is parsed: the flow grid filled with its summary row, the
// result kept in `state.flow`, the code and data-station captions; or the message that ends the
// query. True when the query goes on.
bool ShowFlowPage(MainForm& form, QueryState& state, const FlowPage& page);

// The trend grid: one column per shown flow row, headed by the flow result's dates (or times)
// from the last row upward, and its widths; the layout is kept in `state.trend` for the chart.
void PrepareTrendGrid(MainForm& form, QueryState& state);

}  // namespace zembrin
