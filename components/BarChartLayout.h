// SPDX-License-Identifier: GPL-3.0-or-later
// Where the bar chart puts its title, bars, value texts and captions: geometry apart from
// painting, so that the mapping of values to pixels can be tested as a table.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "text/Text.h"

namespace zembrin {

struct Box {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const Box&) const = default;
};

struct BarChartLayout {
  Box title;
  std::vector<Box> bars;      // one per value; height 0 for a value of 0 or less
  std::vector<Box> values;    // the value text above each bar
  std::vector<Box> captions;  // the caption under each bar
};

// Bars share the plot height in proportion to the largest value.
BarChartLayout LayOutBarChart(int width, int height, std::span<const double> values);

// The value format's "${v}" replaced by the value in the form of NumberToText.
Text FormatBarValue(std::string_view format, double value);

}  // namespace zembrin
