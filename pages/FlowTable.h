// SPDX-License-Identifier: GPL-3.0-or-later
// The flow grid's page value as either source gives it, and what the grid keeps of the last one
// it showed: the rows, their summary row, and the numbers the summary labels and the net-flow
// chart are drawn from.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "pages/FlowPage.h"
#include "text/Text.h"

namespace zembrin {

using FlowTexts = std::array<Text, kFlowColumns>;

struct FlowTable {
  // Newest first, as the page lists them. A failed fetch leaves no rows and is not "no data",
  // which ends in the link-failed message.
  std::vector<FlowRow> rows;
  bool noData = false;  // the site's answer for a code it has no data for
  // Without rows: the page still held its closing row, so the grid keeps the first row the
  // query before showed, as the classic window did.
  bool keepsFirstRow = false;
  std::optional<FlowTexts> headers;  // a source's own header row; none: the designed headers
  std::optional<FlowRow> summary;    // a source's own summary row; none: caption and totals
  Text summaryHeading;               // over the six summary labels in real-time mode
  Text name;                         // the stock's name when the source sent one
};

using FlowTotals = std::array<double, kLastSummaryColumn - kFirstSummaryColumn + 1>;

// What the flow grid shows: the rows of the last table that filled it and their summary row.
struct FlowResult {
  int rowMatches = 0;              // the summary row; 0 while no page has filled the grid
  std::vector<FlowRow> rows;       // grid rows 1 to rowMatches - 1
  FlowTotals totals{};             // the summary row from kFirstSummaryColumn on
  std::optional<FlowRow> summary;  // stands in place of the caption and the totals when set

  // The cell at grid (row, column): a row's cell or the summary row's; empty elsewhere and for
  // the summary row's caption and totals, which the view writes itself.
  const FlowCell* CellAt(int row, int column) const;
  // What the cell at (row, column) counts for: the summary row's total where the source gave
  // none, 0 where there is no figure.
  double NumberAt(int row, int column) const;
};

// The result of a table with shown rows: its rows, their totals and the source's summary row,
// which the grid shows below them.
FlowResult FlowResultOf(const FlowTable& table);

// A classic page's rows as a table.
FlowTable FlowTableOf(FlowPage page);

}  // namespace zembrin
