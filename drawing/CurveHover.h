// SPDX-License-Identifier: GPL-3.0-or-later
// The values under the mouse on the two chart grids: resting near a point of the current trend
// curve shows that point's label (its day or time and value) as a tooltip.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "drawing/CurvePainter.h"

class QWidget;

namespace zembrin {

// How far from a point, in pixels of the drawn surface, the mouse still counts as near it.
inline constexpr float kHoverReach = 8.0F;

// The point nearest to `at` within `reach` (inclusive); the earlier point on a tie; none when
// no point is that near.
std::optional<std::size_t> NearestPoint(std::span<const CurvePoint> points, CurvePoint at,
                                        float reach = kHoverReach);

// The label of the labelled point nearest to `at`, GBK; empty when none is near.
std::string CurveTipAt(const TrendCurve& curve, CurvePoint at);

// Tooltips of the current curve on `window` (a chart grid's surface, where the curve is drawn).
// Other events pass through untouched. Attaching a window twice attaches it once.
void AttachHoverValues(QWidget* window);

}  // namespace zembrin
