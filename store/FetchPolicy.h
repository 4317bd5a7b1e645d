// SPDX-License-Identifier: GPL-3.0-or-later
// When the history services need asking, and which fetched days are final. Whether the market
// trades today and now is market/Session.h's one rule; here it decides what the store lacks.
#pragma once

#include <optional>
#include <string_view>

#include "market/ChinaTime.h"
#include "market/Session.h"
#include "text/Text.h"

namespace zembrin::store {

// A fetched day's row is final when its date is before today, or is today from 16:00:00 on: until
// then the services send provisional figures, though the session closed at 15:00.
bool DayIsClosed(std::string_view date, const ChinaTime& now);

// Whether a history query must ask the service, given the newest stored closed day of the code,
// when its history was last fetched and what that fetch said about today (`seen`: the newest
// stored day and the fetch's moment). It must when nothing is stored; while the market is open;
// in the lunch break unless the last fetch came after the morning closed; and when a day can
// have closed that the store lacks, unless the last fetch came at 16:00 of that day or later (the
// service then had the day to give, so it was a holiday). A day the data shows as no trading day
// has no session to fetch.
bool HistoryNeedsFetch(const std::optional<Text>& newestClosedDay,
                       const std::optional<ChinaTime>& lastFetch, const ChinaTime& now,
                       const std::optional<DayEvidence>& seen = std::nullopt);

// Whether the A-share listing must be asked for again: when none is stored, or the stored one
// was fetched before the China date of the latest weekday up to `now` (today on a weekday), so
// that it is read at most once a trading day and not again over a weekend.
bool SecurityListNeedsFetch(const std::optional<long long>& fetchedAt, long long now);

}  // namespace zembrin::store
