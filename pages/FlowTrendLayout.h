// SPDX-License-Identifier: GPL-3.0-or-later
// Where the net-flow trend grid takes its column headers and widths from the flow grid's rows.
#pragma once

#include <string_view>
#include <vector>

#include "text/Text.h"

namespace zembrin {

struct TrendWidths {
  int defaultWidth = 0;
  int column0Width = 0;
  int extraWidth = 0;  // W0, handed to the trend chart through the tab control's tag
};

// Widths for M = N - 1 trend columns; above 31 row matches every column is doubled.
TrendWidths TrendColumnWidths(int rowMatches);

// For trend column k (from 0), the flow-grid row whose column 0 names it. Columns run from the
// last data row upward; above 31 row matches only every second row is used.
std::vector<int> TrendHeaderRows(int rowMatches);

// The header of a trend column from the flow-grid cell (row, 0): a day with "日" for short
// windows, the day alone for long ones, hh:mm in real-time mode.
Text TrendHeaderText(std::string_view flowCell, int rowMatches, bool realTime);

}  // namespace zembrin
