// SPDX-License-Identifier: GPL-3.0-or-later
// Grid cells as text for other programs: tab-separated for the clipboard, CSV for files.
// Qt-free, so that the exact bytes can be checked as tables.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace zembrin {

using CellRows = std::vector<std::vector<std::string>>;  // UTF-8 cell texts, row by row

struct CellPosition {
  int row = 0;
  int column = 0;
};

// The smallest block holding every selected cell, read through cellText(row, column); cells of
// the block that are not selected stay empty, so the pasted block keeps its shape.
CellRows SelectedBlock(std::span<const CellPosition> selected,
                       const std::function<std::string(int, int)>& cellText);

// Rows and columns at the bottom and right that hold only empty cells are dropped: a grid's
// design size is usually larger than what a query filled.
CellRows TrimEmptyEdges(CellRows rows);

// Cells joined by tabs, rows by "\n", no line break after the last row. A tab or line break
// inside a cell becomes a space, which keeps every cell in its place when pasted.
std::string CellsToTsv(const CellRows& rows);

// UTF-8 with a byte-order mark, a record per row, written as CsvRecord (text/Csv.h) writes it:
// quoted where RFC 4180 asks, and a cell that a spreadsheet would run as a formula made inert.
std::string CellsToCsv(const CellRows& rows);

}  // namespace zembrin
