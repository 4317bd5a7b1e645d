// SPDX-License-Identifier: GPL-3.0-or-later
// The price-and-flow chart's plain parts: the moving averages, the divergence rule as the guide
// states it, and where each day lands in the three bands.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "pages/ChartSeries.h"
#include "pages/KlineLayout.h"

namespace zembrin {
namespace {

// Tests the pure helpers behind the price-and-flow chart, with no window or network involved. Days
// and Candle build ChartDay rows from compact tables. MovingAverage and DivergenceMarks turn those
// rows into one entry per day. LayOutKline maps the rows into pixel shapes inside three fixed
// bands, and DayUnder maps a pointer x back to a day index. The expected shapes are worked out by
// hand from kBands, with the scale arithmetic noted on each case.
constexpr double kNoFlow = 1e300;  // a marker for "no figure" in the compact tables below

// Days from closes and flows alone; the other prices sit on the close.
std::vector<ChartDay> Days(std::vector<double> closes, std::vector<double> flows = {}) {
  std::vector<ChartDay> days;
  for (std::size_t i = 0; i < closes.size(); ++i) {
    ChartDay day;
    day.date = "2026-09-" + std::to_string(10 + i);
    day.open = day.high = day.low = day.close = closes[i];
    // A flow of kNoFlow, or a day past the end of flows, leaves mainNet unset, which is how a
    // table marks a day with no figure.
    if (i < flows.size() && flows[i] != kNoFlow) day.mainNet = flows[i];
    days.push_back(day);
  }
  return days;
}

TEST(MovingAverage, AveragesTheLastWindowOfCloses) {
  using Line = std::vector<std::optional<double>>;
  struct Case {
    const char* name;
    std::vector<double> closes;
    int window;
    Line expected;
  };
  // An empty optional, meaning no average for that day.
  const std::optional<double> E;
  // The first window-1 days have no average. In the ten-day row the first value is (1+...+10)/10 =
  // 5.5, and the next drops the 1 and adds 21, giving 75/10 = 7.5. A window of zero yields no
  // values at all.
  const Case cases[] = {
      {"five days", {1, 2, 3, 4, 5, 6, 7}, 5, {E, E, E, E, 3, 4, 5}},
      {"ten days", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 21}, 10, {E, E, E, E, E, E, E, E, E, 5.5, 7.5}},
      {"fewer days than the window", {1, 2, 3}, 5, {E, E, E}},
      {"window of one is the close", {4, 5}, 1, {4, 5}},
      {"no window", {4, 5}, 0, {E, E}},
      {"no days", {}, 20, {}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(MovingAverage(Days(row.closes), row.window), row.expected);
  }
}

TEST(DivergenceMarks, MarkTheThirdDayOfARunAgainstItsFlow) {
  constexpr Divergence o = Divergence::kNone;
  constexpr Divergence U = Divergence::kRoseOnOutflow;
  constexpr Divergence D = Divergence::kFellOnInflow;
  constexpr double X = kNoFlow;
  struct Case {
    const char* name;
    std::vector<double> closes;
    std::vector<double> flows;
    std::vector<Divergence> expected;
  };
  // A day is marked only on the third or later consecutive rise (or fall) on its close, and only
  // when the flows of that day and the two before it sum against the move. For example, 5-3-3 = -1
  // marks a rise, while -1+2-1 = 0 marks nothing. The first day has no earlier close, so its flow
  // never counts. A flat day or a missing flow resets the count to zero.
  const Case cases[] = {
      {"three rises on outflow: the last day", {10, 11, 12, 13}, {0, -1, -1, -1}, {o, o, o, U}},
      {"two rises are not enough", {10, 11, 12}, {0, -1, -1}, {o, o, o}},
      {"the first day has no close before it", {10, 11, 12}, {-5, -1, -1}, {o, o, o}},
      {"a longer run marks each day from its third",
       {10, 11, 12, 13, 14},
       {0, -1, -1, -1, -1},
       {o, o, o, U, U}},
      {"the sum counts, not each day", {10, 11, 12, 13}, {0, 5, -3, -3}, {o, o, o, U}},
      {"a sum that turns in ends the marks",
       {10, 11, 12, 13, 14},
       {0, -1, -1, -1, 9},
       {o, o, o, U, o}},
      {"rises on inflow agree", {10, 11, 12, 13}, {0, 1, 1, 1}, {o, o, o, o}},
      {"three falls on inflow", {13, 12, 11, 10}, {0, 1, 1, 1}, {o, o, o, D}},
      {"falls on outflow agree", {13, 12, 11, 10}, {0, -1, -1, -1}, {o, o, o, o}},
      {"a sum of zero marks nothing", {10, 11, 12, 13}, {0, -1, 2, -1}, {o, o, o, o}},
      {"a flat day ends the run", {10, 11, 11, 12, 13}, {0, -1, -1, -1, -1}, {o, o, o, o, o}},
      {"a turn starts a new run",
       {10, 11, 12, 11, 10, 9},
       {0, -1, -1, 1, 1, 1},
       {o, o, o, o, o, D}},
      {"the middle of the list",
       {10, 9, 10, 11, 12, 11},
       {0, 0, -1, -1, -1, 0},
       {o, o, o, o, U, o}},
      {"a missing flow day breaks the run",
       {10, 11, 12, 13, 14},
       {0, -1, X, -1, -1},
       {o, o, o, o, o}},
      {"after a missing day a new run counts from one",
       {10, 11, 12, 13, 14, 15},
       {0, -1, X, -1, -1, -1},
       {o, o, o, o, o, U}},
      {"no days", {}, {}, {}},
      {"one day", {10}, {-1}, {o}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(DivergenceMarks(Days(row.closes, row.flows)), row.expected);
  }
}

// The bands of a 400 x 300 chart: price 0-200, flow 200-260, volume 260-300, left edge 100.
const KlineBands kBands{{100, 0, 400, 200}, {100, 200, 400, 60}, {100, 260, 400, 40}};

ChartDay Candle(double open, double high, double low, double close, std::optional<double> volume,
                std::optional<double> flow) {
  return {"2026-09-30", open, high, low, close, volume, flow};
}

TEST(LayOutKline, MapsEachDayIntoItsSlotAndBands) {
  struct Expected {
    std::size_t day;
    CandleShape candle;
    std::optional<BarShape> flow, volume;
  };
  struct Case {
    const char* name;
    std::vector<ChartDay> days;
    double flowZeroY;
    std::vector<Expected> expected;
  };
  // A day's slot is the band width divided by the day count, and the candle sits at the slot
  // centre with a body 0.35 of the slot wide: four days give slots of 100, centres at 150 through
  // 450, and width 35. Prices map top-down, for example 14 -> 200 - (14-10)*20 = 120. A flow bar
  // runs from the zero line to its value, so 50 -> 240 - 50*0.8 = 200. A zero flow counts as
  // rising, and a day with no flow gets no bar.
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
  // The flow scale always includes zero: one inflow of 10 puts zero at the band's foot (260),
  // outflows alone put it at the top (200, with -10 -> 15 pixels), and no flow at all leaves it in
  // the middle (230). A missing or negative volume draws no volume bar.
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const KlineLayout layout = LayOutKline(row.days, {}, kBands);
    ASSERT_EQ(layout.candles.size(), row.days.size());
    EXPECT_DOUBLE_EQ(layout.flowZeroY, row.flowZeroY);
    for (const Expected& day : row.expected) {
      SCOPED_TRACE(day.day);
      EXPECT_EQ(layout.candles[day.day], day.candle);
      EXPECT_EQ(layout.flowBars[day.day], day.flow);
      EXPECT_EQ(layout.volumeBars[day.day], day.volume);
    }
  }
}

TEST(LayOutKline, AveragesShareThePriceScale) {
  const std::vector<ChartDay> days = {Candle(10, 10, 10, 10, 1, 1), Candle(12, 12, 12, 12, 1, 1)};
  // An average above every high widens the scale instead of leaving the band.
  const std::vector<std::vector<std::optional<double>>> averages = {{std::nullopt, 14}};
  // Day 1 sits at the centre of the second of two 200-pixel slots, x = 400. The average of 14
  // becomes the new top of the scale, so it lands at y 0, and close 12 lands halfway down at 100.
  const KlineLayout layout = LayOutKline(days, averages, kBands);
  EXPECT_DOUBLE_EQ(layout.priceHigh, 14);
  EXPECT_DOUBLE_EQ(layout.priceLow, 10);
  ASSERT_EQ(layout.averages.size(), 1u);
  EXPECT_EQ(layout.averages[0][0], std::nullopt);
  EXPECT_EQ(layout.averages[0][1], PointAt(400, 0));
  EXPECT_DOUBLE_EQ(layout.candles[1].closeY, 100);
}

TEST(LayOutKline, NoDaysGiveAnEmptyLayout) {
  const std::vector<std::vector<std::optional<double>>> averages(3);
  // Even with no days the layout keeps one average line for each input line, and each of those
  // lines is empty.
  const KlineLayout layout = LayOutKline({}, averages, kBands);
  EXPECT_TRUE(layout.candles.empty());
  EXPECT_TRUE(layout.flowBars.empty());
  ASSERT_EQ(layout.averages.size(), 3u);
  EXPECT_TRUE(layout.averages[0].empty());
}

TEST(DayUnder, FindsTheSlotUnderThePointer) {
  struct Case {
    const char* name;
    double x;
    int dayCount;
    int expected;
  };
  const PixelRect band{100, 0, 400, 200};
  // The slot is floor((x - left) / (width / dayCount)), so [100, 500) splits into four slots of
  // 100. Points left of the band, at or past its right edge, NaN, or any x with zero days all give
  // -1.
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
    EXPECT_EQ(DayUnder(row.x, band, row.dayCount), row.expected);
  }
}

}  // namespace
}  // namespace zembrin
