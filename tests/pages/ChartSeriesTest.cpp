// SPDX-License-Identifier: GPL-3.0-or-later
// The price-and-flow chart's series: the moving averages and the divergence rule as the guide
// states it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/ChartSeries.h"

namespace zembrin {
namespace {

// Days() leaves mainNet unset on a day whose flow is this value, so a row can show a day with no
// flow figure between days that have one.
constexpr double kNoFlow = 1e300;  // a marker for "no figure" in the compact tables below

// Days from closes and flows alone; the other prices sit on the close.
std::vector<ChartDay> Days(std::vector<double> closes, std::vector<double> flows = {}) {
  // Every field other than the date, prices and mainNet keeps ChartDay's default.
  std::vector<ChartDay> days;
  for (std::size_t i = 0; i < closes.size(); ++i) {
    ChartDay day;
    // The dates only label the days; day i is the (10 + i)th of the month, so the longest table
    // here (eleven days) ends on the 20th.
    day.date = "2026-09-" + std::to_string(10 + i);
    day.open = day.high = day.low = day.close = closes[i];
    // A flows list shorter than the closes leaves the later days without a flow, just as kNoFlow
    // does; the MovingAverage table passes no flows at all.
    if (i < flows.size() && flows[i] != kNoFlow) day.mainNet = flows[i];
    days.push_back(day);
  }
  return days;
}

// A day gets a figure only once it has a full window behind it, from index window - 1 on; e.g. for
// ten days, index 9 is (1+…+10)/10 = 5.5 and index 10 drops the 1 and adds 21, giving (55 - 1 +
// 21)/10 = 7.5.
TEST(MovingAverage, AveragesTheLastWindowOfCloses) {
  using Line = std::vector<std::optional<double>>;
  struct Case {
    const char* name;
    std::vector<double> closes;
    int window;
    Line expected;
  };
  // The empty optional, written E so that the expected lines stay as compact as the closes.
  const std::optional<double> E;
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

// A rise (or fall) needs a close before it, so the first day never counts; on the third day of an
// unbroken run the flows of those three days are summed. A negative sum under rises gives U and a
// positive sum under falls gives D; e.g. flows 5, -3, -3 sum to -1 and mark day 3. A zero sum, a
// flat close or a day without a flow marks nothing and breaks the run.
TEST(DivergenceMarks, MarkTheThirdDayOfARunAgainstItsFlow) {
  // One-letter names keep each expected row lined up under its closes and flows.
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

}  // namespace
}  // namespace zembrin
