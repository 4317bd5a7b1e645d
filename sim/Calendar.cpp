// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/Calendar.h"

#include <chrono>
#include <cstdio>

namespace zembrin::sim {

namespace {

// Added to the UTC seconds, so the day and minute divisions below give Beijing's date and clock.
constexpr int kBeijingOffsetSeconds = 8 * 3600;

// Returns nullopt if the range runs past the end of the text or holds anything other than a digit;
// signs are not accepted.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t count) {
  if (at + count > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// Applies the Gregorian leap rule. The month must be 1..12; ParseDate checks this before calling.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

std::int64_t SecondsNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
             .count() +
         kBeijingOffsetSeconds;
}

}  // namespace

// Howard Hinnant's days_from_civil / civil_from_days.
DayNumber ToDayNumber(const CivilDate& date) {
  // The year is counted from March, so mp 0 is March and February ends the year, which keeps the
  // leap day last.
  const int y = date.year - (date.month <= 2 ? 1 : 0);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int mp = (date.month + 9) % 12;
  const int doy = (153 * mp + 2) / 5 + date.day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

CivilDate ToCivil(DayNumber day) {
  const int z = day + 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = z - era * 146097;
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  CivilDate date;
  date.day = doy - (153 * mp + 2) / 5 + 1;
  date.month = mp < 10 ? mp + 3 : mp - 9;
  date.year = yoe + era * 400 + (date.month <= 2 ? 1 : 0);
  return date;
}

// Day 0 (1970-01-01) was a Thursday, hence the +4. Adding 7 keeps negative days in range: day -1
// gives (−1+7+4)%7 = 3, Wednesday.
int Weekday(DayNumber day) {
  return ((day % 7) + 7 + 4) % 7;
}

// Only weekends are excluded; no holiday is considered.
bool IsTradingDay(DayNumber day) {
  const int weekday = Weekday(day);
  return weekday != 0 && weekday != 6;
}

// Always steps back at least once, so a Monday gives the Friday before it.
DayNumber PreviousTradingDay(DayNumber day) {
  do {
    --day;
  } while (!IsTradingDay(day));
  return day;
}

std::string FormatDate(DayNumber day) {
  const CivilDate date = ToCivil(day);
  char buffer[16];
  // year % 10000 keeps the year to four digits within the buffer.
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", date.year % 10000, date.month, date.day);
  return buffer;
}

// Both the shape and the calendar are checked: "1899-12-31" and "2023-02-29" both give nullopt.
std::optional<DayNumber> ParseDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto year = Digits(text, 0, 4);
  const auto month = Digits(text, 5, 2);
  const auto day = Digits(text, 8, 2);
  if (!year || !month || !day || *year < 1900 || *month < 1 || *month > 12 || *day < 1 ||
      *day > DaysInMonth(*year, *month)) {
    return std::nullopt;
  }
  return ToDayNumber({*year, *month, *day});
}

// "09:30" gives 570; "24:00" and "9:30" give nullopt.
std::optional<int> ParseClock(std::string_view text) {
  if (text.size() != 5 || text[2] != ':') return std::nullopt;
  const auto hour = Digits(text, 0, 2);
  const auto minute = Digits(text, 3, 2);
  if (!hour || !minute || *hour > 23 || *minute > 59) return std::nullopt;
  return *hour * 60 + *minute;
}

// The list starts with last itself, and last is not checked; each further entry is the trading day
// before the previous one.
std::vector<DayNumber> TradingDaysBack(DayNumber last, int count) {
  std::vector<DayNumber> days;
  if (count <= 0) return days;
  days.reserve(static_cast<std::size_t>(count));
  days.push_back(last);
  while (static_cast<int>(days.size()) < count) days.push_back(PreviousTradingDay(days.back()));
  return days;
}

// The lunch break is pinned at 120. For example, 10:00 (600) gives 30, 12:00 gives 120 and 13:30
// (810) gives 150.
int SessionMinuteAt(int clockMinutes) {
  if (clockMinutes <= kOpenClock) return 0;
  if (clockMinutes <= kOpenClock + kMorningMinutes) return clockMinutes - kOpenClock;
  if (clockMinutes <= kAfternoonClock) return kMorningMinutes;
  if (clockMinutes <= kCloseClock) return kMorningMinutes + clockMinutes - kAfternoonClock;
  return kSessionMinutes;
}

// 120 gives 690 (11:30), and 121 gives 781 (13:01).
int ClockAtSessionMinute(int sessionMinute) {
  if (sessionMinute <= kMorningMinutes) return kOpenClock + sessionMinute;
  return kAfternoonClock + sessionMinute - kMorningMinutes;
}

std::string FormatClock(int clockMinutes) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d", (clockMinutes / 60) % 100, clockMinutes % 60);
  return buffer;
}

// Before the open, or on a weekend, this falls back to the previous trading day with a full
// session: a Saturday gives the Friday at minute 240.
MarketMoment MomentAt(DayNumber today, int clockMinutes) {
  if (IsTradingDay(today) && clockMinutes >= kOpenClock) {
    return {today, SessionMinuteAt(clockMinutes)};
  }
  return {PreviousTradingDay(today), kSessionMinutes};
}

// Floor division, so a moment before the epoch still lands on the day before rather than rounding
// toward zero.
DayNumber BeijingToday() {
  const std::int64_t seconds = SecondsNow();
  return static_cast<DayNumber>(seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400);
}

int BeijingClock() {
  const std::int64_t seconds = SecondsNow();
  // The remainder is made non-negative before dividing into minutes after midnight.
  return static_cast<int>(((seconds % 86400) + 86400) % 86400 / 60);
}

}  // namespace zembrin::sim
