// SPDX-License-Identifier: GPL-3.0-or-later
// The look of the capital-flow page: the flow, trend and trade grids, and the flow summary.
#pragma once

#include "queries/QueryState.h"
#include "text/Text.h"

namespace zembrin {

class MainForm;

// With fewer rows the grid is padded to this many, summary row and empty rows included.
inline constexpr int kMinimumFlowRows = 12;

// The flow result of a page with shown rows: its rows and their totals.
FlowResult FlowResultOf(const FlowPage& page);

// The text the flow grid shows at (row, column) for a result: a row's cell, the summary row's
// caption and totals, or nothing.
Text FlowGridText(const FlowResult& flow, int row, int column);

// Widths, alignments, colours and headers of the three grids, in the mode the radio buttons
// select. Runs at window creation and after every capital-flow query that found data.
void SetupFlowGrids(MainForm& form);

// Colours the flow grid's numbers by sign and fills the six summary labels and their heading
// from the result the grid shows.
void ShowFlowSummary(MainForm& form, const FlowResult& flow);

}  // namespace zembrin
