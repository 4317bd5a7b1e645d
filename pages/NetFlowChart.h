// SPDX-License-Identifier: GPL-3.0-or-later
// Where the net-flow values lie on the trend grid: 600 pixels shared by the points, the zero
// line at y = 111 and the scale S on 80 pixels above or below it.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "pages/CurvePoint.h"
#include "pages/FlowPage.h"
#include "text/Text.h"

namespace zembrin {

inline constexpr double kChartWidth = 600.0;
inline constexpr double kZeroLine = 111.0;
inline constexpr double kScalePixels = 80.0;
inline constexpr double kSameValue = 0.0000001;
// One point per shown flow row at most; values past this many are not charted.
inline constexpr int kMaxChartPoints = kMaxFlowRows;

struct LabelSpot {
  int left = 0;
  int top = 0;
  friend bool operator==(const LabelSpot&, const LabelSpot&) = default;
};

struct NetFlowChart {
  NumberArray descending;  // the values cut to whole numbers, highest first
  double scale = 0;        // S
  std::vector<CurvePoint> points;
  // Where the highest and lowest labels end up: beside the rightmost point whose value equals
  // that whole number; none when no value does (a value with a fraction never does).
  std::optional<LabelSpot> highestSpot;
  std::optional<LabelSpot> lowestSpot;
};

// `values` in point order (point 1 is the last flow row); `offset` is T, the extra width of the
// trend grid's first column. No value at all gives an empty chart; S = 0 puts every point on
// the zero line. Only the first kMaxChartPoints values are charted.
NetFlowChart NetFlowChartOf(std::span<const double> values, int offset);

}  // namespace zembrin
