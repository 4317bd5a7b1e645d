// SPDX-License-Identifier: GPL-3.0-or-later
#include "market/ChinaTime.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace zembrin {
namespace {

// Adding this to a unix moment before splitting it into days puts each day boundary at China
// midnight.
constexpr long long kChinaOffsetSeconds = 8 * 3600;
// Far outside any moment the program meets (about 17 000 years), and the sums below cannot
// overflow: a stored or sent number past it is brought back to it.
constexpr long long kFar = 1LL << 39;

// Builds the chrono day from the struct's fields as they stand, with no range check here.
std::chrono::sys_days DaysOf(const ChinaTime& time) {
  return std::chrono::year_month_day{std::chrono::year{time.year},
                                     std::chrono::month{static_cast<unsigned>(time.month)},
                                     std::chrono::day{static_cast<unsigned>(time.day)}};
}

// True for Monday to Friday.
bool WeekdayOf(std::chrono::sys_days days) {
  const std::chrono::weekday weekday{days};
  return weekday != std::chrono::Saturday && weekday != std::chrono::Sunday;
}

// Formats a day as zero-padded "YYYY-MM-DD". The 16-byte buffer holds the ten characters and the
// terminator.
Text DateOf(std::chrono::sys_days days) {
  const std::chrono::year_month_day date{days};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

// Clamps to ±kFar before adding the offset, so the sum stays in range. For example, 0 becomes
// 28800 and floors to 1970-01-01.
std::chrono::sys_days ChinaDayOf(long long unixSeconds) {
  using namespace std::chrono;
  const sys_seconds instant{seconds{std::clamp(unixSeconds, -kFar, kFar) + kChinaOffsetSeconds}};
  return floor<days>(instant);
}

}  // namespace

// Uses the same shift, then splits the rest of the day into a clock. For example, 57600 (16:00
// UTC) becomes 86400, which is 1970-01-02 00:00:00.
ChinaTime ChinaTimeAt(long long unixSeconds) {
  using namespace std::chrono;
  const sys_seconds instant{seconds{std::clamp(unixSeconds, -kFar, kFar) + kChinaOffsetSeconds}};
  const sys_days days = floor<std::chrono::days>(instant);
  const year_month_day date{days};
  const hh_mm_ss clock{instant - days};
  return {static_cast<int>(date.year()),
          static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day())),
          static_cast<int>(clock.hours().count()),
          static_cast<int>(clock.minutes().count()),
          static_cast<int>(clock.seconds().count())};
}

long long UnixNow() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

Text DateText(const ChinaTime& time) {
  return DateOf(DaysOf(time));
}

Text DateTimeText(const ChinaTime& time) {
  char text[16];
  std::snprintf(text, sizeof text, " %02d:%02d:%02d", time.hour, time.minute, time.second);
  return DateText(time) + text;
}

bool IsWeekday(const ChinaTime& time) {
  return WeekdayOf(DaysOf(time));
}

// For example, 15:03:09 gives 54000 + 180 + 9 = 54189.
int SecondOfDay(const ChinaTime& time) {
  return time.hour * 3600 + time.minute * 60 + time.second;
}

Text ChinaDateOf(long long unixSeconds) {
  return DateOf(ChinaDayOf(unixSeconds));
}

// The loop steps back at least once, so a weekday's own date is never returned. Tuesday gives
// Monday, and Saturdays and Sundays are skipped.
Text WeekdayBefore(const ChinaTime& time) {
  std::chrono::sys_days day = DaysOf(time);
  do {
    day -= std::chrono::days{1};
  } while (!WeekdayOf(day));
  return DateOf(day);
}

bool IsMarketDate(std::string_view date, std::string_view today) {
  // Same-shaped dates order as texts.
  return IsCalendarDate(date) && date >= kFirstMarketDate && date <= today;
}

bool IsMarketTime(long long unixSeconds, long long now) {
  // Moments outside ±kFar are refused before any clamping, so a far value cannot be brought back
  // into range and pass.
  if (unixSeconds < -kFar || unixSeconds > kFar || now < -kFar || now > kFar) return false;
  // Days are compared in China time, so any moment up to 23:59:59 China time on now's day passes.
  const std::chrono::sys_days first = std::chrono::year_month_day{
      std::chrono::year{1990}, std::chrono::January, std::chrono::day{1}};
  const std::chrono::sys_days day = ChinaDayOf(unixSeconds);
  return day >= first && day <= ChinaDayOf(now);
}

}  // namespace zembrin
