// SPDX-License-Identifier: GPL-3.0-or-later
// A year of one code's daily flow as the live service sends it: the given number of weekdays
// ending 2026-12-14, oldest first, every figure present. `seed` varies the figures between
// codes, so that stored pages do not compress into one another.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "live/Records.h"

namespace zembrin::bench {

inline live::FlowHistory YearOfDays(int days, int seed = 0) {
  live::FlowHistory history{"\xC6\xD6\xB7\xA2\xD2\xF8\xD0\xD0", {}};
  std::chrono::sys_days day = std::chrono::year_month_day{
      std::chrono::year{2026}, std::chrono::December, std::chrono::day{14}};
  for (int i = 0; static_cast<int>(history.days.size()) < days; ++i, day -= std::chrono::days{1}) {
    if (const std::chrono::weekday w{day}; w == std::chrono::Saturday || w == std::chrono::Sunday) {
      continue;
    }
    const std::chrono::year_month_day ymd{day};
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    const double v = (seed * 7919 + i * 104729) % 100000000 - 50000000.0 + 0.5;
    history.days.push_back({date, v, -v * 0.8, -v * 0.2, v * 0.3, v * 0.7, -9.72, 7.99, 1.73, -2.23,
                            -7.49, 8.41 + i * 0.01, -0.94});
  }
  std::reverse(history.days.begin(), history.days.end());
  return history;
}

}  // namespace zembrin::bench
