// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/GridExport.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace zembrin {
namespace {

bool RowIsEmpty(const std::vector<std::string>& row) {
  return std::all_of(row.begin(), row.end(), [](const std::string& cell) { return cell.empty(); });
}

// Columns up to the last one that holds a text in any row.
std::size_t UsedWidth(const CellRows& rows) {
  std::size_t width = 0;
  for (const auto& row : rows) {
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

bool NeedsQuotes(const std::string& cell) {
  return cell.find_first_of(",\"\r\n") != std::string::npos;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A signed decimal, with a fraction and a per cent sign if any: "-1234.5", "+0.25%".
bool IsNumber(std::string_view cell) {
  if (!cell.empty() && (cell.front() == '+' || cell.front() == '-')) cell.remove_prefix(1);
  if (!cell.empty() && cell.back() == '%') cell.remove_suffix(1);
  const std::size_t point = cell.find('.');
  const std::string_view whole = cell.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : cell.substr(point + 1);
  const auto digits = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(), IsDigit);
  };
  return !whole.empty() && digits(whole) && digits(fraction) &&
         (point == std::string_view::npos || !fraction.empty());
}

// A spreadsheet takes a cell that starts like this for a formula; page text must stay text.
bool LooksLikeFormula(const std::string& cell) {
  return !cell.empty() && std::string_view("=+-@").find(cell.front()) != std::string_view::npos &&
         !IsNumber(cell);
}

std::string CsvField(const std::string& text) {
  const std::string cell = LooksLikeFormula(text) ? "'" + text : text;
  if (!NeedsQuotes(cell)) return cell;
  std::string quoted = "\"";
  for (const char c : cell) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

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
  if (selected.empty() || !cellText) return {};
  int top = selected.front().row, bottom = top;
  int left = selected.front().column, right = left;
  for (const CellPosition& cell : selected) {
    top = std::min(top, cell.row);
    bottom = std::max(bottom, cell.row);
    left = std::min(left, cell.column);
    right = std::max(right, cell.column);
  }
  CellRows block(static_cast<std::size_t>(bottom - top + 1),
                 std::vector<std::string>(static_cast<std::size_t>(right - left + 1)));
  for (const CellPosition& cell : selected) {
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
  std::string bytes = "\xEF\xBB\xBF";
  for (const auto& row : rows) {
    bytes += Joined(row, ',', CsvField);
    bytes += "\r\n";
  }
  return bytes;
}

}  // namespace zembrin
