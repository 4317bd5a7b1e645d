// SPDX-License-Identifier: GPL-3.0-or-later
// The values the live pages work out from the readers' rows: five-minute intervals of the day,
// the day's totals and the holder bars.
#include <gtest/gtest.h>

#include <cstdio>

#include "live/Derived.h"
#include "text/Gbk.h"

namespace zembrin::live {
namespace {

// Checks the values worked out from the readers' minute rows. Stamp and Day build one trading day
// of cumulative rows, and the tests compare FiveMinuteIntervals, DayTotals and HolderBars with
// figures worked out by hand. Stamp writes the date, then the minute of day as hours and minutes,
// so 571 gives "2024-06-19 09:31".
Text Stamp(int minuteOfDay, const char* date = "2024-06-19") {
  char text[32];
  std::snprintf(text, sizeof text, "%s %02d:%02d", date, minuteOfDay / 60, minuteOfDay % 60);
  return text;
}

// A day whose cumulative main net is the minute's number since the open (1 per minute), small
// net is twice that, and the other figures are as given.
std::vector<FlowMinute> Day(int lastMinuteOfDay) {
  // Both session loops always run, 09:31 to 11:30 and 13:01 to 15:00, but add skips every minute
  // past lastMinuteOfDay. A cut that falls inside the lunch gap therefore gives the same rows as a
  // cut at 11:30.
  std::vector<FlowMinute> rows;
  double count = 0;
  const auto add = [&](int minute) {
    if (minute > lastMinuteOfDay) return;
    count += 1;
    // The fields are time, then main, small, medium, large and super-large net, so any five
    // consecutive minutes differ by 5, 10, -5, 0 and 2.5.
    rows.push_back({Stamp(minute), count, 2 * count, -count, 0.0, 0.5 * count});
  };
  for (int minute = 9 * 60 + 31; minute <= 11 * 60 + 30; ++minute) add(minute);
  for (int minute = 13 * 60 + 1; minute <= 15 * 60; ++minute) add(minute);
  return rows;
}

TEST(FiveMinuteIntervals, EachIntervalHoldsWhatItAdded) {
  struct Case {
    const char* name;
    std::vector<FlowMinute> minutes;
    int intervals;
    const char* lastEnd;
  };
  // The 120 morning minutes fill half the day's intervals. Cutting at 13:07 adds one closed
  // interval, 13:01 to 13:05, and leaves out the unfinished 13:06 and 13:07. Minutes 09:31 to
  // 09:34 close no interval at all.
  const Case cases[] = {
      {"full day", Day(15 * 60), kIntervalsPerDay, "15:00"},
      {"half day", Day(11 * 60 + 30), kIntervalsPerDay / 2, "11:30"},
      {"lunch break", Day(12 * 60 + 40), kIntervalsPerDay / 2, "11:30"},
      {"mid interval", Day(13 * 60 + 7), kIntervalsPerDay / 2 + 1, "13:05"},
      {"first minutes only", Day(9 * 60 + 34), 0, ""},
      {"empty", {}, 0, ""},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const std::vector<FlowInterval> intervals = FiveMinuteIntervals(row.minutes);
    ASSERT_EQ(CountOf(intervals), row.intervals);
    if (intervals.empty()) continue;
    EXPECT_EQ(intervals.front().endTime, "09:35");
    EXPECT_EQ(intervals.back().endTime, row.lastEnd);
    for (const FlowInterval& interval : intervals) {
      SCOPED_TRACE(interval.endTime);
      // Every interval spans five minutes of trading, so each adds 5 to the main count.
      EXPECT_EQ(interval.mainNet, 5.0);
      EXPECT_EQ(interval.smallNet, 10.0);
      EXPECT_EQ(interval.mediumNet, -5.0);
      EXPECT_EQ(interval.largeNet, 0.0);
      EXPECT_EQ(interval.superLargeNet, 2.5);
    }
  }
}

TEST(FiveMinuteIntervals, SessionBoundariesAndGaps) {
  // Rows at 09:32 (cumulative 100), 09:40 (160) and 13:05 (400): the 09:35 interval takes the
  // 09:32 row, the 09:40 one the rest up to 09:40, then nothing moves until 13:05.
  const std::vector<FlowMinute> minutes = {
      {Stamp(9 * 60 + 40), 160.0, {}, 1.0, 1.0, 1.0},
      {Stamp(9 * 60 + 32), 100.0, 7.0, {}, 1.0, 1.0},
      {Stamp(13 * 60 + 5), 400.0, 9.0, 3.0, 1.0, {}},
  };
  const std::vector<FlowInterval> intervals = FiveMinuteIntervals(minutes);
  ASSERT_EQ(CountOf(intervals), kIntervalsPerDay / 2 + 1);
  // An interval figure is empty when the cumulative value at either of its ends is empty. Medium
  // is empty at 09:35 and 09:40 because the 09:32 row has none. From 09:45 it is 0, because both
  // ends then carry the 09:40 row's 1.0.
  EXPECT_EQ(intervals[0], (FlowInterval{"09:35", 100.0, 7.0, {}, 1.0, 1.0}));
  EXPECT_EQ(intervals[1], (FlowInterval{"09:40", 60.0, {}, {}, 0.0, 0.0}));
  EXPECT_EQ(intervals[2], (FlowInterval{"09:45", 0.0, {}, 0.0, 0.0, 0.0}));
  // Index 23 is the last morning interval and 24 comes straight after it, so no interval falls in
  // the lunch break. The 13:05 main net is 400 - 160 = 240.
  EXPECT_EQ(intervals[23], (FlowInterval{"11:30", 0.0, {}, 0.0, 0.0, 0.0}));
  EXPECT_EQ(intervals[24], (FlowInterval{"13:05", 240.0, {}, 2.0, 0.0, {}}));
}

TEST(FiveMinuteIntervals, OnlyTheLatestDateCounts) {
  // The previous day's 999 at 15:00 must not become the base of the 09:35 interval, which still
  // comes out as 5.
  std::vector<FlowMinute> minutes = {{Stamp(15 * 60, "2024-06-18"), 999.0, {}, {}, {}, {}}};
  for (const FlowMinute& row : Day(9 * 60 + 35)) minutes.push_back(row);
  const std::vector<FlowInterval> intervals = FiveMinuteIntervals(minutes);
  ASSERT_EQ(CountOf(intervals), 1);
  EXPECT_EQ(intervals[0].mainNet, 5.0);
}

TEST(DayTotals, AreTheLatestCumulativeRow) {
  EXPECT_EQ(DayTotals({}), std::nullopt);
  const std::vector<FlowMinute> full = Day(15 * 60);
  EXPECT_EQ(DayTotals(full), full.back());
  // The latest row by time wins, not the last one in the vector, and the row stamped "bad" does
  // not displace it.
  std::vector<FlowMinute> shuffled = {full[5], full.back(), full[0], {"bad", 1.0, {}, {}, {}, {}}};
  EXPECT_EQ(DayTotals(shuffled), full.back());
}

TEST(HolderBars, GroupTheServiceClassesIntoTheClassicBars) {
  EXPECT_EQ(HolderBarCaption(0), Gbk(u8"普通"));
  EXPECT_EQ(HolderBarCaption(5), Gbk(u8"散户"));
  EXPECT_EQ(HolderBarCaption(6), "");
  EXPECT_EQ(HolderClassName("07"), Gbk(u8"一般法人"));
  EXPECT_EQ(HolderClassName("08"), "");

  const auto row = [](const char* code, Figure percent) {
    return HolderClassRow{"2026-09-30", code, {}, percent, {}};
  };
  struct Case {
    const char* name;
    std::vector<HolderClassRow> current, previous;
    std::array<HolderBar, kHolderBars> expected;
  };
  // The first case sums to 38, so bar 0 is 100 - 38 = 62 and bar 1 is 38. Bar 2 is class 07's 30,
  // bar 3 is classes 01, 03 and 05 (4 + 0.5 + 2), and bar 4 is 02, 04 and 06 (1 + 0.25 + 0.25).
  // Each change is empty where either report lacks the bar.
  const Case cases[] = {
      {"seven classes, no previous report",
       {row("01", 4.0), row("02", 1.0), row("03", 0.5), row("04", 0.25), row("05", 2.0),
        row("06", 0.25), row("07", 30.0)},
       {},
       {{{62.0, {}}, {38.0, {}}, {30.0, {}}, {6.5, {}}, {1.5, {}}, {{}, {}}}}},
      {"the service's own total wins over the sum",
       {row("00", 40.0), row("01", 4.0), row("07", 30.0)},
       {row("00", 38.5), row("01", 5.0), row("02", 1.0)},
       {{{60.0, -1.5}, {40.0, 1.5}, {30.0, {}}, {4.0, -1.0}, {{}, {}}, {{}, {}}}}},
      {"unknown classes and empty shares are left out",
       {row("09", 10.0), row("01", {}), row("03", 2.0)},
       {row("03", 2.5)},
       {{{98.0, 0.5}, {2.0, -0.5}, {{}, {}}, {2.0, -0.5}, {{}, {}}, {{}, {}}}}},
      {"no rows", {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HolderBars(c.current, c.previous), c.expected);
  }
}

}  // namespace
}  // namespace zembrin::live
