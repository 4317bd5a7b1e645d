// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/RetailCurve.h"

#include <cstddef>

namespace zembrin {

std::vector<CurvePoint> RetailCurvePoints(std::span<const double> values, double smallest,
                                          double range) {
  std::vector<CurvePoint> points;
  points.reserve(values.size());
  for (std::size_t k = 0; k < values.size(); ++k) {
    // The value maps linearly onto 30..200. For example, smallest 100, range 50 and value 125 give
    // 30 + 25 × 170 / 50 = 115. A range of 0 skips the division.
    const double y =
        range == 0 ? kRetailTop : kRetailTop + (values[k] - smallest) * kRetailHeight / range;
    points.push_back(PointAt(kRetailColumnWidth * static_cast<double>(k + 1), y));
  }
  return points;
}

}  // namespace zembrin
