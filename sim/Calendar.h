// SPDX-License-Identifier: GPL-3.0-or-later
// Calendar of the simulated exchanges: civil dates as day numbers, trading days (weekdays) and
// the clock of one trading session in Beijing time.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zembrin::sim {

using DayNumber = int;  // days since 1970-01-01

struct CivilDate {
  int year = 1970;
  int month = 1;
  int day = 1;
};

DayNumber ToDayNumber(const CivilDate& date);
CivilDate ToCivil(DayNumber day);
int Weekday(DayNumber day);  // 0 Sunday .. 6 Saturday
bool IsTradingDay(DayNumber day);
DayNumber PreviousTradingDay(DayNumber day);  // the trading day strictly before
std::string FormatDate(DayNumber day);        // "YYYY-MM-DD"

std::optional<DayNumber> ParseDate(std::string_view text);  // "YYYY-MM-DD"
std::optional<int> ParseClock(std::string_view text);       // "HH:MM" -> minutes after midnight

// `count` trading days ending with `last` (which must be one), newest first.
std::vector<DayNumber> TradingDaysBack(DayNumber last, int count);

// The continuous session: 09:30-11:30 and 13:00-15:00, 240 trading minutes.
inline constexpr int kSessionMinutes = 240;
inline constexpr int kMorningMinutes = 120;
inline constexpr int kOpenClock = 9 * 60 + 30;
inline constexpr int kAfternoonClock = 13 * 60;
inline constexpr int kCloseClock = 15 * 60;

// Trading minutes elapsed at a clock time (0 before the open, 240 after the close).
int SessionMinuteAt(int clockMinutes);
// The clock time of a trading minute ("11:30" for 120; the afternoon starts after 13:00).
int ClockAtSessionMinute(int sessionMinute);
std::string FormatClock(int clockMinutes);  // "HH:MM"

// What the sites regard as "now": the session that pages describe and how far it has run.
struct MarketMoment {
  DayNumber sessionDay = 0;             // today once trading has started, else the last trading day
  int sessionMinute = kSessionMinutes;  // trading minutes run on that day
};

MarketMoment MomentAt(DayNumber today, int clockMinutes);

// Today's date and clock in Beijing (UTC+8, no daylight saving).
DayNumber BeijingToday();
int BeijingClock();

}  // namespace zembrin::sim
