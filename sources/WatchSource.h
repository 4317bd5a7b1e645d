// SPDX-License-Identifier: GPL-3.0-or-later
// The watchlist's refresh from each source, and the market hours it follows. The live source
// asks the batch service a hundred codes a request through the process's one LiveFetcher; the
// classic source asks quote station 1 one code after another and has no flow to give.
#pragma once

#include <qcoro/qcorotask.h>

#include <stop_token>
#include <vector>

#include "live/Records.h"
#include "pages/WatchList.h"
#include "store/FetchPolicy.h"

namespace zembrin {

class LiveFetcher;
class MarketSource;
class WindowStore;

// Weekday, 09:30:00-11:30:00 or 13:00:00-15:00:00 China time, the ends included so that the
// closing minute's figures are read.
bool WatchSessionOpen(const store::ChinaTime& now);
// From 15:00:00 on a weekday: the day's figures are what the store keeps of it.
bool WatchDayEnded(const store::ChinaTime& now);

// The day's flow row a quote gives, dated by its time; nullopt without a time.
std::optional<live::FlowDay> FlowDayOf(const WatchQuote& quote);

// Each batch of `codes` once, in order; with a store, after the session the day of every quote
// is posted to it. A batch that got no answer marks the whole refresh failed; the others count.
QCoro::Task<WatchBatch> FetchLiveWatch(LiveFetcher& fetcher, WindowStore* store,
                                       std::vector<Text> codes, std::stop_token stop);

// Station 1's quote of each code, one request at a time; a code it gives no quote of is left
// out, and the refresh failed when it quoted none.
QCoro::Task<WatchBatch> FetchStationWatch(MarketSource& source, std::vector<Text> codes,
                                          std::stop_token stop);

}  // namespace zembrin
