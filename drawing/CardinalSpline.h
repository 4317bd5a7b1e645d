// SPDX-License-Identifier: GPL-3.0-or-later
// The cardinal spline as cubic Bezier segments, the way the Windows drawing library builds it:
// the control points of P(i) sit at P(i) -/+ (tension * 0.3) * (P(i+1) - P(i-1)), and an end
// point counts as its own missing neighbour. Qt-free so that the geometry can be checked alone.
#pragma once

#include <span>
#include <vector>

#include "pages/CurvePoint.h"

namespace zembrin {

struct BezierSegment {
  CurvePoint start;
  CurvePoint control1;
  CurvePoint control2;
  CurvePoint end;
};

// One segment per pair of neighbouring points: none for fewer than two points, a straight
// segment (control points on the line) for exactly two.
std::vector<BezierSegment> CardinalSplineSegments(std::span<const CurvePoint> points,
                                                  float tension);

}  // namespace zembrin
