// SPDX-License-Identifier: GPL-3.0-or-later
// Which dates and time stamps from a reply the program believes: a real calendar day from
// 1990-01-01 (the exchanges opened that December) up to today in China (UTC+8 all year). One
// bad row must not become the newest stored day or a time in 2099.
#pragma once

#include <string_view>

#include "text/Text.h"

namespace zembrin {

inline constexpr std::string_view kFirstMarketDate = "1990-01-01";

// "2026-12-11" that names a day of the calendar ("2026-02-29" does not).
bool IsCalendarDate(std::string_view date);

// A calendar date from kFirstMarketDate to `today` ("2026-12-11"), both included.
bool IsMarketDate(std::string_view date, std::string_view today);

// The China date of a moment, "2026-12-11".
Text ChinaDateOf(long long unixSeconds);

// The system clock in whole unix seconds.
long long SystemSeconds();

// A moment from 1990-01-01 00:00 to the end of `now`'s day, both China time.
bool IsMarketTime(long long unixSeconds, long long now);

}  // namespace zembrin
