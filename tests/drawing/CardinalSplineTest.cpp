// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/CardinalSpline.h"

#include <gtest/gtest.h>

#include <vector>

namespace zembrin {
namespace {

// One table row: the input points and the Bézier segments expected for them, one segment for each
// pair of neighbouring points.
struct SplineCase {
  const char* name;
  std::vector<CurvePoint> points;
  std::vector<BezierSegment> expected;
};

// Tension 0.5 scaled by 0.3: every tangent reaches 0.15 of the way between the neighbours.
const SplineCase kSplineCases[] = {
    {"no point draws nothing", {}, {}},
    {"one point draws nothing", {{5, 5}}, {}},
    {"two points give a straight segment",
     {{0, 0}, {100, 40}},
     {{{0, 0}, {15, 6}, {85, 34}, {100, 40}}}},
    {"three points share one tangent at the middle",
     {{0, 100}, {100, 0}, {200, 100}},
     {{{0, 100}, {15, 85}, {70, 0}, {100, 0}}, {{100, 0}, {130, 0}, {185, 85}, {200, 100}}}},
    {"a flat run stays flat",
     {{30, 30}, {60, 30}, {90, 30}},
     {{{30, 30}, {34.5F, 30}, {51, 30}, {60, 30}}, {{60, 30}, {69, 30}, {85.5F, 30}, {90, 30}}}},
};

// Compares within 1e-4 rather than exactly because control points such as 34.5 come from float
// products. The trace names which of the four points failed.
void ExpectNear(const CurvePoint& actual, const CurvePoint& expected, const char* which) {
  SCOPED_TRACE(which);
  EXPECT_NEAR(actual.x, expected.x, 1e-4);
  EXPECT_NEAR(actual.y, expected.y, 1e-4);
}

TEST(CardinalSplineSegments, BuildsTheBezierControlPoints) {
  for (const SplineCase& row : kSplineCases) {
    SCOPED_TRACE(row.name);
    // Two points {0,0},{100,40}: the tangent at each end is the span (100,40), and 0.15 of it is
    // (15,6). That gives control1 (15,6) and control2 (85,34). For three points, the middle
    // tangent is (200,100)-(0,100)=(200,0), scaled to (30,0), which yields (70,0) and (130,0).
    const std::vector<BezierSegment> segments = CardinalSplineSegments(row.points, 0.5F);
    // ASSERT rather than EXPECT, so the loop below never indexes past the end of either vector.
    ASSERT_EQ(segments.size(), row.expected.size());
    for (std::size_t i = 0; i < segments.size(); ++i) {
      SCOPED_TRACE(i);
      ExpectNear(segments[i].start, row.expected[i].start, "start");
      ExpectNear(segments[i].control1, row.expected[i].control1, "control1");
      ExpectNear(segments[i].control2, row.expected[i].control2, "control2");
      ExpectNear(segments[i].end, row.expected[i].end, "end");
    }
  }
}

TEST(CardinalSplineSegments, PassesThroughEveryPoint) {
  std::vector<CurvePoint> points;
  // (i*37)%23 scatters y over 23 levels. For example, i=1 gives 37%23=14, so y=30+98=128.
  for (int i = 1; i <= 20; ++i) points.push_back({30.0F * i, 30.0F + 7.0F * ((i * 37) % 23)});
  const std::vector<BezierSegment> segments = CardinalSplineSegments(points, 0.5F);
  // n points give n-1 segments, and ends are compared exactly: the input points must reappear
  // unchanged.
  ASSERT_EQ(segments.size(), points.size() - 1);
  for (std::size_t i = 0; i < segments.size(); ++i) {
    EXPECT_EQ(segments[i].start, points[i]);
    EXPECT_EQ(segments[i].end, points[i + 1]);
  }
}

// With tension 0 every tangent is zero, so both control points collapse onto the segment's ends
// and each cubic is a straight line.
TEST(CardinalSplineSegments, ZeroTensionGivesStraightLines) {
  const std::vector<CurvePoint> points{{0, 0}, {10, 50}, {20, 0}};
  for (const BezierSegment& segment : CardinalSplineSegments(points, 0.0F)) {
    EXPECT_EQ(segment.control1, segment.start);
    EXPECT_EQ(segment.control2, segment.end);
  }
}

}  // namespace
}  // namespace zembrin
