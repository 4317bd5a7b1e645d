// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/FlowTrendLayout.h"

#include "text/Gbk.h"

namespace zembrin {
namespace {

constexpr double kTrendGridWidth = 600;
constexpr int kEveryRowLimit = 31;  // up to this many row matches, one trend column per row
constexpr int kDaySuffixLimit = 21;

bool Doubled(int rowMatches) {
  return rowMatches > kEveryRowLimit;
}

// The first decimal digit of V as tenths when V has two integer digits, 0 when it has three or
// is whole: read off the leftmost four characters of V's text form.
double ExtraWidthFactor(double v) {
  const Text s = LeftBytes(NumberToText(v), 4);
  const int p = FindText(s, ".");
  return p - 1 > 0 ? TextToNumber(RightBytes(s, p - 1)) : 0;
}

}  // namespace

TrendWidths TrendColumnWidths(int rowMatches) {
  const int m = rowMatches - 1;
  TrendWidths widths;
  if (m < 1) {
    return widths;
  }
  const double v = kTrendGridWidth / m;
  widths.extraWidth = TruncateToInteger(ExtraWidthFactor(v) * (m - 1));
  widths.defaultWidth = TruncateToInteger(v);
  widths.column0Width = TruncateToInteger(v + widths.extraWidth);
  if (Doubled(rowMatches)) {
    widths.defaultWidth = TruncateToInteger(v * 2);
    widths.column0Width = TruncateToInteger((v + widths.extraWidth) * 2);
  }
  return widths;
}

std::vector<int> TrendHeaderRows(int rowMatches) {
  std::vector<int> rows;
  int r = 0;
  for (int k = 1; k <= rowMatches - 1; ++k) {
    if (!Doubled(rowMatches)) {
      r += 1;
    } else {
      r += 2;
      if (r >= rowMatches) {
        break;
      }
    }
    rows.push_back(rowMatches - r);
  }
  return rows;
}

Text TrendHeaderText(std::string_view flowCell, int rowMatches, bool realTime) {
  if (realTime) {
    return LeftBytes(flowCell, 5);
  }
  const Text day = ReplaceAll(RightBytes(flowCell, 2), "-", "0", true);
  return rowMatches <= kDaySuffixLimit ? JoinTexts(day, Gbk(u8"日")) : day;
}

}  // namespace zembrin
