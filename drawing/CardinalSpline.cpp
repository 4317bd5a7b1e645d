// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/CardinalSpline.h"

#include <algorithm>
#include <cstddef>

namespace zembrin {
namespace {

// The Windows drawing library scales the tension by this factor before it builds tangents.
constexpr float kTensionScale = 0.3F;

// Gives a + factor * (to - from); a negative factor steps back along that chord.
CurvePoint Plus(CurvePoint a, float factor, CurvePoint from, CurvePoint to) {
  return {a.x + factor * (to.x - from.x), a.y + factor * (to.y - from.y)};
}

}  // namespace

std::vector<BezierSegment> CardinalSplineSegments(std::span<const CurvePoint> points,
                                                  float tension) {
  std::vector<BezierSegment> segments;
  if (points.size() < 2) return segments;
  // A tension of 0.5 gives a factor of 0.15.
  const float factor = tension * kTensionScale;
  const std::size_t last = points.size() - 1;
  segments.reserve(last);
  for (std::size_t i = 0; i < last; ++i) {
    // Clamping the indices makes an end point stand in for its missing neighbour. With
    // (0,0),(10,0) and tension 1 (factor 0.3), control1 is (3,0) and control2 is (7,0), both on
    // the line.
    const CurvePoint before = points[i == 0 ? 0 : i - 1];
    const CurvePoint start = points[i];
    const CurvePoint end = points[i + 1];
    const CurvePoint after = points[std::min(i + 2, last)];
    segments.push_back(
        {start, Plus(start, factor, before, end), Plus(end, -factor, start, after), end});
  }
  return segments;
}

}  // namespace zembrin
