// The look of the capital-flow page: the flow, trend and trade grids, and the flow summary.
#pragma once

namespace zembrin {

class MainForm;

// Widths, alignments, colours and headers of the three grids, in the mode the radio buttons
// select. Runs at window creation and after every capital-flow query that found data.
void SetupFlowGrids(MainForm& form);

// Colours the flow grid's numbers by sign and fills the six summary labels and their heading
// from the grid and the row count in the tag of 标签1.
void ShowFlowSummary(MainForm& form);

}  // namespace zembrin
