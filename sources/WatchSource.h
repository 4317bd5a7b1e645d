// SPDX-License-Identifier: GPL-3.0-or-later
// The watchlist's refresh from each source, and what its quotes say about the trading day. The
// live source asks the batch service a hundred codes a request through the process's one
// LiveFetcher; the classic source asks quote station 1 one code after another, gives up on a
// silent station, and has no flow to give.
#pragma once

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

#include "live/Records.h"
#include "market/Session.h"
#include "pages/QuoteAnswer.h"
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

// A classic refresh ends after this many codes in a row got no answer at all: against a station
// that drops packets each request waits out its whole deadline, and 500 codes would hold the
// refresh for hours. The codes not asked keep their last figures, marked stale.
inline constexpr int kStationFailuresInARow = 3;

// One code's answer from a quote station: `answered` is false when no page came (a dead, silent
// or throttled station), true for a page, with a quote in it or without (a code it does not
// know).
struct StationWatchAnswer {
  bool answered = false;
  std::optional<StationQuote> quote;
};
using StationWatchAsk =
    std::function<QCoro::Task<StationWatchAnswer>(Text code, std::stop_token stop)>;

// Each code asked in turn; a code without a quote is left out. The refresh failed when a request
// got no answer, and it ends after kStationFailuresInARow of them in a row or when `stop` is
// requested.
QCoro::Task<WatchBatch> FetchStationWatch(StationWatchAsk ask, std::vector<Text> codes,
                                          std::stop_token stop);

}  // namespace zembrin
