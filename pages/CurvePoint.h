// SPDX-License-Identifier: GPL-3.0-or-later
// A point of a drawn curve, in pixels of the surface it is drawn on (y grows downward).
#pragma once

#include <algorithm>
#include <cmath>

namespace zembrin {

struct CurvePoint {
  float x = 0.0F;
  float y = 0.0F;

  friend bool operator==(const CurvePoint&, const CurvePoint&) = default;
};

// Coordinates worked out on reals, kept within a range that a 32-bit real holds exactly
// enough: a value read from a page may be far beyond any surface, and narrowing a real out of
// the float range is undefined. Off-surface points are clipped when drawn anyway.
inline float BoundedPixel(double v) {
  constexpr double kFarOff = 1.0e9;
  return std::isnan(v) ? 0.0F : static_cast<float>(std::clamp(v, -kFarOff, kFarOff));
}

inline CurvePoint PointAt(double x, double y) {
  return {BoundedPixel(x), BoundedPixel(y)};
}

}  // namespace zembrin
