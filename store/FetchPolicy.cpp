// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/FetchPolicy.h"

#include <chrono>
#include <cstdio>

namespace zembrin::store {
namespace {

constexpr long long kChinaOffsetSeconds = 8 * 3600;
constexpr int kSessionStart = 9 * 3600 + 15 * 60;
constexpr int kSessionEnd = 15 * 3600;
// The services publish a day's final row some minutes after the close; a fetch an hour later
// that still lacks the day means there was no session.
constexpr int kPublishedBy = 16 * 3600;

std::chrono::sys_days DaysOf(const ChinaTime& time) {
  return std::chrono::year_month_day{std::chrono::year{time.year},
                                     std::chrono::month{static_cast<unsigned>(time.month)},
                                     std::chrono::day{static_cast<unsigned>(time.day)}};
}

int SecondOfDay(const ChinaTime& time) {
  return time.hour * 3600 + time.minute * 60 + time.second;
}

bool WeekdayOf(std::chrono::sys_days days) {
  const std::chrono::weekday weekday{days};
  return weekday != std::chrono::Saturday && weekday != std::chrono::Sunday;
}

Text DateOf(std::chrono::sys_days days) {
  const std::chrono::year_month_day date{days};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

}  // namespace

ChinaTime ChinaTimeAt(long long unixSeconds) {
  using namespace std::chrono;
  const sys_seconds instant{seconds{unixSeconds + kChinaOffsetSeconds}};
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

bool SessionOpen(const ChinaTime& now) {
  const int second = SecondOfDay(now);
  return IsWeekday(now) && second >= kSessionStart && second <= kSessionEnd;
}

Text LatestClosedDay(const ChinaTime& now) {
  std::chrono::sys_days day = DaysOf(now);
  if (WeekdayOf(day) && SecondOfDay(now) > kSessionEnd) return DateOf(day);
  do {
    day -= std::chrono::days{1};
  } while (!WeekdayOf(day));
  return DateOf(day);
}

bool DayIsClosed(std::string_view date, const ChinaTime& now) {
  const Text today = DateText(now);
  if (date < std::string_view(today)) return true;
  return date == today && SecondOfDay(now) >= kPublishedBy;
}

bool HistoryNeedsFetch(const std::optional<Text>& newestClosedDay,
                       const std::optional<ChinaTime>& lastFetch, const ChinaTime& now) {
  if (!newestClosedDay || SessionOpen(now)) return true;
  const Text latest = LatestClosedDay(now);
  if (*newestClosedDay >= latest) return false;
  if (lastFetch) {
    const Text fetchedDay = DateText(*lastFetch);
    if (fetchedDay > latest || (fetchedDay == latest && SecondOfDay(*lastFetch) >= kPublishedBy)) {
      return false;
    }
  }
  return true;
}

}  // namespace zembrin::store

namespace zembrin::store {

bool SecurityListNeedsFetch(const std::optional<long long>& fetchedAt, long long now) {
  if (!fetchedAt) return true;
  std::chrono::sys_days day = DaysOf(ChinaTimeAt(now));
  while (!WeekdayOf(day)) day -= std::chrono::days{1};
  return DateText(ChinaTimeAt(*fetchedAt)) < DateOf(day);
}

}  // namespace zembrin::store
