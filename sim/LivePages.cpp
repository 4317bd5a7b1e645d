// SPDX-License-Identifier: GPL-3.0-or-later
// Which live service a path is, and the answer of each.
#include "sim/LivePages.h"

#include "sim/LiveQuery.h"

namespace zembrin::sim {

namespace {

// substr clamps to the text, so a text shorter than the prefix compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The services' own site for a path, whatever host was asked.
std::optional<Site> ServiceSiteOf(std::string_view path) {
  // Matching is on the exact path, so no query string is part of it.
  if (path == "/api/qt/stock/fflow/daykline/get" || path == "/api/qt/stock/kline/get" ||
      path == "/api/qt/stock/trends2/get") {
    return Site::kLiveHistory;
  }
  if (path == "/api/qt/stock/fflow/kline/get" || path == "/api/qt/clist/get" ||
      path == "/api/qt/ulist.np/get") {
    return Site::kLivePush;
  }
  if (path == "/api/data/v1/get") return Site::kLiveReports;
  if (path == "/securities/api/data/get" || path == "/securities/api/data/v1/get") {
    return Site::kLiveF10;
  }
  // Both quote services take their symbols in the path itself, not in a query.
  if (StartsWith(path, "/q=")) return Site::kLiveQuote1;
  if (StartsWith(path, "/list=")) return Site::kLiveQuote2;
  return std::nullopt;
}

// What a throttled caller gets from the push hosts: the envelope, a refusing code, no data.
SimAnswer RefusedAnswer() {
  live::Json body;
  body["rc"] = 102;
  body["rt"] = 6;
  body["svr"] = 0;
  body["lt"] = 1;
  body["full"] = 0;
  body["dlmkts"] = "";
  body["data"] = nullptr;
  return live::JsonAnswer(body);
}

// The answer as it is with every list of rows in `data` emptied, its count left.
SimAnswer WithoutRows(SimAnswer answer) {
  // Parsed without exceptions; a body that does not parse, or has no data object, is returned
  // unchanged.
  live::Json body = live::Json::parse(answer.body, nullptr, false);
  if (!body.is_object() || !body.contains("data") || !body["data"].is_object()) return answer;
  for (const char* list : {"klines", "diff", "trends"}) {
    if (body["data"].contains(list)) body["data"][list] = live::Json::array();
  }
  return live::JsonAnswer(body);
}

// These are the only sites that answer at the mirror host and that take kRefused and kNoRows.
bool IsPushService(Site site) {
  return site == Site::kLiveHistory || site == Site::kLivePush;
}

SimAnswer ServiceAnswer(const SimRequest& request, Site site, const MarketMoment& moment,
                        Variant variant, const Levers& levers) {
  switch (site) {
    case Site::kLiveHistory:
      if (request.path == "/api/qt/stock/kline/get") {
        return LiveCandlesAnswer(request, moment, variant);
      }
      if (request.path == "/api/qt/stock/trends2/get") {
        return LiveTrendsAnswer(request, moment, variant);
      }
      return LiveDayFlowAnswer(request, moment, variant);
    case Site::kLivePush:
      // Ranking is tested before listing: a board filter b:BKxxxx has no m:90, so it would also
      // pass IsListingRequest. Anything else on this path is the sector service.
      if (request.path == "/api/qt/clist/get" && IsStockRankingRequest(request)) {
        return LiveRankingAnswer(request, moment, variant);
      }
      if (request.path == "/api/qt/clist/get" && IsListingRequest(request)) {
        return LiveListingAnswer(request, variant);
      }
      if (request.path == "/api/qt/clist/get") return LiveSectorAnswer(request, moment, variant);
      if (request.path == "/api/qt/ulist.np/get") {
        return LiveWatchAnswer(request, moment, variant, levers);
      }
      return LiveMinuteFlowAnswer(request, moment, variant);
    case Site::kLiveReports:
      return LiveReportAnswer(request, moment, variant);
    case Site::kLiveF10:
      return LiveF10Answer(request, moment, variant);
    case Site::kLiveQuote1:
      return LiveQuote1Answer(request, moment, variant);
    case Site::kLiveQuote2:
      return LiveQuote2Answer(request, moment, variant);
    // kUnknown, and any site not live, fall to the 404 page below.
    default:
      break;
  }
  return {404, std::string(kHtmlType), "<html><body><h1>404 Not Found</h1></body></html>\n"};
}

}  // namespace

bool IsMirrorHost(std::string_view host) {
  return host == kMirrorHostName || host == "localhost";
}

std::optional<Site> LiveSiteOf(const SimRequest& request) {
  const std::optional<Site> site = ServiceSiteOf(request.path);
  // Only push and history services turn into the mirror; every other site keeps its own Site at
  // any host.
  if (site && IsPushService(*site) && IsMirrorHost(request.host)) return Site::kLiveMirror;
  return site;
}

SimAnswer LiveAnswer(const SimRequest& request, Site site, const MarketMoment& moment,
                     Variant variant, const Levers& levers) {
  // The mirror answers as the service its path names. A path that is none gets kUnknown and so the
  // 404 page.
  if (site == Site::kLiveMirror) site = ServiceSiteOf(request.path).value_or(Site::kUnknown);
  if (IsPushService(site) && variant == Variant::kRefused) return RefusedAnswer();
  // The page is built as kNormal and then emptied, so counts such as total stay as a full answer
  // has them.
  if (IsPushService(site) && variant == Variant::kNoRows) {
    return WithoutRows(ServiceAnswer(request, site, moment, Variant::kNormal, levers));
  }
  SimAnswer answer = ServiceAnswer(request, site, moment, variant, levers);
  // Only 200 answers are dashed, so the 404 page comes back as is.
  if (variant == Variant::kDashes && answer.status == 200) answer = WithDashes(answer, site);
  return answer;
}

}  // namespace zembrin::sim
