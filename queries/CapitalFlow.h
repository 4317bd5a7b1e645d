// The capital net-flow query that every search runs first.
#pragma once

namespace zembrin {

class MainForm;
struct FlowPage;
struct SiteSettings;

// Reads the code box and the mode, fetches the history or real-time flow page of data site A,
// fills the flow grid and its summary row, lays out the grids, looks up the quote and prepares
// the trend grid's headers and widths. Failures end in a message box.
void QueryCapitalFlow(MainForm& form, const SiteSettings& sites);

// The query's steps once its page is parsed: the flow grid filled with its summary row, the row
// count in the tag of 标签1, the code and data-station captions; or the message that ends the
// query. True when the query goes on.
bool ShowFlowPage(MainForm& form, const FlowPage& page);

// The trend grid: one column per shown flow row, headed by the flow grid's dates (or times)
// from the last row upward, and its widths; the chart reads the extra width of column 0 from
// the tag of 高级选择夹1.
void PrepareTrendGrid(MainForm& form, int rowMatches);

}  // namespace zembrin
