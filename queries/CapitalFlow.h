// The capital net-flow query that every search runs first.
#pragma once

namespace zembrin {

class MainForm;
struct SiteSettings;

// Reads the code box and the mode, fetches the history or real-time flow page of data site A,
// fills the flow grid and its summary row, lays out the grids, looks up the quote and prepares
// the trend grid's headers and widths. Failures end in a message box.
void QueryCapitalFlow(MainForm& form, const SiteSettings& sites);

}  // namespace zembrin
