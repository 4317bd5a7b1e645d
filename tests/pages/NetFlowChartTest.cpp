// SPDX-License-Identifier: GPL-3.0-or-later
// The net-flow chart: where the values of the flow grid lie on the trend grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "pages/NetFlowChart.h"

namespace zembrin {
namespace {

// Checks NetFlowChartOf, which turns a run of net-flow values and a pixel offset into curve
// points, a scale, spots for the highest and lowest labels and a descending copy of the values cut
// to whole numbers. The table rows are fed through it one by one and every field is compared; the
// tests after it cover the running left edge, empty input and the sorted copy.
struct ChartCase {
  const char* name;
  std::vector<double> values;  // point order
  int offset;
  std::vector<CurvePoint> points;
  double scale;
  std::optional<LabelSpot> highest;
  std::optional<LabelSpot> lowest;
};

// In these rows a value v at index i of n lands at x = (i + 1) x 600 / n + offset and y = 111 - v
// / S x 80, the quotient cut toward zero, where S is the largest size cut to a whole number. For
// 38 of 100, 30.4 becomes 30, giving 81, and -38 gives 141 rather than 142. Label spots sit 50
// left of the point and ignore the offset; the highest sits 10 above its point, the lowest 2
// below, and ties go to the rightmost value.
const ChartCase kChartCases[] = {
    {"four points",
     {100, -50, 25, 0},
     0,
     {{150, 31}, {300, 151}, {450, 91}, {600, 111}},
     100,
     LabelSpot{100, 21},
     LabelSpot{250, 153}},
    {"the lowest value's size wins the scale",
     {30, -80},
     0,
     {{300, 81}, {600, 191}},
     80,
     LabelSpot{250, 71},
     LabelSpot{550, 193}},
    {"fractions of the quotient drop toward zero",
     {100, 38, -38},
     0,
     {{200, 31}, {400, 81}, {600, 141}},
     100,
     LabelSpot{150, 21},
     LabelSpot{550, 143}},
    {"a highest value with a fraction moves no label",
     {123.45, -20},
     0,
     {{300, 31}, {600, 124}},
     123,
     std::nullopt,
     LabelSpot{550, 126}},
    {"single point", {50}, 7, {{607, 31}}, 50, LabelSpot{550, 21}, LabelSpot{550, 33}},
    {"first column's extra width shifts every point",
     {10, 20},
     12,
     {{312, 71}, {612, 31}},
     20,
     LabelSpot{550, 21},
     LabelSpot{250, 73}},
    {"flat at zero: S = 0 keeps every point on the zero line",
     {0.5, -0.3, 0},
     0,
     {{200, 111}, {400, 111}, {600, 111}},
     0,
     LabelSpot{550, 101},
     LabelSpot{550, 113}},
    {"the label ends at the rightmost equal value",
     {40, -40, 40, -40},
     0,
     {{150, 31}, {300, 191}, {450, 31}, {600, 191}},
     40,
     LabelSpot{400, 21},
     LabelSpot{550, 193}},
};

TEST(NetFlowChartOf, MapsValuesToPixelsAndLabelSpots) {
  for (const ChartCase& row : kChartCases) {
    SCOPED_TRACE(row.name);
    const NetFlowChart chart = NetFlowChartOf(row.values, row.offset);
    EXPECT_EQ(chart.points, row.points);
    EXPECT_EQ(chart.scale, row.scale);
    EXPECT_EQ(chart.highestSpot, row.highest);
    EXPECT_EQ(chart.lowestSpot, row.lowest);
  }
}

TEST(NetFlowChartOf, TheRunningLeftEdgeIsCutAtEveryStep) {
  const std::vector<double> values(7, 0);  // W = 600 / 7 = 85.71...
  const NetFlowChart chart = NetFlowChartOf(values, 0);
  ASSERT_EQ(chart.points.size(), 7U);
  for (std::size_t i = 0; i < 7; ++i) {
    // Only the whole part of W, 85, is added to the left edge at each step, so point i lies at 85
    // x i + W rather than at W x (i + 1).
    EXPECT_FLOAT_EQ(chart.points[i].x, static_cast<float>(85 * i + 600.0 / 7)) << i;
  }
}

TEST(NetFlowChartOf, NoValueGivesAnEmptyChart) {
  const NetFlowChart chart = NetFlowChartOf({}, 0);
  EXPECT_TRUE(chart.points.empty());
  EXPECT_TRUE(chart.descending.empty());
}

TEST(NetFlowChartOf, ValuesAreCutToWholeNumbersAndSortedDescending) {
  // Values are cut toward zero, so -7.9 becomes -7 and 12.5 becomes 12.
  const NetFlowChart chart = NetFlowChartOf(std::vector<double>{-7.9, 12.5, 3}, 0);
  EXPECT_EQ(chart.descending, (NumberArray{12, 3, -7}));
}

}  // namespace
}  // namespace zembrin
