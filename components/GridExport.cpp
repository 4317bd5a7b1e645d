// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/GridExport.h"

#include <algorithm>
#include <cstddef>

#include "text/Csv.h"

namespace zembrin {
namespace {

// An empty row, one with no cells at all, also counts as empty.
bool RowIsEmpty(const std::vector<std::string>& row) {
  return std::all_of(row.begin(), row.end(), [](const std::string& cell) { return cell.empty(); });
}

// Columns up to the last one that holds a text in any row.
std::size_t UsedWidth(const CellRows& rows) {
  std::size_t width = 0;
  for (const auto& row : rows) {
    // Only columns right of the width found so far are scanned, from the right, since none at or
    // left of it can widen the result: rows {"a","",""} and {"","b"} give 1 and then 2.
    for (std::size_t column = row.size(); column > width; --column) {
      if (!row[column - 1].empty()) {
        width = column;
        break;
      }
    }
  }
  return width;
}

std::string FlatCell(std::string cell) {
  std::replace_if(
      cell.begin(), cell.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
  return cell;
}

// The cell function is applied to every cell before joining, so CellsToTsv can flatten them.
template <typename Cell>
std::string Joined(const std::vector<std::string>& row, char separator, Cell cell) {
  std::string line;
  for (std::size_t column = 0; column < row.size(); ++column) {
    if (column > 0) line += separator;
    line += cell(row[column]);
  }
  return line;
}

}  // namespace

CellRows SelectedBlock(std::span<const CellPosition> selected,
                       const std::function<std::string(int, int)>& cellText) {
  // Nothing selected, or no way to read a cell, gives no rows at all.
  if (selected.empty() || !cellText) return {};
  int top = selected.front().row, bottom = top;
  int left = selected.front().column, right = left;
  for (const CellPosition& cell : selected) {
    top = std::min(top, cell.row);
    bottom = std::max(bottom, cell.row);
    left = std::min(left, cell.column);
    right = std::max(right, cell.column);
  }
  // For cells (2,3) and (4,1) the block spans rows 2 to 4 and columns 1 to 3: three rows of three,
  // of which only those two are read.
  CellRows block(static_cast<std::size_t>(bottom - top + 1),
                 std::vector<std::string>(static_cast<std::size_t>(right - left + 1)));
  for (const CellPosition& cell : selected) {
    // A position given twice is read twice into the same cell.
    block[static_cast<std::size_t>(cell.row - top)][static_cast<std::size_t>(cell.column - left)] =
        cellText(cell.row, cell.column);
  }
  return block;
}

CellRows TrimEmptyEdges(CellRows rows) {
  while (!rows.empty() && RowIsEmpty(rows.back())) rows.pop_back();
  const std::size_t width = UsedWidth(rows);
  for (auto& row : rows) {
    if (row.size() > width) row.resize(width);
  }
  return rows;
}

std::string CellsToTsv(const CellRows& rows) {
  std::string text;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (r > 0) text += '\n';
    text += Joined(rows[r], '\t', FlatCell);
  }
  return text;
}

std::string CellsToCsv(const CellRows& rows) {
  // No rows give the byte-order mark alone.
  std::string bytes(kUtf8ByteOrderMark);
  for (const auto& row : rows) bytes += CsvRecord(row);
  return bytes;
}

}  // namespace zembrin
