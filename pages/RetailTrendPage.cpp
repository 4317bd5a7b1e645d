// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/RetailTrendPage.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "pages/RetailCurve.h"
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

RetailTrendTable RetailTrendTableOf(const std::optional<RetailFigures>& figures,
                                    std::string_view code) {
  RetailTrendTable table;
  // The holder site has no data for Shenzhen's main-board codes ("0…").
  table.siteLacksCode = code.starts_with('0');
  if (!figures) return table;
  table.found = true;
  // Column c shows line c against line c + 1, a rise with its "+". The change of line 20
  // against line 21 has no column; column 0 lies under the row label and keeps its text.
  for (int column = 1; column < kRetailDays; ++column) {
    const Text change = NumberToText(RetailChange(*figures, column));
    table.changes[static_cast<std::size_t>(column)] =
        change.starts_with('-') ? change : JoinTexts("+", change);
  }
  // The oldest day at the left.
  for (int i = 1; i <= kRetailDays; ++i) {
    table.axis[static_cast<std::size_t>(i - 1)] =
        JoinTexts(figures->days[static_cast<std::size_t>(kRetailDays - i)], Gbk(u8"日"));
  }
  // The 20th, 15th, 10th, 5th and 1st smallest counts, from the bottom label up.
  constexpr std::array<int, 5> kRanks = {20, 15, 10, 5, 1};
  for (std::size_t i = 0; i < kRanks.size(); ++i) {
    const double count = figures->sortedCounts[static_cast<std::size_t>(kRanks[i] - 1)];
    table.scale[i] = NumberToText(TruncateToInteger(count));
  }
  table.caption = Gbk(u8"20天来散户持仓户数增减趋势线");
  const double smallest = figures->sortedCounts.front();
  table.points =
      RetailCurvePoints(figures->values, smallest, figures->sortedCounts.back() - smallest);
  const std::size_t count = std::min(figures->days.size(), figures->values.size());
  for (std::size_t k = 0; k < count; ++k) {
    table.pointLabels.push_back(
        JoinTexts(figures->days[k], Gbk(u8"日 散户数 "), NumberToText(figures->values[k])));
  }
  return table;
}

}  // namespace zembrin
