// SPDX-License-Identifier: GPL-3.0-or-later
// PaintCurve on a plain QPainter: the pen made from the curve, the smooth path and what lands on
// the surface.
#include <gtest/gtest.h>

#include <QPainter>
#include <QPen>
#include <vector>

#include "drawing/CurvePainter.h"
#include "tests/drawing/RenderProbe.h"

namespace zembrin {
namespace {

using testing::CurveNear;
using testing::NothingNear;
using testing::PaintProbe;

// Same colour layout as the pen table below: red in the low byte, so this is yellow.
constexpr std::uint32_t kYellow = 0x0000FFFF;

struct PenCase {
  const char* name;
  std::uint32_t colour;  // 0x00BBGGRR
  int width;
  QRgb expected;  // 0xAARRGGBB
};

const PenCase kPenCases[] = {
    {"yellow", 0x0000FFFF, 1, 0xFFFFFF00},
    {"rising red", 0x005050FF, 2, 0xFFFF5050},
    {"black", 0x00000000, 1, 0xFF000000},
    {"sky blue", 0x00F4E202, 3, 0xFF02E2F4},
    {"top byte ignored", 0xAB0000FF, 1, 0xFFFF0000},
};

// Each curve gives an opaque pen of its own width, solid and with flat caps. Only the low three
// bytes of the colour matter, with red and blue swapped.
TEST(CurvePen, SwapsRedAndBlueOpaqueAtTheCurvesWidth) {
  for (const PenCase& row : kPenCases) {
    SCOPED_TRACE(row.name);
    const QPen pen = CurvePen(TrendCurve{row.colour, row.width, {}, {}});
    EXPECT_EQ(pen.color().rgba(), row.expected);
    EXPECT_EQ(pen.widthF(), row.width);
    EXPECT_EQ(pen.style(), Qt::SolidLine);
    EXPECT_EQ(pen.capStyle(), Qt::FlatCap);
  }
}

// Fewer than two points give an empty path. Three points give one move plus three elements per
// cubic (two controls, then the end): 1+2*3=7. Element 3 is the first segment's end and element 6
// the last.
TEST(CurvePath, OneCubicSegmentPerPairOfNeighbours) {
  EXPECT_TRUE(CurvePath(std::vector<CurvePoint>{}).isEmpty());
  EXPECT_TRUE(CurvePath(std::vector<CurvePoint>{{60, 40}}).isEmpty());
  const QPainterPath path = CurvePath(std::vector<CurvePoint>{{10, 70}, {60, 10}, {110, 70}});
  ASSERT_EQ(path.elementCount(), 7);  // the start, then three elements per cubic segment
  EXPECT_EQ(path.elementAt(0).type, QPainterPath::MoveToElement);
  EXPECT_EQ(path.elementAt(1).type, QPainterPath::CurveToElement);
  EXPECT_EQ(QPointF(path.elementAt(3)), QPointF(60, 10));
  EXPECT_EQ(QPointF(path.elementAt(6)), QPointF(110, 70));
}

class PaintCurveTest : public ::testing::Test {
 protected:
  // Paints `curve` inside the probe's paint event and returns what the probe shows.
  QImage Render(const TrendCurve& curve) {
    // The lambda holds `curve` by reference and runs only during the grab below. It reads the
    // render hint after PaintCurve to see what PaintCurve set.
    probe.onPaint = [this, &curve](QWidget* window) {
      QPainter painter(window);
      PaintCurve(painter, curve);
      antialiased = painter.testRenderHint(QPainter::Antialiasing);
    };
    probe.show();
    return probe.grab().toImage();
  }

  PaintProbe probe;
  bool antialiased = false;
};

TEST_F(PaintCurveTest, FewerThanTwoPointsDrawNothing) {
  for (const std::vector<CurvePoint>& points :
       {std::vector<CurvePoint>{}, std::vector<CurvePoint>{{60, 40}}}) {
    SCOPED_TRACE(points.size());
    const QImage image = Render(TrendCurve{kYellow, 3, points, {}});
    for (const CurvePoint& point : points) EXPECT_TRUE(NothingNear(image, point.x, point.y));
    // (60,40) is checked for the empty list too, where the loop above checks nothing.
    EXPECT_TRUE(NothingNear(image, 60, 40));
  }
}

TEST_F(PaintCurveTest, TwoPointsDrawAStraightAntiAliasedSegment) {
  const QImage image = Render(TrendCurve{kYellow, 1, {{10, 10}, {110, 70}}, {}});
  // PaintCurve itself turns on anti-aliasing; a fresh QPainter on the probe starts with it off.
  EXPECT_TRUE(antialiased);
  for (double t : {0.1, 0.25, 0.5, 0.75, 0.9}) {
    SCOPED_TRACE(t);
    EXPECT_TRUE(CurveNear(image, 10 + 100 * t, 10 + 60 * t));
  }
  EXPECT_TRUE(NothingNear(image, 30, 60));
  EXPECT_TRUE(NothingNear(image, 90, 15));
}

TEST_F(PaintCurveTest, TheCurveIsNotFilled) {
  // A filled arch would cover the point below its top.
  const QImage image = Render(TrendCurve{kYellow, 1, {{10, 70}, {60, 10}, {110, 70}}, {}});
  // Both the arch's top and its right end carry the stroke.
  EXPECT_TRUE(CurveNear(image, 60, 10));
  EXPECT_TRUE(CurveNear(image, 110, 70));
  EXPECT_TRUE(NothingNear(image, 60, 50));
}

}  // namespace
}  // namespace zembrin
