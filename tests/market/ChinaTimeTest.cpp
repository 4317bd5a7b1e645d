// SPDX-License-Identifier: GPL-3.0-or-later
// The one clock: China time of a moment, and which dates and moments a reply may carry.
#include <gtest/gtest.h>

#include <chrono>

#include "market/ChinaTime.h"

namespace zembrin {
namespace {

// Unix seconds of a China (UTC+8) wall-clock time.
long long ChinaSeconds(int year, int month, int day, int hour, int minute, int second = 0) {
  using namespace std::chrono;
  // sys_days of the calendar date gives UTC midnight as days since the epoch.
  const sys_days days =
      year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                     std::chrono::day{static_cast<unsigned>(day)}};
  // The wall-clock time is added, then eight hours are taken away, since China runs eight hours
  // ahead. ChinaSeconds(1970, 1, 1, 8, 0) is 0.
  return duration_cast<seconds>(days.time_since_epoch()).count() + hour * 3600 + minute * 60 +
         second - 8 * 3600;
}

// 2026-12-11 is a Friday, 2026-12-14 a Monday.
ChinaTime At(int day, int hour, int minute, int second = 0) {
  // Fields are year, month, day, hour, minute, second.
  return {2026, 12, day, hour, minute, second};
}

// ChinaTimeAt adds a fixed eight hours all year, with no seasonal shift. Unix 0 is 08:00 on
// 1970-01-01 in China.
TEST(ChinaTimeAt, IsUtcPlusEightAllYear) {
  const struct {
    const char* name;
    long long unix;
    ChinaTime expected;
  } cases[] = {
      {"the epoch", 0, {1970, 1, 1, 8, 0, 0}},
      {"UTC evening is the next China day", ChinaSeconds(2026, 12, 14, 9, 15), At(14, 9, 15)},
      {"midsummer (no daylight saving)",
       ChinaSeconds(2026, 7, 1, 15, 0, 1),
       {2026, 7, 1, 15, 0, 1}},
      {"new year's eve turning", ChinaSeconds(2027, 1, 1, 0, 0), {2027, 1, 1, 0, 0, 0}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ChinaTimeAt(row.unix), row.expected);
  }
  // DateTimeText pads each part to two digits: 9:05:07 becomes "09:05:07".
  EXPECT_EQ(DateTimeText(At(14, 9, 5, 7)), "2026-12-14 09:05:07");
}

// Unix seconds of 2026-12-11 00:00 UTC, a Friday.
constexpr long long kFridayUtcMidnight = 1796947200;
constexpr long long kHour = 3600;

// Only the exact YYYY-MM-DD shape is accepted, for a real calendar day from 1990-01-01 up to the
// given today. Leap days count only in leap years, and signs, slashes, short parts or trailing
// text are refused.
TEST(IsMarketDate, OnlyRealDaysFrom1990UpToToday) {
  const struct {
    const char* name;
    const char* date;
    bool accepted;
  } cases[] = {
      {"today", "2026-12-11", true},
      {"tomorrow", "2026-12-12", false},
      {"the junk a bad reply sent", "9999-99-99", false},
      {"a leap day", "2024-02-29", true},
      {"no leap day that year", "2026-02-29", false},
      {"month 13", "2026-13-01", false},
      {"month 0", "2026-00-10", false},
      {"day 0", "2026-12-00", false},
      {"day 32", "2026-01-32", false},
      {"the first day kept", "1990-01-01", true},
      {"before the exchanges", "1989-12-31", false},
      {"short", "2026-12-1", false},
      {"slashes", "2026/12/11", false},
      {"a sign for a digit", "+026-12-11", false},
      {"a time after it", "2026-12-11 00:00", false},
      {"empty", "", false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // Today is passed in, so the outcome does not depend on the machine's clock.
    EXPECT_EQ(IsMarketDate(row.date, "2026-12-11"), row.accepted);
  }
}

// China dates turn at 16:00 UTC. Before the epoch the day must be floored: -8h-1 is 23:59:59 on
// 1969-12-31 in China, which a division truncated toward zero would put on 1970-01-01.
TEST(ChinaDateOf, TurnsAtSixteenHundredUtc) {
  const struct {
    const char* name;
    long long unix;
    const char* date;
  } cases[] = {
      {"the epoch", 0, "1970-01-01"},
      {"UTC 15:59:59 is China 23:59:59", kFridayUtcMidnight + 16 * kHour - 1, "2026-12-11"},
      {"UTC 16:00 is the next China day", kFridayUtcMidnight + 16 * kHour, "2026-12-12"},
      {"before the epoch in UTC, still 1970 in China", -1, "1970-01-01"},
      {"before the epoch in China too", -8 * kHour - 1, "1969-12-31"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ChinaDateOf(row.unix), row.date);
  }
}

// A moment is accepted from 1990-01-01 00:00 China time through the last second of `now`'s China
// day. Later that day is fine, but tomorrow, 2099, zero and ±2^62 are all refused.
TEST(IsMarketTime, From1990UpToTheEndOfTodayInChina) {
  const long long now = kFridayUtcMidnight + 2 * kHour;  // Friday 10:00 China time
  // 631152000 is 1990-01-01 00:00 UTC, and eight hours earlier is that midnight in China.
  const long long china1990 = 631152000 - 8 * kHour;     // 1990-01-01 00:00 China time
  const struct {
    const char* name;
    long long unix;
    bool accepted;
  } cases[] = {
      {"now", now, true},
      {"the last second of today", kFridayUtcMidnight + 16 * kHour - 1, true},
      {"tomorrow", kFridayUtcMidnight + 16 * kHour, false},
      {"a stamp in 2099", 4100000000LL, false},
      {"the first second of 1990", china1990, true},
      {"the second before", china1990 - 1, false},
      {"zero", 0, false},
      {"far past any bound", 1LL << 62, false},
      {"far before", -(1LL << 62), false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(IsMarketTime(row.unix, now), row.accepted);
  }
}

// The result is the latest Monday–Friday date strictly before the time's own day. Friday gives
// Thursday, Saturday, Sunday and Monday at 00:00 all give Friday, and New Year's Day 2027 gives
// 2026-12-31.
TEST(WeekdayBefore, SkipsTheWeekend) {
  const struct {
    ChinaTime time;
    const char* expected;
  } cases[] = {
      {At(11, 10, 0), "2026-12-10"},         {At(12, 10, 0), "2026-12-11"},
      {At(13, 23, 59), "2026-12-11"},        {At(14, 0, 0), "2026-12-11"},
      {{2027, 1, 1, 9, 0, 0}, "2026-12-31"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.expected);
    EXPECT_EQ(WeekdayBefore(row.time), row.expected);
  }
}

// ±2^62 and the largest long long must still land before 1970 or after 2026.
TEST(ChinaTimeAt, MomentsFarOutsideAnyBoundStayOrdered) {
  // A corrupt stored number must neither overflow nor wrap round to a plausible day.
  EXPECT_LT(ChinaTimeAt(-(1LL << 62)).year, 1970);
  EXPECT_GT(ChinaTimeAt(1LL << 62).year, 2026);
  EXPECT_GT(ChinaTimeAt(9223372036854775807LL).year, 2026);
}

}  // namespace
}  // namespace zembrin
