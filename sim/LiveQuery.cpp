// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/LiveQuery.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "market/Exchange.h"
#include "sim/Calendar.h"
#include "sim/LivePages.h"

namespace zembrin::sim::live {

namespace {

// Returns the value of one hex digit of either case, or -1, which PercentDecode takes as a broken
// escape.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// '+' counts as a blank because PercentDecode leaves it alone and form-encoded queries use it for
// a space, so Trim turns "+600000+" into "600000".
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '+';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Matched outer quotes are peeled again and again, with blanks trimmed between layers, so ' "x" '
// gives x.
std::string_view Unquote(std::string_view text) {
  text = Trim(text);
  while (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
         text.back() == text.front()) {
    text = Trim(text.substr(1, text.size() - 2));
  }
  // An unbalanced quote is the client's mistake; the value inside it is still meant.
  while (!text.empty() && (text.front() == '"' || text.front() == '\'')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == '"' || text.back() == '\'')) text.remove_suffix(1);
  return Trim(text);
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

// A duplicate key keeps its first value, since map emplace does not overwrite, and a clause
// without '=' adds nothing.
void AddClause(std::string_view clause, std::map<std::string, std::string>& fields) {
  const std::size_t equals = clause.find('=');
  if (equals == std::string_view::npos) return;
  std::string_view key = Trim(clause.substr(0, equals));
  // "!=" and friends do not select a stock.
  if (!key.empty() && (key.back() == '!' || key.back() == '<' || key.back() == '>')) return;
  key = Unquote(key);
  if (key.empty()) return;
  fields.emplace(Upper(key), std::string(Unquote(clause.substr(equals + 1))));
}

}  // namespace

// Only a '%' followed by two hex digits is decoded: "a%2Cb" gives "a,b", while "%G1" and a
// trailing "%4" are copied unchanged.
std::string PercentDecode(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
        HexValue(text[i + 2]) >= 0) {
      decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

// When a raw query is present, the decoded params are not consulted at all, even if the key is
// missing from the raw query.
std::string Param(const SimRequest& request, const std::string& key) {
  if (request.rawQuery.empty()) {
    const auto it = request.params.find(key);
    return it == request.params.end() ? std::string() : PercentDecode(it->second);
  }
  // Each pair splits at its first '=' only: "filter=(SECURITY_CODE="600000")".
  std::string_view query = request.rawQuery;
  while (!query.empty()) {
    const std::size_t amp = std::min(query.find('&'), query.size());
    const std::string_view pair = query.substr(0, amp);
    const std::size_t equals = std::min(pair.find('='), pair.size());
    if (PercentDecode(pair.substr(0, equals)) == key) {
      // A pair without '=' yields an empty value. The second decode turns a double-encoded "%2541"
      // first into "%41" and then into "A".
      const std::string once = PercentDecode(pair.substr(std::min(equals + 1, pair.size())));
      return PercentDecode(once);
    }
    query.remove_prefix(std::min(amp + 1, query.size()));
  }
  return {};
}

// Blanks and '+' are trimmed first. Trailing text, overflow or a value outside the range all give
// nullopt, so "20" in [1, 100000] is 20, but "20x" and "0" are not.
std::optional<int> Count(std::string_view text, int low, int high) {
  text = Trim(text);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

std::map<std::string, std::string> ParseFilter(std::string_view filter) {
  std::map<std::string, std::string> fields;
  std::size_t depth = 0;
  std::size_t start = 0;
  bool sawParenthesis = false;
  char quote = 0;
  // Only top-level parentheses mark clauses, and inside a quote no parenthesis counts. Once any
  // parenthesis has been seen, text outside the parentheses is ignored.
  for (std::size_t i = 0; i < filter.size(); ++i) {
    const char c = filter[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '(') {
      sawParenthesis = true;
      if (depth++ == 0) start = i + 1;
    } else if (c == ')' && depth > 0 && --depth == 0) {
      AddClause(filter.substr(start, i - start), fields);
    }
  }
  if (!sawParenthesis) {
    AddClause(filter, fields);
  } else if (depth > 0) {
    // A clause left open (an unclosed quote swallows its parenthesis) still says what it means.
    std::string_view rest = filter.substr(start);
    while (!rest.empty() && (rest.back() == ')' || IsBlank(rest.back()))) rest.remove_suffix(1);
    // Worked case: (CODE="600000) leaves depth at 1. After the trailing ')' is trimmed, rest is
    // CODE="600000, and Unquote drops the lone quote to give 600000.
    AddClause(rest, fields);
  }
  return fields;
}

// Only exactly six ASCII digits reach FindStock; anything else returns nullptr without a lookup.
const Stock* StockByCode(std::string_view code) {
  if (code.size() != 6) return nullptr;
  for (char c : code) {
    if (c < '0' || c > '9') return nullptr;
  }
  return FindStock(code);
}

std::string_view MarketNumber(const Stock& stock) {
  // A code that ExchangeOf cannot place is treated as Shenzhen, as in the two functions below.
  return PushMarketNumber(ExchangeOf(stock.code).value_or(Exchange::kShenzhen));
}

std::string_view ExchangeSuffix(const Stock& stock) {
  return zembrin::ExchangeSuffix(ExchangeOf(stock.code).value_or(Exchange::kShenzhen));
}

std::string_view QuotePrefix(const Stock& stock) {
  return ExchangePrefix(ExchangeOf(stock.code).value_or(Exchange::kShenzhen));
}

std::string ReportDateTime(DayNumber day) {
  return FormatDate(day) + " 00:00:00";
}

double Yuan(Cents cents) {
  return static_cast<double>(cents) * 100.0;
}

// Rounds half away from zero at `places` decimals, so 2.346 at 2 gives 2.35. A result of -0.0 is
// returned as 0.0, so it never prints as -0.
double Round(double value, int places) {
  const double scale = std::pow(10.0, places);
  const double rounded = std::round(value * scale) / scale;
  return rounded == 0 ? 0.0 : rounded;
}

// large adds the 20-50 and over-50 flows and subtracts over100, which superLarge carries. small is
// the negation of the other three, so with superLarge 3, large 2 and medium -1, small is -4 and
// the four sum to zero.
Buckets BucketsOf(const Flows& flows) {
  Buckets buckets;
  buckets.superLarge = Yuan(flows.over100);
  buckets.large = Yuan(flows.from20to50 + flows.over50 - flows.over100);
  buckets.medium = Yuan(flows.from5to20);
  buckets.small = -(buckets.superLarge + buckets.large + buckets.medium);
  return buckets;
}

// The replace handler substitutes U+FFFD for invalid UTF-8 instead of letting dump throw, so a
// badly converted name still yields an answer.
SimAnswer JsonAnswer(const Json& body) {
  return {200, std::string(kJsonType),
          body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
}

namespace {

constexpr std::string_view kVersion = "5a1f0c3e9b7d4e2a8c6f1b0d3e5a7c9f";

// Splits on commas, trims and upper-cases each name, and drops empty ones: "code, name,," gives
// CODE and NAME.
std::vector<std::string> ColumnNames(std::string_view columns) {
  std::vector<std::string> names;
  while (!columns.empty()) {
    const std::size_t comma = std::min(columns.find(','), columns.size());
    const std::string_view name = Trim(columns.substr(0, comma));
    if (!name.empty()) names.push_back(Upper(name));
    columns.remove_prefix(std::min(comma + 1, columns.size()));
  }
  return names;
}

}  // namespace

SimAnswer EmptyReportAnswer() {
  Json body;
  // The service's empty answer carries no version.
  body["version"] = nullptr;
  body["result"] = nullptr;
  body["success"] = false;
  body["message"] = reinterpret_cast<const char*>(u8"返回数据为空");
  body["code"] = 9201;
  return JsonAnswer(body);
}

SimAnswer ReportAnswer(const Json& rows, int size, int number, std::string_view columns) {
  // Worked paging: 45 rows with size 20 and number 3 give first 40, rows 40 to 44 and 3 pages.
  // Number 4 gives first 60, past the end, hence the empty answer. size must be at least 1,
  // because pages divides by it.
  const std::size_t first = static_cast<std::size_t>(number - 1) * static_cast<std::size_t>(size);
  if (!rows.is_array() || first >= rows.size()) return EmptyReportAnswer();
  const std::vector<std::string> names = ColumnNames(columns);
  const bool all = names.empty() || (names.size() == 1 && names.front() == "ALL");
  Json data = Json::array();
  for (std::size_t i = first; i < std::min(rows.size(), first + static_cast<std::size_t>(size));
       ++i) {
    if (all) {
      data.push_back(rows[i]);
      continue;
    }
    Json row = Json::object();
    // Names are upper-cased, so only upper-case row keys can match. A row with no named field is
    // still sent, as an empty object.
    for (const auto& [key, value] : rows[i].items()) {
      if (std::find(names.begin(), names.end(), key) != names.end()) row[key] = value;
    }
    data.push_back(std::move(row));
  }
  Json result;
  result["pages"] =
      (rows.size() + static_cast<std::size_t>(size) - 1) / static_cast<std::size_t>(size);
  result["data"] = std::move(data);
  result["count"] = rows.size();
  Json body;
  body["version"] = kVersion;
  body["result"] = std::move(result);
  body["success"] = true;
  body["message"] = "ok";
  body["code"] = 0;
  return JsonAnswer(body);
}

std::string_view QuoteMarketNumber(const Stock& stock) {
  // Shenzhen, and any code that ExchangeOf cannot place, both get "51".
  switch (ExchangeOf(stock.code).value_or(Exchange::kShenzhen)) {
    case Exchange::kShanghai:
      return "1";
    case Exchange::kBeijing:
      return "62";
    case Exchange::kShenzhen:
      break;
  }
  return "51";
}

Json TradePeriods(DayNumber day) {
  const std::string date = FormatDate(day);
  // Relies on FormatDate's YYYY-MM-DD layout: the digits become YYYYMMDD, and multiplying by 10000
  // and adding 930 gives YYYYMMDD0930.
  const long long stamp = std::stoll(date.substr(0, 4) + date.substr(5, 2) + date.substr(8, 2));
  Json periods = Json::array();
  for (const auto& [begin, end] : {std::pair{930, 1130}, std::pair{1300, 1500}}) {
    Json period;
    period["b"] = stamp * 10000 + begin;
    period["e"] = stamp * 10000 + end;
    periods.push_back(std::move(period));
  }
  Json trade;
  trade["pre"] = nullptr;
  trade["after"] = nullptr;
  trade["periods"] = std::move(periods);
  return trade;
}

DayNumber TradingDayOnOrBefore(DayNumber day) {
  return IsTradingDay(day) ? day : PreviousTradingDay(day);
}

double CloseOn(const Stock& stock, DayNumber tradingDay) {
  // Asks for the single most recent day as of the last session minute, so that day's price is its
  // completed close.
  return RecentDays(stock, MarketMoment{tradingDay, kSessionMinutes}, 1).front().price;
}

const Stock* StockOfSecid(const std::string& secid) {
  const std::size_t dot = secid.find('.');
  if (dot == std::string::npos) return nullptr;
  const Stock* stock = StockByCode(secid.substr(dot + 1));
  // The prefix must equal the stock's own market number, so a known code under another market
  // gives nullptr, as does a secid with no dot.
  if (stock == nullptr || secid.substr(0, dot) != MarketNumber(*stock)) return nullptr;
  return stock;
}

// Only `rt` and `data` vary. `data` may be null, which is how the pages answer with no data.
Json PushEnvelope(Json data, int rt) {
  Json body;
  body["rc"] = 0;
  body["rt"] = rt;
  body["svr"] = 0;
  body["lt"] = 1;
  body["full"] = 0;
  body["dlmkts"] = "";
  body["data"] = std::move(data);
  return body;
}

}  // namespace zembrin::sim::live
