// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Dates.h"

#include <chrono>

namespace zembrin {
namespace {

// No character is checked here: each byte is taken as a digit, so callers must check the shape
// first, as IsCalendarDate does.
int Digits(std::string_view text) {
  int value = 0;
  for (const char c : text) value = value * 10 + (c - '0');
  return value;
}

}  // namespace

bool IsCalendarDate(std::string_view date) {
  if (date.size() != 10) return false;
  for (std::size_t i = 0; i < date.size(); ++i) {
    const bool dash = i == 4 || i == 7;
    if (dash ? date[i] != '-' : (date[i] < '0' || date[i] > '9')) return false;
  }
  // The shape check above has already made every position other than 4 and 7 a digit. ok() then
  // rejects month 13, day 00 and "2026-02-29", because 2026 is not a leap year.
  const std::chrono::year_month_day calendar{
      std::chrono::year{Digits(date.substr(0, 4))},
      std::chrono::month{static_cast<unsigned>(Digits(date.substr(5, 2)))},
      std::chrono::day{static_cast<unsigned>(Digits(date.substr(8, 2)))}};
  return calendar.ok();
}

}  // namespace zembrin
