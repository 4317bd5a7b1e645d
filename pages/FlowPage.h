// SPDX-License-Identifier: GPL-3.0-or-later
// The capital-flow pages of data site A cut into the cells of the flow grid: pure functions
// from page text to rows, so that parsing can be tested and fuzzed apart from the window.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "pages/PageCell.h"
#include "text/Text.h"

namespace zembrin {

enum class FlowMode { kHistory, kRealTime };

inline constexpr int kFlowColumns = 10;
inline constexpr int kDateColumn = 0;  // the day, or the time in real-time mode
inline constexpr int kChangeColumn = 1;
inline constexpr int kNetFlowColumn = 9;
// The site's longest page holds 60 trading days or one session's minutes; rows past this many
// are never shown, so that a page of any length costs no more than one the site really sends.
inline constexpr int kMaxFlowRows = 250;
// The summary row totals the order-size columns and the net flow.
inline constexpr int kFirstSummaryColumn = 4;
inline constexpr int kLastSummaryColumn = 9;

using FlowCell = PageCell;
using FlowRow = std::array<FlowCell, kFlowColumns>;

struct FlowPage {
  bool noData = false;  // the site's page for a code without data
  // Every row the row pattern finds, the never-shown last one included, up to kMaxFlowRows + 1.
  int rowMatches = 0;
  std::vector<FlowRow> rows;  // the shown rows: all row matches but the last
};

Text FlowHistoryPath(std::string_view code, int days);
Text FlowRealTimePath(std::string_view code);

// The runs of number characters of one row text, after each empty cell became a run "0".
TextArray FlowRowRuns(std::string_view rowText);
FlowRow FlowRowFromRuns(const TextArray& runs, FlowMode mode);
FlowPage ParseFlowPage(std::string_view page, FlowMode mode);

// Columns kFirstSummaryColumn to kLastSummaryColumn summed over the rows.
std::array<double, kLastSummaryColumn - kFirstSummaryColumn + 1> FlowColumnTotals(
    const std::vector<FlowRow>& rows);

}  // namespace zembrin
