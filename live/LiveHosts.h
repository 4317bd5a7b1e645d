// SPDX-License-Identifier: GPL-3.0-or-later
// Where the live services are reached, as plain data: one base per group of services, each
// movable by an environment variable, and the header lines each service wants.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "text/Text.h"

namespace zembrin::live {

struct LiveHosts {
  Text history = "https://push2his.eastmoney.com";        // 1 daily flow
  Text push = "https://push2.eastmoney.com";              // 2 intraday flow, 4 sector flow
  Text reports = "https://datacenter-web.eastmoney.com";  // 5 holder counts, 7 stock scores
  Text f10 = "https://datacenter.eastmoney.com";          // 6 holder classes
  Text quote1 = "https://qt.gtimg.cn";                    // 3 quote station 1
  Text quote2 = "https://hq.sinajs.cn";                   // 3' quote station 2
  // The delayed copy of the push services, which also serves the daily flow's path: asked once
  // when the push or history host answers without data.
  Text mirror = "https://push2delay.eastmoney.com";
  bool operator==(const LiveHosts&) const = default;
};

inline constexpr std::string_view kLiveAllVariable = "ZEMBRIN_LIVE_ALL";

// The variable of each base, in the order they are read.
struct HostVariable {
  std::string_view name;
  Text LiveHosts::*base;
};
inline constexpr HostVariable kHostVariables[] = {
    {"ZEMBRIN_LIVE_HISTORY", &LiveHosts::history}, {"ZEMBRIN_LIVE_PUSH", &LiveHosts::push},
    {"ZEMBRIN_LIVE_REPORTS", &LiveHosts::reports}, {"ZEMBRIN_LIVE_F10", &LiveHosts::f10},
    {"ZEMBRIN_LIVE_QUOTE_1", &LiveHosts::quote1},  {"ZEMBRIN_LIVE_QUOTE_2", &LiveHosts::quote2},
    {"ZEMBRIN_LIVE_MIRROR", &LiveHosts::mirror},
};

// A variable's value (absent or empty: not set).
using EnvironmentLookup = std::function<std::optional<Text>(std::string_view name)>;
// A value such as "127.0.0.1:8650" as a base ("http://127.0.0.1:8650"), nullopt when it is not a
// usable host. The checked host parser of the site settings goes here.
using BaseParser = std::function<std::optional<Text>(std::string_view value)>;

struct LiveHostsReading {
  LiveHosts hosts;
  Text badVariable;  // the first variable whose value the parser refused; empty when none
};

// The defaults, all moved by ZEMBRIN_LIVE_ALL when set, then each group moved by its own
// variable: the more specific setting wins. A refused value is named, never replaced silently;
// its base keeps what it had.
LiveHostsReading ReadLiveHosts(const EnvironmentLookup& lookup, const BaseParser& parse);

// The process environment, for ReadLiveHosts.
std::optional<Text> ProcessEnvironment(std::string_view name);

// A plain stand-in until the checked parser is joined: "host" or "host:port" as "http://" +
// value; a value that has a scheme, a path, spaces or nothing is refused.
std::optional<Text> PlainHttpBase(std::string_view value);

// The services, for the header lines each one wants.
enum class LiveService {
  kFlowHistory,
  kFlowMinutes,
  kQuoteStation1,
  kQuoteStation2,
  kSectorFlow,
  kHolderCounts,
  kHolderClasses,
  kStockScores,
  kSecurityList,  // the A-share listing, on the push host
  kWatchBatch,    // many codes' quotes and flows in one request, on the push host
  kDailyCandles,  // the daily price candles, on the history host
  kPriceMinutes,  // the session's minute prices, on the history host
};

// The base a service is reached at.
const Text& BaseOf(const LiveHosts& hosts, LiveService service);

// The base of the service's mirror, asked once when its own host answers without data: the
// mirror setting for the services of the push and history hosts, nothing for the others, and
// nothing either when the mirror is the service's own host (asking it again would be a blind
// retry).
const Text* MirrorOf(const LiveHosts& hosts, LiveService service);

// Whether an answer of `service` without a single row is an answer without data: true where the
// service always has rows for a code it knows (the daily flow, the rankings, the listing, the
// watchlist's batch), false for the intraday flow, which has none before the open.
bool RowsExpected(LiveService service);

// Header lines, each ending in "\r\n": a browser User-Agent for all, and station 2's Referer.
Text ServiceHeaderLines(LiveService service);

inline constexpr std::string_view kBrowserUserAgent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/120.0.0.0 Safari/537.36";
inline constexpr std::string_view kStation2Referer = "https://finance.sina.com.cn/";

}  // namespace zembrin::live
