// SPDX-License-Identifier: GPL-3.0-or-later
// The retail trend curve: where the counts lie in pixels.
#include <gtest/gtest.h>

#include <vector>

#include "pages/RetailCurve.h"

namespace zembrin {
namespace {

// Checks RetailCurvePoints, which places holder counts on the curve from the smallest count and
// the range; each table row supplies the counts, the two scale values and the expected points.
struct CurveCase {
  const char* name;
  std::vector<double> values;
  double smallest;
  double range;
  std::vector<CurvePoint> expected;
};

// Points step 30 pixels from x = 30, and y = 30 + (count - smallest) / range x 170. The smallest
// count therefore sits at 30 and smallest + range at 200. Half a unit over a range of 17 adds 5,
// giving 35, and a range of 0 leaves every point at 30.
const CurveCase kCurveCases[] = {
    {"first is the largest", {100, 80, 80}, 80, 20, {{30, 200}, {60, 30}, {90, 30}}},
    {"middle halfway", {80, 90, 100}, 80, 20, {{30, 30}, {60, 115}, {90, 200}}},
    {"last is the smallest", {100, 100, 80}, 80, 20, {{30, 200}, {60, 200}, {90, 30}}},
    {"single point", {123}, 23, 100, {{30, 200}}},
    {"flat: every count equal", {55, 55, 55}, 55, 0, {{30, 30}, {60, 30}, {90, 30}}},
    {"a fraction above the smallest", {80.5}, 80, 17, {{30, 35}}},
};

TEST(RetailCurvePoints, MapsCountsToPixels) {
  for (const CurveCase& row : kCurveCases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(RetailCurvePoints(row.values, row.smallest, row.range), row.expected);
  }
}

}  // namespace
}  // namespace zembrin
