// SPDX-License-Identifier: GPL-3.0-or-later
// The requests each live page makes to the live services, through the process's one
// LiveFetcher, and the page values made of their replies. A caller hands in the code and its
// ticket's stop token (requested once a newer query of its kind starts); from then on the
// remaining requests are not sent, and the caller is expected to drop what comes back.
#pragma once

#include <optional>
#include <stop_token>
#include <vector>

#include "pages/FlowPage.h"
#include "sources/LiveFetch.h"
#include "sources/LiveTables.h"

namespace zembrin {

// The real-time flow grid (the history goes through the store: sources/StoredLive.h). A fetch
// that failed gives a table without rows that is not "no data" (the link-failed message); a
// reply without data or without rows gives "no data".
QCoro::Task<FlowTable> FetchLiveRealTimeFlow(LiveFetcher& fetcher, Text code,
                                             std::stop_token stop = {});

// The quote strip from quote station 1 or 2; nullopt when the station gives no quote.
QCoro::Task<std::optional<StationQuote>> FetchLiveStationQuote(LiveFetcher& fetcher, int station,
                                                               Text code,
                                                               std::stop_token stop = {});

// The newest complete holder-class report and the complete one before it (empty when there is
// none). A newer report still being filled in is named in `incomplete` and not read: its figures
// are a part of the holders. Nullopt when the report dates or the newest report could not be
// read.
struct LiveHolderReports {
  Text reportDate;
  std::vector<live::HolderClassRow> current, previous;
  Text incomplete;
};
QCoro::Task<std::optional<LiveHolderReports>> FetchLiveHolderReports(LiveFetcher& fetcher,
                                                                     Text code,
                                                                     std::stop_token stop);

}  // namespace zembrin
