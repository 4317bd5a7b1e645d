// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Dates.h"

#include <chrono>
#include <cstdio>

namespace zembrin {
namespace {

constexpr long long kChinaOffsetSeconds = 8 * 3600;
constexpr long long kDaySeconds = 24 * 3600;

int Digits(std::string_view text) {
  int value = 0;
  for (const char c : text) value = value * 10 + (c - '0');
  return value;
}

// China days since the epoch of a moment.
long long ChinaDay(long long unixSeconds) {
  const long long shifted = unixSeconds + kChinaOffsetSeconds;
  return shifted >= 0 ? shifted / kDaySeconds : (shifted - kDaySeconds + 1) / kDaySeconds;
}

long long DaysOf(int year, unsigned month, unsigned day) {
  const std::chrono::sys_days days = std::chrono::year_month_day{
      std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
  return days.time_since_epoch().count();
}

}  // namespace

bool IsCalendarDate(std::string_view date) {
  if (date.size() != 10) return false;
  for (std::size_t i = 0; i < date.size(); ++i) {
    const bool dash = i == 4 || i == 7;
    if (dash ? date[i] != '-' : (date[i] < '0' || date[i] > '9')) return false;
  }
  const std::chrono::year_month_day calendar{
      std::chrono::year{Digits(date.substr(0, 4))},
      std::chrono::month{static_cast<unsigned>(Digits(date.substr(5, 2)))},
      std::chrono::day{static_cast<unsigned>(Digits(date.substr(8, 2)))}};
  return calendar.ok();
}

bool IsMarketDate(std::string_view date, std::string_view today) {
  // Same-shaped dates order as texts.
  return IsCalendarDate(date) && date >= kFirstMarketDate && date <= today;
}

Text ChinaDateOf(long long unixSeconds) {
  const std::chrono::year_month_day date{
      std::chrono::sys_days{std::chrono::days{ChinaDay(unixSeconds)}}};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

long long SystemSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

bool IsMarketTime(long long unixSeconds, long long now) {
  // Far outside any bound, and the sums below cannot overflow.
  constexpr long long kFar = 1LL << 40;
  if (unixSeconds < -kFar || unixSeconds > kFar || now < -kFar || now > kFar) return false;
  const long long first = DaysOf(1990, 1, 1);
  const long long day = ChinaDay(unixSeconds);
  return day >= first && day <= ChinaDay(now);
}

}  // namespace zembrin
