// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "text/Dates.h"

namespace zembrin {
namespace {

// Unix seconds of 2026-12-11 00:00 UTC, a Friday.
constexpr long long kFridayUtcMidnight = 1796947200;
constexpr long long kHour = 3600;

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
    EXPECT_EQ(IsMarketDate(row.date, "2026-12-11"), row.accepted);
  }
}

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

TEST(IsMarketTime, From1990UpToTheEndOfTodayInChina) {
  const long long now = kFridayUtcMidnight + 2 * kHour;  // Friday 10:00 China time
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

}  // namespace
}  // namespace zembrin
