// SPDX-License-Identifier: GPL-3.0-or-later
// The retail-account counts of the holder statistics page of data site C: one line per
// reporting day, newest first, each "date count<".
#pragma once

#include <optional>
#include <string_view>
#include <vector>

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

}  // namespace zembrin
