// SPDX-License-Identifier: GPL-3.0-or-later
// The live source of each page: the requests a query makes to the live services, through the
// process's one LiveFetcher, and what the page shows from their replies. A query hands in the
// code and its ticket's stop token (requested once a newer query of its kind starts); from then
// on the remaining requests are not sent, and the query is expected to drop what comes back.
#pragma once

#include <array>
#include <optional>
#include <stop_token>
#include <string_view>

#include "queries/FlowPage.h"
#include "queries/LiveFetch.h"
#include "queries/LiveViews.h"

namespace zembrin {

// The flow grid. A fetch that failed gives a table without rows that is not "no data" (the
// link-failed message); a reply without data or without rows gives "no data".
QCoro::Task<LiveFlowTable> FetchLiveFlow(LiveFetcher& fetcher, Text code, FlowMode mode, int days,
                                         std::stop_token stop = {});

// The quote strip: station 1, then station 2 when station 1 gives no quote. Nullopt when neither
// does.
struct LiveStationQuote {
  int station = 1;
  LiveQuoteTexts texts;
};
QCoro::Task<std::optional<LiveStationQuote>> FetchLiveQuote(LiveFetcher& fetcher, Text code,
                                                            std::stop_token stop = {});

// The newest holder-class report and the one before it (empty when there is none). Nullopt when
// the report dates or the newest report could not be read.
struct LiveHolderReports {
  Text reportDate;
  std::vector<live::HolderClassRow> current, previous;
};
QCoro::Task<std::optional<LiveHolderReports>> FetchLiveHolderReports(LiveFetcher& fetcher,
                                                                     Text code,
                                                                     std::stop_token stop);

// The clinic grid from the stock scores: a row label and the two newest trading days' figures.
inline constexpr int kLiveClinicRows = 7;
using LiveClinicView = std::array<std::array<Text, 3>, kLiveClinicRows>;
// Row 0 is the main cost, whose two figures the net-flow chart shows as its cost lines. Nullopt
// when the reply has no trading day.
std::optional<LiveClinicView> LiveClinicViewOf(const std::vector<live::StockScore>& scores);
QCoro::Task<std::optional<LiveClinicView>> FetchLiveClinic(LiveFetcher& fetcher, Text code,
                                                           std::stop_token stop = {});

}  // namespace zembrin
