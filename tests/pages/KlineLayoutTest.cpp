// SPDX-License-Identifier: GPL-3.0-or-later
// Where each day of the price-and-flow chart lands in the three bands.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "pages/KlineLayout.h"

namespace zembrin {
namespace {

// The bands of a 400 x 300 chart: price 0-200, flow 200-260, volume 260-300, left edge 100.
const KlineBands kBands{{100, 0, 400, 200}, {100, 200, 400, 60}, {100, 260, 400, 40}};

// Builds a day with one fixed date, so that the cases differ only in prices, volume and flow;
// either of the last two may be absent.
ChartDay Candle(double open, double high, double low, double close, std::optional<double> volume,
                std::optional<double> flow) {
  return {"2026-09-30", open, high, low, close, volume, flow};
}

// Every expected value follows from the days and kBands alone: the 400-pixel width is split into
// equal slots, each body is 0.35 of its slot (35 of 100, 70 of 200, 140 of 400), prices run from
// the highest high at the top to the lowest low at the bottom, volume runs from zero to the
// largest volume, and in each row the flow scale takes in zero.
TEST(LayOutKline, MapsEachDayIntoItsSlotAndBands) {
  // CandleShape lists the centre x, the width, the open, close, high and low y and whether the day
  // rose; a flat day counts as rising.
  struct Expected {
    std::size_t day;
    CandleShape candle;
    std::optional<BarShape> flow, volume;
  };
  struct Case {
    const char* name;
    std::vector<ChartDay> days;
    // Where zero of the flow scale lands: at the bottom when all flow is inflow, at the top when
    // all is outflow, and in the middle of the flow band, 230, when no day has flow.
    double flowZeroY;
    std::vector<Expected> expected;
  };
  // First row traced: day 0 opens at 12 and closes at 14, giving (20 - 12) x 20 = 160 and (20 -
  // 14) x 20 = 120, and its flow of 50 reaches 240 - 50 x 0.8 = 200. A flow of 0 gives a bar of no
  // height that still counts as inflow. In the last row a volume of -3 gives no bar, the same as
  // an absent volume.
  const Case cases[] = {
      {"first, middle and last of four",
       // Prices 10..20 over 200 pixels (20 a yuan); flow -25..50 over 60 (0.8 a yuan), zero at
       // 240; volume 0..200 over 40.
       {Candle(12, 15, 12, 14, 100, 50), Candle(14, 14, 10, 11, 50, -25),
        Candle(11, 13, 11, 13, 200, std::nullopt), Candle(13, 20, 12, 18, 0, 0)},
       240,
       {{0,
         {150, 35, 160, 120, 100, 160, true},
         BarShape{150, 35, 200, 240, true},
         BarShape{150, 35, 280, 300, true}},
        {1,
         {250, 35, 120, 180, 120, 200, false},
         BarShape{250, 35, 240, 260, false},
         BarShape{250, 35, 290, 300, true}},
        {2, {350, 35, 180, 140, 140, 180, true}, std::nullopt, BarShape{350, 35, 260, 300, true}},
        {3,
         {450, 35, 140, 40, 0, 160, true},
         BarShape{450, 35, 240, 240, true},
         BarShape{450, 35, 300, 300, true}}}},
      {"a single day fills the width, its prices span the band",
       {Candle(10, 12, 8, 9, 100, 10)},
       260,
       {{0,
         {300, 140, 100, 150, 0, 200, false},
         BarShape{300, 140, 200, 260, true},
         BarShape{300, 140, 260, 300, true}}}},
      {"flat prices lie on the middle of the band",
       {Candle(10, 10, 10, 10, 5, 1), Candle(10, 10, 10, 10, 5, 1)},
       260,
       {{0,
         {200, 70, 100, 100, 100, 100, true},
         BarShape{200, 70, 200, 260, true},
         BarShape{200, 70, 260, 300, true}},
        {1,
         {400, 70, 100, 100, 100, 100, true},
         BarShape{400, 70, 200, 260, true},
         BarShape{400, 70, 260, 300, true}}}},
      {"all outflow hangs from a zero line at the top",
       {Candle(10, 10, 10, 10, 5, -10), Candle(10, 10, 10, 10, 5, -40)},
       200,
       {{0,
         {200, 70, 100, 100, 100, 100, true},
         BarShape{200, 70, 200, 215, false},
         BarShape{200, 70, 260, 300, true}},
        {1,
         {400, 70, 100, 100, 100, 100, true},
         BarShape{400, 70, 200, 260, false},
         BarShape{400, 70, 260, 300, true}}}},
      {"no flow at all: no bars, the zero line in the middle",
       {Candle(10, 10, 10, 10, std::nullopt, std::nullopt),
        Candle(10, 10, 10, 10, -3, std::nullopt)},
       230,
       {{0, {200, 70, 100, 100, 100, 100, true}, std::nullopt, std::nullopt},
        {1, {400, 70, 100, 100, 100, 100, true}, std::nullopt, std::nullopt}}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // No moving averages are passed, so only candles and bars are laid out.
    const KlineLayout layout = LayOutKline(row.days, {}, kBands);
    // The size is asserted first so that indexing candles by day below stays in range.
    ASSERT_EQ(layout.candles.size(), row.days.size());
    EXPECT_DOUBLE_EQ(layout.flowZeroY, row.flowZeroY);
    for (const Expected& day : row.expected) {
      SCOPED_TRACE(day.day);
      EXPECT_EQ(layout.candles[day.day], day.candle);
      // The optionals are compared, so a day without flow must give nullopt rather than a bar of
      // zero height.
      EXPECT_EQ(layout.flowBars[day.day], day.flow);
      EXPECT_EQ(layout.volumeBars[day.day], day.volume);
    }
  }
}

TEST(LayOutKline, AveragesShareThePriceScale) {
  const std::vector<ChartDay> days = {Candle(10, 10, 10, 10, 1, 1), Candle(12, 12, 12, 12, 1, 1)};
  // An average above every high widens the scale instead of leaving the band.
  const std::vector<std::vector<std::optional<double>>> averages = {{std::nullopt, 14}};
  // The average of 14 raises priceHigh to 14 while priceLow stays at the lowest low, 10. The
  // second day's centre is 100 + 200 + 100 = 400 and 14 is the top of the band, hence PointAt(400,
  // 0). Close 12 lands at (14 - 12) / 4 x 200 = 100.
  const KlineLayout layout = LayOutKline(days, averages, kBands);
  EXPECT_DOUBLE_EQ(layout.priceHigh, 14);
  EXPECT_DOUBLE_EQ(layout.priceLow, 10);
  ASSERT_EQ(layout.averages.size(), 1u);
  // A missing average value leaves a gap at its day instead of a point.
  EXPECT_EQ(layout.averages[0][0], std::nullopt);
  EXPECT_EQ(layout.averages[0][1], PointAt(400, 0));
  EXPECT_DOUBLE_EQ(layout.candles[1].closeY, 100);
}

TEST(LayOutKline, NoDaysGiveAnEmptyLayout) {
  const std::vector<std::vector<std::optional<double>>> averages(3);
  // Each average line still gets an entry, with no points, when there are no days.
  const KlineLayout layout = LayOutKline({}, averages, kBands);
  EXPECT_TRUE(layout.candles.empty());
  EXPECT_TRUE(layout.flowBars.empty());
  ASSERT_EQ(layout.averages.size(), 3u);
  EXPECT_TRUE(layout.averages[0].empty());
}

// The band is 400 wide from x = 100, so with four days each slot is 100 pixels and the day is (x -
// 100) / 100 cut down. Slots are half-open: x = 200 already belongs to the second day and the
// right edge, 500, to no day.
TEST(DayUnder, FindsTheSlotUnderThePointer) {
  struct Case {
    const char* name;
    double x;
    int dayCount;
    int expected;
  };
  const PixelRect band{100, 0, 400, 200};
  const Case cases[] = {
      {"left edge is the first day", 100, 4, 0},
      {"inside the first slot", 199.9, 4, 0},
      {"second slot", 200, 4, 1},
      {"last slot", 499.9, 4, 3},
      {"right edge is outside", 500, 4, -1},
      {"left of the band", 99, 4, -1},
      {"one day", 300, 1, 0},
      {"no days", 300, 0, -1},
      {"not a number", std::nan(""), 4, -1},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // Left of the band, at or past its right edge, with no days or with NaN, the answer is -1.
    EXPECT_EQ(DayUnder(row.x, band, row.dayCount), row.expected);
  }
}

}  // namespace
}  // namespace zembrin
