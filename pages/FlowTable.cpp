// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/FlowTable.h"

namespace zembrin {

const FlowCell* FlowResult::CellAt(int row, int column) const {
  if (column < 0 || column >= kFlowColumns) return nullptr;
  const auto at = static_cast<std::size_t>(column);
  // Grid rows 1 to the row count map onto rows[0] onward.
  if (row >= 1 && row <= CountOf(rows)) return &rows[static_cast<std::size_t>(row - 1)][at];
  // The summary row gives a cell only when the source sent its own summary.
  if (row == rowMatches && row >= 1 && summary) return &(*summary)[at];
  return nullptr;
}

double FlowResult::NumberAt(int row, int column) const {
  if (const FlowCell* cell = CellAt(row, column)) return cell->Value();
  // Without a summary cell, summary columns count their totals; for example, column 6 reads
  // totals[2].
  if (row == rowMatches && row >= 1 && column >= kFirstSummaryColumn && column < kFlowColumns) {
    return totals[static_cast<std::size_t>(column - kFirstSummaryColumn)];
  }
  return 0;
}

FlowResult FlowResultOf(const FlowTable& table) {
  // Three rows give summary row 4. No rows give 0, which no grid row matches.
  const int summaryRow = table.rows.empty() ? 0 : CountOf(table.rows) + 1;
  return FlowResult{summaryRow, table.rows, FlowColumnTotals(table.rows), table.summary};
}

FlowTable FlowTableOf(FlowPage page) {
  FlowTable table;
  table.rows = std::move(page.rows);
  table.noData = page.noData;
  // Exactly one match means the page held only its closing row.
  table.keepsFirstRow = page.rowMatches == 1;
  return table;
}

}  // namespace zembrin
