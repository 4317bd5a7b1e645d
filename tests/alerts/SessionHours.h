// SPDX-License-Identifier: GPL-3.0-or-later
// The trading hours the tests check rules in: weekdays 09:30-11:30 and 13:00-15:00 China time.
#pragma once

namespace zembrin::alerts::testing {

// Friday 2026-12-11 in China time, the simulator's fixture day.
inline long long Friday(int hour, int minute, int second = 0) {
  return 1796918400LL + hour * 3600LL + minute * 60LL + second;
}

inline bool TradesAt(long long unixSeconds) {
  const long long china = unixSeconds + 8 * 3600;
  const long long weekday = (china / 86400 + 3) % 7;  // 1970-01-01 was a Thursday: 0 is Monday
  const long long minute = china % 86400 / 60;
  if (weekday >= 5) return false;
  return (minute >= 9 * 60 + 30 && minute <= 11 * 60 + 30) ||
         (minute >= 13 * 60 && minute <= 15 * 60);
}

}  // namespace zembrin::alerts::testing
