// SPDX-License-Identifier: GPL-3.0-or-later
// The program's one clock: moments are unix seconds, and the market's day and hour are China's
// (UTC+8 all year, no daylight saving). Also which dates and time stamps from a reply the program
// believes: a real calendar day from 1990-01-01 (the exchanges opened that December) up to today
// in China, so that one bad row does not become the newest stored day or a time in 2099.
#pragma once

#include <string_view>

#include "text/Dates.h"
#include "text/Text.h"

namespace zembrin {

struct ChinaTime {
  int year = 1970, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  bool operator==(const ChinaTime&) const = default;
};

ChinaTime ChinaTimeAt(long long unixSeconds);
long long UnixNow();                       // the system clock, whole seconds
Text DateText(const ChinaTime& time);      // "2026-12-11"
Text DateTimeText(const ChinaTime& time);  // "2026-12-11 15:03:09"
bool IsWeekday(const ChinaTime& time);
int SecondOfDay(const ChinaTime& time);  // 0 at midnight, 86399 at 23:59:59

// The China date of a moment, "2026-12-11".
Text ChinaDateOf(long long unixSeconds);

// The weekday before `time`'s day, "2026-12-11" for a Saturday, Sunday or Monday 2026-12-12..14.
Text WeekdayBefore(const ChinaTime& time);

inline constexpr std::string_view kFirstMarketDate = "1990-01-01";

// A calendar date from kFirstMarketDate to `today` ("2026-12-11"), both included.
bool IsMarketDate(std::string_view date, std::string_view today);

// A moment from 1990-01-01 00:00 to the end of `now`'s day, both China time.
bool IsMarketTime(long long unixSeconds, long long now);

}  // namespace zembrin
