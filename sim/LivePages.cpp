// SPDX-License-Identifier: GPL-3.0-or-later
// Which live service a path is, and the answer of each.
#include "sim/LivePages.h"

namespace zembrin::sim {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::optional<Site> LiveSiteOf(const SimRequest& request) {
  const std::string_view path = request.path;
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

namespace {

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
    default:
      break;
  }
  return {404, std::string(kHtmlType), "<html><body><h1>404 Not Found</h1></body></html>\n"};
}

}  // namespace

SimAnswer LiveAnswer(const SimRequest& request, Site site, const MarketMoment& moment,
                     Variant variant, const Levers& levers) {
  SimAnswer answer = ServiceAnswer(request, site, moment, variant, levers);
  if (variant == Variant::kDashes && answer.status == 200) answer = WithDashes(answer, site);
  return answer;
}

}  // namespace zembrin::sim
