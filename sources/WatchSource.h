// SPDX-License-Identifier: GPL-3.0-or-later
// The watchlist's refresh from each source, and what its quotes say about the trading day. The live
// source asks the batch service a hundred codes a request through the process's one LiveFetcher;
// the classic source asks quote station 1 one code after another and has no flow to give.
#pragma once

#include <qcoro/qcorotask.h>

#include <stop_token>
#include <vector>

#include "live/Records.h"
#include "market/Session.h"
#include "pages/WatchList.h"

namespace zembrin {

class LiveFetcher;
class MarketSource;
class WindowStore;

// What a refresh's quotes say about today (market/Session.h): the newest quote time of `quotes`
// against `readAt`.
DayEvidence WatchEvidence(const std::vector<WatchQuote>& quotes, long long readAt);

// The day's flow row a quote gives, dated by its time; nullopt without a time.
std::optional<live::FlowDay> FlowDayOf(const WatchQuote& quote);

// Each batch of `codes` once, in order; with a store, once the day's session has ended (by the
// quotes' own dates) the day of every quote is posted to it. A batch that got no answer marks the
// whole refresh failed; the others count.
QCoro::Task<WatchBatch> FetchLiveWatch(LiveFetcher& fetcher, WindowStore* store,
                                       std::vector<Text> codes, std::stop_token stop);

// Station 1's quote of each code, one request at a time; a code it gives no quote of is left
// out, and the refresh failed when it quoted none.
QCoro::Task<WatchBatch> FetchStationWatch(MarketSource& source, std::vector<Text> codes,
                                          std::stop_token stop);

}  // namespace zembrin
