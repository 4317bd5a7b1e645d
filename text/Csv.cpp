// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Csv.h"

#include <algorithm>
#include <cstddef>

namespace zembrin {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool AllDigits(std::string_view part) {
  return !part.empty() && std::all_of(part.begin(), part.end(), IsDigit);
}

std::string_view WithoutSign(std::string_view text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  return text;
}

// A signed decimal with a fraction, an exponent and a per cent sign if any: "-1234.5",
// "+0.25%", "-1e+20" (how the shortest form of a large amount is written).
bool IsNumber(std::string_view cell) {
  cell = WithoutSign(cell);
  if (cell.ends_with('%')) cell.remove_suffix(1);
  if (const std::size_t e = cell.find_first_of("eE"); e != std::string_view::npos) {
    if (!AllDigits(WithoutSign(cell.substr(e + 1)))) return false;
    cell = cell.substr(0, e);
  }
  const std::size_t point = cell.find('.');
  if (point == std::string_view::npos) return AllDigits(cell);
  return AllDigits(cell.substr(0, point)) && AllDigits(cell.substr(point + 1));
}

// A leading tab or carriage return is stripped by some spreadsheets on import, which leaves
// whatever follows it, a formula included, at the front of the cell.
bool LooksLikeFormula(std::string_view cell) {
  return !cell.empty() &&
         std::string_view("=+-@\t\r").find(cell.front()) != std::string_view::npos &&
         !IsNumber(cell);
}

std::string CsvField(std::string_view text) {
  std::string cell = LooksLikeFormula(text) ? "'" : "";
  cell += text;
  if (cell.find_first_of(",\"\r\n") == std::string::npos) return cell;
  std::string quoted = "\"";
  for (const char c : cell) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

}  // namespace

std::string CsvRecord(const std::vector<std::string>& fields) {
  std::string record;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) record += ',';
    record += CsvField(fields[i]);
  }
  return record + "\r\n";
}

}  // namespace zembrin
