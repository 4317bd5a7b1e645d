// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/NetFlowChart.h"

#include <algorithm>
#include <cstddef>

namespace zembrin {
namespace {

NumberArray WholeDescending(std::span<const double> values) {
  NumberArray whole;
  whole.reserve(values.size());
  for (const double value : values) whole.push_back(TruncateToInteger(value));
  SortNumbers(whole, false);
  return whole;
}

// The larger of the highest value and the size of the lowest.
double ScaleOf(const NumberArray& descending) {
  const double highest = descending.front();
  const double lowest = AbsoluteValue(descending.back());
  return lowest - highest > kSameValue ? lowest : highest;
}

// Below the zero line for a negative value; the quotient loses its fraction toward zero.
double PixelsFromZero(double value, double scale) {
  if (scale == 0) return 0;
  return IntegerQuotient(value, -scale / kScalePixels);
}

}  // namespace

NetFlowChart NetFlowChartOf(std::span<const double> values, int offset) {
  NetFlowChart chart;
  if (values.empty()) return chart;
  values = values.first(std::min(values.size(), static_cast<std::size_t>(kMaxChartPoints)));
  chart.descending = WholeDescending(values);
  chart.scale = ScaleOf(chart.descending);
  const double highest = chart.descending.front();
  const double lowest = chart.descending.back();
  const double width = kChartWidth / static_cast<double>(values.size());
  double left = 0;  // the running left edge, cut to whole pixels at every step
  for (const double value : values) {
    const double x = left + width + offset;
    const double y = kZeroLine + PixelsFromZero(value, chart.scale);
    chart.points.push_back(PointAt(x, y));
    left = TruncateToInteger(left + width);
    if (AbsoluteValue(value - highest) <= kSameValue) {
      chart.highestSpot = LabelSpot{TruncateToInteger(left - 50), TruncateToInteger(y - 10)};
    }
    if (AbsoluteValue(value - lowest) <= kSameValue) {
      chart.lowestSpot = LabelSpot{TruncateToInteger(left - 50), TruncateToInteger(y + 2)};
    }
  }
  return chart;
}

}  // namespace zembrin
