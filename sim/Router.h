// SPDX-License-Identifier: GPL-3.0-or-later
// Which site a request is for, and the page that answers it. No sockets here: the server hands
// over the parts of a request it has parsed, so every page can be checked without a network.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "sim/Calendar.h"
#include "sim/Levers.h"
#include "sim/Pages.h"

namespace zembrin {
struct SiteSettings;
}

namespace zembrin::sim {

enum class Site {
  kHistory,   // data site A, capital-flow history
  kRealtime,  // data site A, real-time capital flow
  kBoard,     // data site A, sector board
  kQuote1,
  kQuote2,
  kClinic,   // data site B
  kHolders,  // data site C
  kBlog,     // bulletin blog, account post (and any other post or account)
  kUpdate,   // bulletin blog, update post
  kForum,
  kDownload,  // where the update post's link points
  kIndex,     // "/": a list of what is served
  // Today's public services in their own formats (sim/LivePages.h), one site per host.
  kLiveHistory,  // daily flow by order size
  kLivePush,     // intraday flow and the sector ranking
  kLiveReports,  // holder counts and stock scores
  kLiveF10,      // holder classes
  kLiveQuote1,
  kLiveQuote2,
  kLiveMirror,  // the push and history services asked at the mirror host's name
  kUnknown,
};

struct SimRequest {
  std::string path;                                // decoded, without the query
  std::multimap<std::string, std::string> params;  // decoded query keys and values
  std::string hostPort;  // where the simulator was started, for links back to here
  std::string host;      // the name the client asked for (its Host header), lower case, no port
  // The query as it came, undecoded: a value holding '=' (the live services' filters) comes out
  // of `params` cut short.
  std::string rawQuery;
};

struct SimAnswer {
  int status = 200;
  std::string contentType;
  std::string body;
};

Site SiteOf(const SimRequest& request, const SiteSettings& sites);

// The page for a request that SiteOf sent to `site`; `levers` move the watchlist's figures.
SimAnswer Answer(const SimRequest& request, Site site, const MarketMoment& moment, Variant variant,
                 const SiteSettings& sites, const Levers& levers = {});

inline constexpr std::string_view kHtmlType = "text/html; charset=GBK";
inline constexpr std::string_view kPlainType = "text/plain; charset=GBK";

}  // namespace zembrin::sim
