// SPDX-License-Identifier: GPL-3.0-or-later
// The shape of a date as the services and the store write it. Which dates the program believes
// (from 1990 up to today in China) is the market's business: market/ChinaTime.h.
#pragma once

#include <string_view>

namespace zembrin {

// "2026-12-11" that names a day of the calendar ("2026-02-29" does not).
bool IsCalendarDate(std::string_view date);

}  // namespace zembrin
