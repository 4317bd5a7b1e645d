// SPDX-License-Identifier: GPL-3.0-or-later
// The holding-bars chart: where values land in pixels, and the one-bar-at-a-time settings.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "components/BarChartLayout.h"
#include "components/MainForm.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

// Heights are 146 × value / largest, rounded, where 146 = 182 − 36. Worked: 25 gives 36.5, rounded
// to 37; 10 gives 14.6, rounded to 15; 75 gives 109.5, rounded to 110. Negative, NaN and infinite
// values draw 0 and play no part in the largest: in the INFINITY row, 10 still fills all 146. An
// all-zero row draws 0 everywhere, with no division by zero.
TEST(BarChartLayout, ValuesShareThePlotHeightInProportionToTheLargest) {
  struct Row {
    const char* name;
    std::vector<double> values;
    std::vector<int> heights;
  };
  // The design chart is 536 x 216: the bars stand on y = 182 and may rise to y = 36.
  const Row rows[] = {
      {"the largest fills the plot", {50, 25, 100, 0, 10, 75}, {73, 37, 146, 0, 15, 110}},
      {"all zero draws no bar", {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
      {"a negative value draws no bar", {-5, 10, 0, 0, 0, 0}, {0, 146, 0, 0, 0, 0}},
      {"flat", {20, 20, 20, 20, 20, 20}, {146, 146, 146, 146, 146, 146}},
      {"a single bar", {3.5}, {146}},
      {"not a number draws no bar", {NAN, 10, 0, 0, 0, 0}, {0, 146, 0, 0, 0, 0}},
      {"an endless value draws no bar", {INFINITY, 10, -INFINITY, 0, 0, 0}, {0, 146, 0, 0, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const BarChartLayout layout = LayOutBarChart(536, 216, row.values);
    ASSERT_EQ(layout.bars.size(), row.values.size());
    for (size_t i = 0; i < row.values.size(); ++i) {
      EXPECT_EQ(layout.bars[i].height, row.heights[i]) << "bar " << i;
      // Every bar stands on y = 182, including a zero-height one, whose top is then 182.
      EXPECT_EQ(layout.bars[i].top + layout.bars[i].height, 182) << "bar " << i;
      // Each value box ends exactly where its bar begins, so the value label rides on top of the
      // bar.
      EXPECT_EQ(layout.values[i].top + layout.values[i].height, layout.bars[i].top);
    }
  }
}

// The chart sits at page x 37, so each caption slot's centre plus 37 must fall within 2 px of the
// page label it belongs under. Each bar must fit inside its slot, and the last slot must end
// within the 536-px width.
TEST(BarChartLayout, SlotsSitOverTheChangeLabelsOfThePage) {
  // The change labels 标签_增减1..6 are centred at page x 106, 190, ... 527; the chart at 37.
  const BarChartLayout layout = LayOutBarChart(536, 216, std::vector<double>(6, 1.0));
  const int labelCentres[] = {106, 190, 274, 358, 442, 527};
  for (size_t i = 0; i < 6; ++i) {
    const Box& caption = layout.captions[i];
    // Worked for the first slot: 37 + left + width / 2 ≈ 106, so the slot's centre lies at chart x
    // ≈ 69.
    EXPECT_NEAR(37 + caption.left + caption.width / 2, labelCentres[i], 2) << "bar " << i;
    EXPECT_GE(layout.bars[i].left, caption.left);
    EXPECT_LE(layout.bars[i].left + layout.bars[i].width, caption.left + caption.width);
  }
  EXPECT_LE(layout.captions.back().left + layout.captions.back().width, 536);
}

// In a 10 × 10 chart every bar gets height 0, whatever its value.
TEST(BarChartLayout, NoBarsInAChartTooSmallToHoldThem) {
  const BarChartLayout layout = LayOutBarChart(10, 10, std::vector<double>(6, 5.0));
  for (const Box& bar : layout.bars) EXPECT_EQ(bar.height, 0);
}

// "${v}" is replaced by the value in its shortest decimal form: 3.0 prints as "3" and −0.25 keeps
// its sign. 100 − 37.45, computed in binary floating point, must still print as "62.55".
TEST(BarChartValue, TheFormatTakesTheValueInTheNumberForm) {
  EXPECT_EQ(FormatBarValue("${v}", 62.55), "62.55");
  EXPECT_EQ(FormatBarValue("${v}", 100 - 37.45), "62.55");
  EXPECT_EQ(FormatBarValue("${v}%", 3.0), "3%");
  EXPECT_EQ(FormatBarValue("${v}", -0.25), "-0.25");
}

// The form's 柱状图控件_明细 starts with six bars, each captioned "00%" with value 0.
TEST(BarChartControl, StartsWithSixBarsLabelledZeroPercent) {
  MainForm form;
  BarChartControl& chart = form.柱状图控件_明细;
  for (int bar = 0; bar < 6; ++bar) {
    // SetCurrentBar picks which bar the value and caption getters and setters act on.
    chart.SetCurrentBar(bar);
    EXPECT_EQ(chart.BarCaption(), "00%") << "bar " << bar;
    EXPECT_EQ(chart.BarValue(), 0.0) << "bar " << bar;
  }
}

// Values and captions are kept per bar. Writing bar 0's value leaves bar 0's caption at "00%" and
// bar 2's earlier value and caption untouched.
TEST(BarChartControl, ValueAndCaptionActOnTheCurrentBarOnly) {
  MainForm form;
  BarChartControl& chart = form.柱状图控件_明细;
  chart.SetCurrentBar(2);
  chart.SetBarValue(12.5);
  chart.SetBarCaption("12.5%");
  chart.SetCurrentBar(0);
  chart.SetBarValue(62.55);
  EXPECT_EQ(chart.BarCaption(), "00%");
  chart.SetCurrentBar(2);
  EXPECT_EQ(chart.BarValue(), 12.5);
  EXPECT_EQ(chart.BarCaption(), "12.5%");
}

TEST(BarChartControl, OnlyAFiniteNumberIsAValue) {
  MainForm form;
  BarChartControl& chart = form.柱状图控件_明细;
  chart.SetCurrentBar(3);
  for (double value : {NAN, INFINITY, -INFINITY}) {
    SCOPED_TRACE(value);
    // 40.5 is set first, so the 0 read afterwards shows that the non-finite value replaced it with
    // 0, rather than leaving the old value in place.
    chart.SetBarValue(40.5);
    chart.SetBarValue(value);
    EXPECT_EQ(chart.BarValue(), 0.0);
  }
}

TEST(BarChartControl, ABarOutsideTheChartTakesNothing) {
  MainForm form;
  BarChartControl& chart = form.柱状图控件_明细;
  // Indexes below 0, just past the last bar, and far past it: the setters write nothing and the
  // getters give 0 and an empty caption.
  for (int bar : {-1, 6, 1000}) {
    SCOPED_TRACE(bar);
    chart.SetCurrentBar(bar);
    chart.SetBarValue(99);
    chart.SetBarCaption("99%");
    EXPECT_EQ(chart.BarValue(), 0.0);
    EXPECT_EQ(chart.BarCaption(), "");
  }
  // No write landed on a real bar either, so an out-of-range index is ignored rather than clamped
  // onto bar 0 or bar 5.
  for (int bar = 0; bar < 6; ++bar) {
    chart.SetCurrentBar(bar);
    EXPECT_EQ(chart.BarValue(), 0.0) << "bar " << bar;
  }
}

}  // namespace
}  // namespace zembrin
