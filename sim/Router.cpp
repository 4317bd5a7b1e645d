// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/Router.h"

#include <charconv>
#include <optional>

#include "sim/LivePages.h"
#include "sim/Universe.h"
#include "text/Gbk.h"
#include "web/SiteSettings.h"

namespace zembrin::sim {

namespace {

constexpr std::string_view kForumThread = "/msgview-1001700-6.html";
// The account post and the update post share this path; SiteOf tells them apart by blogid.
constexpr std::string_view kBlogPath = "/cgi-bin/blognew/blog_output_data";

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// A missing key gives an empty string, so an absent parameter and an empty one look alike. With a
// repeated key, find returns one of its entries.
std::string Param(const SimRequest& request, const std::string& key) {
  const auto it = request.params.find(key);
  return it == request.params.end() ? std::string() : it->second;
}

// "/history/CODE/DAYS/1.html" -> CODE and DAYS
struct HistoryPath {
  std::string code;
  std::string days;
};

// The middle part must contain exactly one slash. "/history/600000/5/1.html" gives code "600000"
// and days "5"; extra segments yield nullopt, which becomes a 404.
std::optional<HistoryPath> SplitHistoryPath(std::string_view path) {
  constexpr std::string_view prefix = "/history/";
  constexpr std::string_view suffix = "/1.html";
  if (!StartsWith(path, prefix) || !EndsWith(path, suffix)) return std::nullopt;
  const std::string_view middle =
      path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
  const std::size_t slash = middle.find('/');
  if (slash == std::string_view::npos || middle.find('/', slash + 1) != std::string_view::npos) {
    return std::nullopt;
  }
  return HistoryPath{std::string(middle.substr(0, slash)), std::string(middle.substr(slash + 1))};
}

// The code between a fixed prefix and ".html", as in "/now/CODE.html".
std::optional<std::string> CodeBetween(std::string_view path, std::string_view prefix) {
  constexpr std::string_view suffix = ".html";
  if (!StartsWith(path, prefix) || !EndsWith(path, suffix) ||
      path.size() < prefix.size() + suffix.size()) {
    return std::nullopt;
  }
  const std::string_view code =
      path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
  if (code.find('/') != std::string_view::npos) return std::nullopt;
  return std::string(code);
}

// The whole text must parse. "5x" fails on end, and overflow fails on the error code. Zero and
// negatives are refused, and large counts are clamped: "999" gives 250.
std::optional<int> ParseDays(std::string_view text) {
  int days = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), days);
  if (error != std::errc() || end != text.data() + text.size() || days < 1) return std::nullopt;
  return std::min(days, kMaxHistoryDays);
}

SimAnswer Html(std::string body) {
  return {200, std::string(kHtmlType), std::move(body)};
}

SimAnswer NotFound() {
  return {404, std::string(kHtmlType), "<html><body><h1>404 Not Found</h1></body></html>\n"};
}

// The variant as the page sees it: a code the site does not know answers like kNoData.
Variant For(const Stock* stock, Variant variant) {
  return stock == nullptr ? Variant::kNoData : variant;
}

// Only a malformed path gets a 404. An unknown code, an unusable day count or kNoData all get site
// A's no-data page with status 200.
SimAnswer HistoryAnswer(const SimRequest& request, const MarketMoment& moment, Variant variant) {
  const auto parts = SplitHistoryPath(request.path);
  if (!parts) return NotFound();
  const Stock* stock = FindStock(parts->code);
  const auto days = ParseDays(parts->days);
  if (stock == nullptr || !days || variant == Variant::kNoData) return Html(NoDataPageA());
  return Html(HistoryPage(*stock, moment, *days, variant));
}

SimAnswer RealtimeAnswer(const SimRequest& request, const MarketMoment& moment, Variant variant) {
  const auto code = CodeBetween(request.path, "/now/");
  if (!code) return NotFound();
  const Stock* stock = FindStock(*code);
  if (stock == nullptr || variant == Variant::kNoData) return Html(NoDataPageA());
  return Html(RealtimePage(*stock, moment, variant));
}

// Station 1 knows a stock only under its own market: 1 Shanghai, 2 Shenzhen.
SimAnswer Quote1Answer(const SimRequest& request, const MarketMoment& moment, Variant variant) {
  const Stock* stock = FindStock(Param(request, "StockCode"));
  if (stock != nullptr && Param(request, "StockMarket") != (IsShanghai(*stock) ? "1" : "2")) {
    stock = nullptr;
  }
  std::string body = For(stock, variant) == Variant::kNoData
                         ? QuoteStation1NoData()
                         : QuoteStation1Answer(*stock, moment, variant);
  return {200, std::string(kPlainType), std::move(body)};
}

// Station 2 takes the board and the code in one value: "shag600000", "szag000001".
SimAnswer Quote2Answer(const SimRequest& request, const MarketMoment& moment, Variant variant) {
  const std::string value = Param(request, "code");
  const Stock* stock = value.size() > 4 ? FindStock(std::string_view(value).substr(4)) : nullptr;
  if (stock != nullptr && value.substr(0, 4) != (IsShanghai(*stock) ? "shag" : "szag")) {
    stock = nullptr;
  }
  if (Param(request, "MFCISAPICommand") != "dghq") stock = nullptr;
  return Html(For(stock, variant) == Variant::kNoData ? QuoteStation2NoData()
                                                      : QuoteStation2Page(*stock, moment, variant));
}

SimAnswer ClinicAnswer(const SimRequest& request, const MarketMoment& moment, Variant variant) {
  const auto code = CodeBetween(request.path, "/quote/html/zj/");
  if (!code) return NotFound();
  const Stock* stock = FindStock(*code);
  return Html(For(stock, variant) == Variant::kNoData ? ClinicNoData()
                                                      : ClinicPage(*stock, moment, variant));
}

// The stock comes from the stockcode query parameter rather than the path, so every request on
// this path gets a 200 page.
SimAnswer HolderAnswer(const SimRequest& request, const MarketMoment& moment, Variant variant) {
  const Stock* stock = FindStock(Param(request, "stockcode"));
  return Html(For(stock, variant) == Variant::kNoData ? HolderNoData()
                                                      : HolderPage(*stock, moment, variant));
}

// The uin is checked first, so a wrong account beats every other fault. The update post was
// already chosen by blogid in SiteOf; any other blogid but the account post's gets the
// missing-post answer.
SimAnswer BlogAnswer(const SimRequest& request, Site site, const MarketMoment& moment,
                     Variant variant, const SiteSettings& sites) {
  if (Param(request, "uin") != sites.blogUin || variant == Variant::kWrongUin) {
    return Html(WrongUinAnswer());
  }
  if (site == Site::kUpdate) return Html(UpdatePost(request.hostPort, variant));
  if (Param(request, "blogid") != sites.accountBlogId) return Html(MissingPostAnswer());
  return Html(AccountPost(moment, variant));
}

SimAnswer DownloadAnswer() {
  return Html("<html><body>" + Gbk(u8"这是模拟器：没有可下载的文件。") + "</body></html>\n");
}

// Blog and forum links are built from the settings, so they match what SiteOf accepts. Live
// services are not listed.
SimAnswer IndexAnswer(const SiteSettings& sites) {
  std::string page =
      "<html><head><title>zembrin-sim</title></head><body><h1>zembrin-sim</h1><ul>\n";
  for (const std::string& path :
       {std::string("/history/600000/5/1.html"), std::string("/now/600000.html"),
        std::string("/board.html"),
        std::string("/N_StockQuote.aspx?StockCode=600000&StockMarket=1"),
        std::string("/scripts/quoteISAPI.dll?MFCISAPICommand=dghq&code=shag600000"),
        std::string("/quote/html/zj/600000.html"), std::string("/stockxview.aspx?stockcode=600000"),
        std::string(kBlogPath) + "?uin=" + sites.blogUin + "&blogid=" + sites.accountBlogId,
        std::string(kBlogPath) + "?uin=" + sites.blogUin + "&blogid=" + sites.updateBlogId,
        sites.forumBoard + std::string(kForumThread)}) {
    page += "<li><a href=\"" + path + "\">" + path + "</a></li>\n";
  }
  return Html(page + "</ul></body></html>\n");
}

}  // namespace

// Order matters here. A path in one of the data sites' forms is claimed before LiveSiteOf is
// asked, whatever host it came to, and "/" is tested only after the live services.
Site SiteOf(const SimRequest& request, const SiteSettings& sites) {
  const std::string_view path = request.path;
  if (StartsWith(path, "/history/")) return Site::kHistory;
  if (StartsWith(path, "/now/")) return Site::kRealtime;
  if (path == "/board.html") return Site::kBoard;
  if (path == "/N_StockQuote.aspx") return Site::kQuote1;
  if (path == "/scripts/quoteISAPI.dll") return Site::kQuote2;
  if (StartsWith(path, "/quote/html/zj/")) return Site::kClinic;
  if (path == "/stockxview.aspx") return Site::kHolders;
  if (path == kBlogPath) {
    return Param(request, "blogid") == sites.updateBlogId ? Site::kUpdate : Site::kBlog;
  }
  // The forum path is the configured board followed by the fixed thread, so changing forumBoard
  // moves the page.
  if (path == sites.forumBoard + std::string(kForumThread)) return Site::kForum;
  if (StartsWith(path, "/download/")) return Site::kDownload;
  if (const auto live = LiveSiteOf(request)) return *live;
  if (path == "/") return Site::kIndex;
  return Site::kUnknown;
}

// Only live sites receive levers. Board, forum, download and index pages ignore the request's
// parameters, and kUnknown falls through to a 404.
SimAnswer Answer(const SimRequest& request, Site site, const MarketMoment& moment, Variant variant,
                 const SiteSettings& sites, const Levers& levers) {
  switch (site) {
    case Site::kHistory:
      return HistoryAnswer(request, moment, variant);
    case Site::kRealtime:
      return RealtimeAnswer(request, moment, variant);
    case Site::kBoard:
      return Html(SectorBoardPage(moment, variant));
    case Site::kQuote1:
      return Quote1Answer(request, moment, variant);
    case Site::kQuote2:
      return Quote2Answer(request, moment, variant);
    case Site::kClinic:
      return ClinicAnswer(request, moment, variant);
    case Site::kHolders:
      return HolderAnswer(request, moment, variant);
    case Site::kBlog:
    case Site::kUpdate:
      return BlogAnswer(request, site, moment, variant, sites);
    case Site::kForum:
      return Html(ForumPage(moment, variant));
    case Site::kDownload:
      return DownloadAnswer();
    case Site::kIndex:
      return IndexAnswer(sites);
    case Site::kLiveHistory:
    case Site::kLivePush:
    case Site::kLiveReports:
    case Site::kLiveF10:
    case Site::kLiveQuote1:
    case Site::kLiveQuote2:
    case Site::kLiveMirror:
      return LiveAnswer(request, site, moment, variant, levers);
    case Site::kUnknown:
      break;
  }
  return NotFound();
}

}  // namespace zembrin::sim
