// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the live services' query strings and writing their answers. Queries arrive decoded
// by the server, but clients differ: a value may still carry %XX escapes, quotes of either
// kind, blanks or stray parentheses, and none of that may crash or confuse the simulator.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "sim/Market.h"
#include "sim/Router.h"
#include "sim/Universe.h"

namespace zembrin::sim::live {

using Json = nlohmann::ordered_json;  // keys in the order the services send them

// %XX escapes decoded (a broken escape stays as it is); '+' is left alone.
std::string PercentDecode(std::string_view text);

// The first value of `key` in the raw query (else in the decoded params), percent-decoded once
// more in case the client encoded twice.
std::string Param(const SimRequest& request, const std::string& key);

// A whole number in [low, high]; nullopt for anything else.
std::optional<int> Count(std::string_view text, int low, int high);

// `(KEY="value")(OTHER='x')` -> {KEY: value, OTHER: x}: quotes and blanks stripped, keys upper
// case. Clauses that are not KEY=value are skipped; a filter without parentheses is one clause.
std::map<std::string, std::string> ParseFilter(std::string_view filter);

// A stock of the universe by a six-digit code; nullptr otherwise.
const Stock* StockByCode(std::string_view code);

// "1" Shanghai, "0" Shenzhen and Beijing: the market number in a secid.
std::string_view MarketNumber(const Stock& stock);
// The stock a secid ("1.600519") names, or nullptr when the code is unknown or the market is not
// its own: the services answer a wrong market with no data.
const Stock* StockOfSecid(const std::string& secid);
// "SH", "SZ" (and "BJ"): the suffix of a SECUCODE.
std::string_view ExchangeSuffix(const Stock& stock);
// "1" Shanghai, "51" Shenzhen, "62" Beijing: field 0 of quote service 1's line.
std::string_view QuoteMarketNumber(const Stock& stock);
// "sh", "sz", "bj": the prefix of a quote symbol.
std::string_view QuotePrefix(const Stock& stock);

// "2026-09-30 00:00:00"
std::string ReportDateTime(DayNumber day);

// Yuan, from hundredths of 万元.
double Yuan(Cents cents);

double Round(double value, int places);

// The four order-size buckets of the live services, in yuan: small under 5万, medium 5-20万,
// large 20万-1百万, super-large from a million. The model's net flow sits in the big orders;
// the small orders take the other side, so that the buckets sum to zero as the services' do.
struct Buckets {
  double small = 0;
  double medium = 0;
  double large = 0;
  double superLarge = 0;

  double Main() const { return large + superLarge; }
};
Buckets BucketsOf(const Flows& flows);

SimAnswer JsonAnswer(const Json& body);
// The push services' envelope around `data`; `rt` is the service's own reply type.
Json PushEnvelope(Json data, int rt);

// The services' stamp of the session day's trading periods, as the intraday flow carries it:
// {"pre":null,"after":null,"periods":[{"b":202612110930,"e":202612111130},{"b":…1300,"e":…1500}]}.
Json TradePeriods(DayNumber day);

// The data centre's answer: `rows` paged by `size` and `number` (from 1), each row keeping only
// the fields named in `columns` (a comma list; empty or "ALL" keeps them all). No rows on the
// page gives the empty answer, whose result is null.
SimAnswer ReportAnswer(const Json& rows, int size, int number, std::string_view columns);
SimAnswer EmptyReportAnswer();

// The trading day on or before `day`.
DayNumber TradingDayOnOrBefore(DayNumber day);
// The close of a completed trading day.
double CloseOn(const Stock& stock, DayNumber tradingDay);

}  // namespace zembrin::sim::live
