// SPDX-License-Identifier: GPL-3.0-or-later
// The shared trend curve and the painter that draws it over the two chart grids.
//
// The retail and net-flow queries replace the whole TrendCurve and then ask their grid to
// redraw; every repaint of an attached grid paints the grid first and then the current curve
// on top, whichever query made it.
#pragma once

#include <QPainterPath>
#include <QPen>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pages/CurvePoint.h"

class QPainter;
class QWidget;

namespace zembrin {

struct TrendCurve {
  std::uint32_t colour = 0;  // 0x00BBGGRR
  int penWidth = 0;          // pixels
  std::vector<CurvePoint> points{CurvePoint{}};
  // What a resting mouse shows at each point (its day or time and value), GBK; a point
  // without a label shows nothing.
  std::vector<std::string> labels;
};

// How tightly the smooth curve bends through its points (see drawing/CardinalSpline.h).
inline constexpr float kCurveTension = 0.5F;

// The curve's own colour (its top byte ignored), opaque, and its width in pixels.
QPen CurvePen(const TrendCurve& curve);

// The smooth path through `points`; empty for fewer than two points.
QPainterPath CurvePath(std::span<const CurvePoint> points, float tension = kCurveTension);

// Draws `curve` anti-aliased with its pen, unfilled; fewer than two points draw nothing.
void PaintCurve(QPainter& painter, const TrendCurve& curve);

// When the window is loaded and when it closes (and at program start and exit).
void InitCurveState();  // the curve of one point, no window attached
void FreeCurveState();  // empties the curve and takes the painter off every attached window

TrendCurve& CurrentTrendCurve();

// Draws the current curve over `window` on every repaint, after the window's own painting.
// Other events pass through untouched. Attaching a window twice attaches it once.
void Attach(QWidget* window);

}  // namespace zembrin
