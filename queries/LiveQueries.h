// SPDX-License-Identifier: GPL-3.0-or-later
// The live source of each page: the requests a query makes to the live services, through the
// process's one LiveFetcher, and what the page shows from their replies. A query hands in the
// code and a `superseded` test (a newer query of its kind started); once that says yes the
// remaining requests are not sent, and the query is expected to drop what comes back.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string_view>

#include "queries/FlowPage.h"
#include "queries/LiveFetch.h"
#include "queries/LiveViews.h"

namespace zembrin {

using Superseded = std::function<bool()>;

// The flow grid. A fetch that failed gives a table without rows that is not "no data" (the
// link-failed message); a reply without data or without rows gives "no data".
LiveFlowTable FetchLiveFlow(LiveFetcher& fetcher, std::string_view code, FlowMode mode, int days,
                            const Superseded& superseded = {});

// The quote strip: station 1, then station 2 when station 1 gives no quote. Nullopt when neither
// does.
struct LiveStationQuote {
  int station = 1;
  LiveQuoteTexts texts;
};
std::optional<LiveStationQuote> FetchLiveQuote(LiveFetcher& fetcher, std::string_view code,
                                               const Superseded& superseded = {});

LiveSectorTable FetchLiveSectors(LiveFetcher& fetcher, const Superseded& superseded = {});

// The holder bars of the newest holder-class report against the one before it. Nullopt when the
// report dates or the newest report could not be read.
// The newest holder-class report and the one before it (empty when there is none).
struct LiveHolderReports {
  Text reportDate;
  std::vector<live::HolderClassRow> current, previous;
};
std::optional<LiveHolderReports> FetchLiveHolderReports(LiveFetcher& fetcher, std::string_view code,
                                                        const Superseded& superseded);

std::optional<LiveHolderView> FetchLiveHolders(LiveFetcher& fetcher, std::string_view code,
                                               const Superseded& superseded = {});

std::optional<LiveRetailTrend> FetchLiveRetailTrend(LiveFetcher& fetcher, std::string_view code,
                                                    const Superseded& superseded = {});

// The clinic grid from the stock scores: a row label and the two newest trading days' figures.
inline constexpr int kLiveClinicRows = 7;
using LiveClinicView = std::array<std::array<Text, 3>, kLiveClinicRows>;
// Row 0 is the main cost, whose two figures the net-flow chart shows as its cost lines. Nullopt
// when the reply has no trading day.
std::optional<LiveClinicView> LiveClinicViewOf(const std::vector<live::StockScore>& scores);
std::optional<LiveClinicView> FetchLiveClinic(LiveFetcher& fetcher, std::string_view code,
                                              const Superseded& superseded = {});

}  // namespace zembrin
