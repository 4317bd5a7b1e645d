// SPDX-License-Identifier: GPL-3.0-or-later
// The retail-account counts of the holder statistics page of data site C: one line per
// reporting day, newest first, each "date count<".
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pages/CurvePoint.h"
#include "text/Text.h"

namespace zembrin {

inline constexpr int kRetailLinesUsed = 21;  // 20 days drawn, one more for the oldest change
inline constexpr int kRetailDays = 20;

// The lines of the retail-count cell, each still ending with the "<" of its "<br/>". Only a
// piece followed by "br/>" is a line: what trails the last one is not.
TextArray RetailLines(std::string_view pageText);

Text RetailCount(std::string_view line);  // the text after the first space, up to "<"
Text RetailDay(std::string_view line);    // the last two bytes of the date's "-dd"

struct RetailFigures {
  std::vector<int> counts;   // lines 1 to 21 as whole numbers
  NumberArray values;        // lines 1 to 20 as reals, for the curve
  TextArray days;            // lines 1 to 20
  NumberArray sortedCounts;  // the 21 counts, ascending
};

// Empty when the page has fewer than 21 lines: the no-data path.
std::optional<RetailFigures> ParseRetailFigures(std::string_view pageText);

// The change shown in column c (1 to 19) of the change row: line c against line c + 1.
double RetailChange(const RetailFigures& figures, int column);

inline constexpr int kTrendColumns = 20;

// The retail-trend page's value as either source gives it: the account grid's axis and change
// rows, the five scale labels, the caption and the curve.
struct RetailTrendTable {
  bool found = false;          // without it the no-data message and nothing else
  bool siteLacksCode = false;  // the classic site has no data for the code's market
  std::array<Text, kTrendColumns> axis;
  std::array<std::optional<Text>, kTrendColumns> changes;  // none: the cell keeps its text
  std::array<Text, 5> scale;                               // bottom to top
  Text caption;
  std::vector<CurvePoint> points;
  std::vector<std::string> pointLabels;  // what a resting mouse shows at each point
};

// The classic page's figures for `code`; none: not found.
RetailTrendTable RetailTrendTableOf(const std::optional<RetailFigures>& figures,
                                    std::string_view code);

}  // namespace zembrin
