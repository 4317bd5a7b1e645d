// SPDX-License-Identifier: GPL-3.0-or-later
#include "queries/RetailTrendPage.h"

#include <cstddef>

#include "text/Gbk.h"

namespace zembrin {
namespace {

Text RetailBlock(std::string_view pageText) {
  Text block = TextBetween(pageText, Gbk(u8"散户数</b><br/>"), "</td>");
  block = ReplaceAll(block, "&nbsp;", " ");
  // Removed, not shrunk to one: the count must follow the date's single space.
  return ReplaceAll(block, "  ");
}

}  // namespace

TextArray RetailLines(std::string_view pageText) {
  TextArray lines = SplitText(RetailBlock(pageText), "br/>");
  if (!lines.empty()) lines.pop_back();  // what trails the last separator (all, without one)
  return lines;
}

Text RetailCount(std::string_view line) {
  return TextBetween(line, " ", "<");
}

Text RetailDay(std::string_view line) {
  return RightBytes(TextBetween(line, "-", " "), 2);
}

std::optional<RetailFigures> ParseRetailFigures(std::string_view pageText) {
  const TextArray lines = RetailLines(pageText);
  if (CountOf(lines) < kRetailLinesUsed) return std::nullopt;
  RetailFigures figures;
  for (int d = 1; d <= kRetailLinesUsed; ++d) {
    const Text& line = lines[static_cast<std::size_t>(d - 1)];
    figures.counts.push_back(TextToInteger(RetailCount(line)));
    figures.sortedCounts.push_back(figures.counts.back());
    if (d <= kRetailDays) {
      figures.values.push_back(TextToNumber(RetailCount(line)));
      figures.days.push_back(RetailDay(line));
    }
  }
  SortNumbers(figures.sortedCounts);
  return figures;
}

double RetailChange(const RetailFigures& figures, int column) {
  if (column < 1 || column >= CountOf(figures.counts)) return 0;
  const auto c = static_cast<std::size_t>(column);
  // On reals: two saturated counts would overflow a whole-number difference.
  return static_cast<double>(figures.counts[c - 1]) - figures.counts[c];
}

}  // namespace zembrin
