// SPDX-License-Identifier: GPL-3.0-or-later
// The public services that live mode reads, spoken from the same market model as the classic
// sites: JSON (UTF-8) for the flow, sector and report services, GBK text for the two quote
// services. Paths and field names are the services' own; sim/README.md lists them.
#pragma once

#include <optional>

#include "sim/Calendar.h"
#include "sim/Pages.h"
#include "sim/Router.h"

namespace zembrin::sim {

// The live site a path belongs to; nullopt for any other path. A push or history service asked
// at a mirror host's name is the site kLiveMirror.
std::optional<Site> LiveSiteOf(const SimRequest& request);

// The names the simulator answers as the mirror of the push and history hosts: the real
// mirror's, and `localhost`, so that a test reaches the mirror at localhost:PORT while the other
// services are at 127.0.0.1:PORT.
bool IsMirrorHost(std::string_view host);
inline constexpr std::string_view kMirrorHostName = "push2delay.eastmoney.com";

// The answer of a live site; `variant` is kNormal, kNoData, kSingleRow, kIncomplete, kDashes,
// or for the push and history services (and their mirror) kRefused or kNoRows.
SimAnswer LiveAnswer(const SimRequest& request, Site site, const MarketMoment& moment,
                     Variant variant, const Levers& levers = {});

// `answer` of `site` with "-" in every figure's place (the `dashes` fault).
SimAnswer WithDashes(SimAnswer answer, Site site);

// The pages behind LiveAnswer, one per service.
SimAnswer LiveDayFlowAnswer(const SimRequest& request, const MarketMoment& moment, Variant variant);
SimAnswer LiveMinuteFlowAnswer(const SimRequest& request, const MarketMoment& moment,
                               Variant variant);
SimAnswer LiveSectorAnswer(const SimRequest& request, const MarketMoment& moment, Variant variant);
// The same path with a stock filter and a flow sort (f62, f267, f164, f174), or a board filter
// b:BKxxxx, is the stock ranking.
bool IsStockRankingRequest(const SimRequest& request);
SimAnswer LiveRankingAnswer(const SimRequest& request, const MarketMoment& moment, Variant variant);
// Daily candles and the session day's minutes of the price services.
SimAnswer LiveCandlesAnswer(const SimRequest& request, const MarketMoment& moment, Variant variant);
SimAnswer LiveTrendsAnswer(const SimRequest& request, const MarketMoment& moment, Variant variant);
// The same path with a stock-board filter (fs without m:90) is the A-share listing.
bool IsListingRequest(const SimRequest& request);
SimAnswer LiveListingAnswer(const SimRequest& request, Variant variant);
// The batch list service: quote and flow of each secid of `secids`, a moved stock's as its
// lever says.
SimAnswer LiveWatchAnswer(const SimRequest& request, const MarketMoment& moment, Variant variant,
                          const Levers& levers = {});
SimAnswer LiveReportAnswer(const SimRequest& request, const MarketMoment& moment, Variant variant);
SimAnswer LiveF10Answer(const SimRequest& request, const MarketMoment& moment, Variant variant);
SimAnswer LiveQuote1Answer(const SimRequest& request, const MarketMoment& moment, Variant variant);
SimAnswer LiveQuote2Answer(const SimRequest& request, const MarketMoment& moment, Variant variant);

inline constexpr int kLiveFlowDays = 120;       // rows of the daily flow service
inline constexpr int kLiveCandleDays = 500;     // the newest candles the price service keeps
inline constexpr int kLiveHolderYears = 3;      // how far back the holder counts reach
inline constexpr int kLiveOrgReportDates = 12;  // quarters of holder classes

inline constexpr std::string_view kJsonType = "application/json; charset=utf-8";
inline constexpr std::string_view kScriptType = "application/x-javascript; charset=GBK";

}  // namespace zembrin::sim
