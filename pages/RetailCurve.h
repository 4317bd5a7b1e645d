// SPDX-License-Identifier: GPL-3.0-or-later
// Where the retail counts lie on the account grid: the newest day at the left, 30 pixels per
// day, the smallest of the 21 counts on y = 30 and the largest on y = 200.
#pragma once

#include <span>
#include <vector>

#include "pages/CurvePoint.h"

namespace zembrin {

inline constexpr double kRetailColumnWidth = 30.0;
inline constexpr double kRetailTop = 30.0;
inline constexpr double kRetailHeight = 170.0;

// Point i (from 1) at x = 30 i. With every count equal (range 0) all points lie on y = 30.
std::vector<CurvePoint> RetailCurvePoints(std::span<const double> values, double smallest,
                                          double range);

}  // namespace zembrin
