// SPDX-License-Identifier: GPL-3.0-or-later
// When the history services need asking, and which fetched days are final. China's exchanges
// keep UTC+8 all year and trade on weekdays 09:15-15:00; holidays are not known here, so the
// rules may fetch once too often on a holiday, never too rarely.
#pragma once

#include <optional>
#include <string_view>

#include "text/Text.h"

namespace zembrin::store {

struct ChinaTime {
  int year = 1970, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  bool operator==(const ChinaTime&) const = default;
};

ChinaTime ChinaTimeAt(long long unixSeconds);
long long UnixNow();                       // the system clock, whole seconds
Text DateText(const ChinaTime& time);      // "2026-12-11"
Text DateTimeText(const ChinaTime& time);  // "2026-12-11 15:03:09"
bool IsWeekday(const ChinaTime& time);

// Weekday, 09:15:00 to 15:00:00 inclusive.
bool SessionOpen(const ChinaTime& now);

// The newest day whose session can have ended by `now`: today on a weekday after 15:00:00,
// otherwise the weekday before today.
Text LatestClosedDay(const ChinaTime& now);

// A fetched day's row is final when its date is before today, or is today from 16:00:00 on: until
// then the services send provisional figures, though the session closed at 15:00.
bool DayIsClosed(std::string_view date, const ChinaTime& now);

// Whether a history query must ask the service, given the newest stored closed day of the code
// and when its history was last fetched. It must when nothing is stored, while today's session
// is open, and when a day can have closed that the store lacks, unless the last fetch came at
// 16:00 of that day or later (the service then had the day to give, so it was a holiday).
bool HistoryNeedsFetch(const std::optional<Text>& newestClosedDay,
                       const std::optional<ChinaTime>& lastFetch, const ChinaTime& now);

// Whether the A-share listing must be asked for again: when none is stored, or the stored one
// was fetched before the China date of the latest weekday up to `now` (today on a weekday), so
// that it is read at most once a trading day and not again over a weekend.
bool SecurityListNeedsFetch(const std::optional<long long>& fetchedAt, long long now);

}  // namespace zembrin::store
