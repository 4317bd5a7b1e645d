// SPDX-License-Identifier: GPL-3.0-or-later
// The chart page's values from the live services through the local store: the daily candles
// kept like the flow days (a year of them is one fetch, then a few rows a day), the main net
// inflow of each day from the stored flow days, and today's minutes with the day's cumulative
// main net inflow.
#pragma once

#include <functional>
#include <optional>
#include <stop_token>

#include "live/PriceHistory.h"
#include "live/Records.h"
#include "pages/KlineDays.h"
#include "pages/SourceNote.h"
#include "sources/LiveFetch.h"
#include "sources/WindowStore.h"

namespace zembrin {

// A fetch of the newest `days` candles, read.
using CandleFetch = std::function<QCoro::Task<LiveAnswer<live::CandleHistory>>(int days)>;

struct CandleAnswer {
  StoreOrigin origin = StoreOrigin::kLinkFailed;
  live::CandleHistory history;  // oldest first, at most kMostKlineDays; none: "no data"
  StoredMark mark;              // with kStored and kOffline
};

// How many of the newest candles to ask for when the store holds days up to `newestStored`
// and it is `today` (both "2026-12-11"): every weekday after it up to today, and the newest
// stored day again, whose prices tell whether a dividend has moved the forward-adjusted series.
// Nothing stored: the whole range.
int CandleDaysToAsk(const std::optional<Text>& newestStored, std::string_view today);

// The stored candles and a fetch joined. The store answers alone while no day can be missing
// (store/FetchPolicy.h). A fetched day the store holds closed with other prices means the
// adjustment moved: the whole range is asked again and replaces the stored series.
QCoro::Task<CandleAnswer> CandlesThroughStore(WindowStore* store, Text code,
                                              live::PriceAdjust adjust, CandleFetch fetch);
QCoro::Task<CandleAnswer> FetchStoredCandles(LiveFetcher& fetcher, WindowStore* store, Text code,
                                             live::PriceAdjust adjust, std::stop_token stop = {});

// The candles with the flow day of the same date: a day the flow lacks has no main net and no
// super-large net (a gap, never a zero).
KlineChart JoinCandlesWithFlow(const live::CandleHistory& candles, const live::FlowHistory& flow);

// Today's price minutes with the flow minute of the same stamp; a minute the flow lacks
// has no main net.
IntradayChart JoinMinutesWithFlow(const live::TrendDay& prices,
                                  const std::vector<live::FlowMinute>& flow);

}  // namespace zembrin
