// SPDX-License-Identifier: GPL-3.0-or-later
// The stock ranking through the local store: each ranking the service sends is kept (one per
// period, direction and scope), and when the service fails the kept one stands in, marked as
// such. A board the service does not know answers without rows: the page says so, and the kept
// ranking of that board stays as it was.
#pragma once

#include <qcoro/qcorotask.h>

#include <stop_token>

#include "live/StockRanking.h"
#include "pages/SourceNote.h"
#include "sources/LiveFetch.h"
#include "sources/StoredLive.h"
#include "sources/WindowStore.h"

namespace zembrin {

// What the ranking page asks for, as its three boxes stand.
struct RankingQuestion {
  live::RankPeriod period = live::RankPeriod::kToday;
  live::RankDirection direction = live::RankDirection::kInflow;
  live::RankScope scope;
  bool operator==(const RankingQuestion&) const = default;
};

struct RankingAnswer {
  live::StockRanking ranking;  // at most live::kMaxRankingRows, as ranked
  SourceNote note;             // kFetched, kOffline (with the stored mark) or kLinkFailed
  // The service answered a board scope without a single row: it does not know the board.
  bool unknownBoard = false;
};

QCoro::Task<RankingAnswer> RankingThroughStore(WindowStore* store, RankingQuestion question,
                                               FetchAnswer<live::StockRanking> fetch);
QCoro::Task<RankingAnswer> FetchStoredRanking(LiveFetcher& fetcher, WindowStore* store,
                                              RankingQuestion question, std::stop_token stop = {});

}  // namespace zembrin
