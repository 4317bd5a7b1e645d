// SPDX-License-Identifier: GPL-3.0-or-later
// The two quote services: GBK script text, one statement per symbol asked for ("/q=sh600519"
// with '~' between fields, "/list=sh600000" with commas), the symbols in the path.
#include <algorithm>
#include <cmath>
#include <vector>

#include "sim/Format.h"
#include "sim/LivePages.h"
#include "sim/LiveQuery.h"
#include "sim/Random.h"

namespace zembrin::sim {

namespace {

constexpr std::size_t kMaxSymbols = 60;  // one request's worth; the rest are not answered
// Sets the width of quote service 1's line. Fields never set stay empty, yet the line always has
// this many '~'-separated slots.
constexpr int kTencentFields = 88;

// A symbol is echoed in the answer, so only its letters, digits and underscores are kept.
std::string Clean(std::string_view symbol) {
  std::string clean;
  // Only the first 20 characters are examined before filtering, so an echoed symbol is at most 20
  // characters long.
  for (char c : symbol.substr(0, 20)) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') {
      clean += c;
    }
  }
  return clean;
}

// "sh600519,sz000001&_=123" -> {"sh600519", "sz000001"}
std::vector<std::string> Symbols(std::string_view list) {
  // Anything from '&' onward is cut before splitting, and symbols that are empty after cleaning
  // are dropped.
  list = list.substr(0, std::min(list.find('&'), list.size()));
  std::vector<std::string> symbols;
  while (!list.empty() && symbols.size() < kMaxSymbols) {
    const std::size_t comma = std::min(list.find(','), list.size());
    std::string symbol = Clean(list.substr(0, comma));
    if (!symbol.empty()) symbols.push_back(std::move(symbol));
    list.remove_prefix(std::min(comma + 1, list.size()));
  }
  return symbols;
}

// The stock behind "sh600000", only under its own exchange's prefix.
const Stock* StockOfSymbol(std::string_view symbol) {
  // The symbol must be two prefix letters and six digits, and the prefix must equal the stock's
  // own exactly, so "SH600519" or "sz600519" gives nullptr.
  if (symbol.size() != 8) return nullptr;
  const Stock* stock = live::StockByCode(symbol.substr(2));
  if (stock == nullptr || symbol.substr(0, 2) != live::QuotePrefix(*stock)) return nullptr;
  return stock;
}

double Lots(const DayState& state) {  // 手, one hundred shares each
  // Taking amount*10000 as yuan, as these pages do, amount*100 divided by the mean of open and
  // price gives lots: 500 at a mean of 10.00 gives 5000 lots.
  const double average = (state.open + state.price) / 2.0;
  return average > 0 ? std::round(state.amount * 100.0 / average) : 0.0;
}

// The five best bids and asks around the price, with deterministic sizes.
struct Depth {
  double bid[5] = {};
  double ask[5] = {};
  long bidLots[5] = {};
  long askLots[5] = {};
};

// Bids start one tick under the price and ask[0] sits at the price, so at 10.00 the bids run from
// 9.99 to 9.95 and the asks from 10.00 to 10.04. Bids never go below 0.01. Sizes come from
// Uniform, keyed by the stock's seed, a tag per side, the day and the level.
Depth DepthOf(const Stock& stock, const DayState& state) {
  constexpr double tick = 0.01;  // the price step of every A share
  const std::uint64_t seed = StockSeed(stock);
  Depth depth;
  for (int i = 0; i < 5; ++i) {
    const auto k = static_cast<std::uint64_t>(i);
    depth.bid[i] = std::max(0.01, state.price - tick * (i + 1));
    depth.ask[i] = state.price + tick * i;
    depth.bidLots[i] = 1 + static_cast<long>(900 * Uniform(seed, 0xB1D, state.day, k));
    depth.askLots[i] = 1 + static_cast<long>(900 * Uniform(seed, 0xA5C, state.day, k));
  }
  return depth;
}

// Drops the separators from the date and clock and appends seconds "00", so a clock of 15:00 ends
// the stamp in 150000.
std::string Stamp(const DayState& state) {  // "20261211150000"
  std::string date = FormatDate(state.day);
  date.erase(std::remove(date.begin(), date.end(), '-'), date.end());
  std::string clock = FormatClock(ClockAtSessionMinute(state.sessionMinute));
  clock.erase(std::remove(clock.begin(), clock.end(), ':'), clock.end());
  return date + clock + "00";
}

std::string TencentLine(const Stock& stock, const MarketMoment& moment) {
  const DayState now = RecentDays(stock, moment, 1).front();
  const Depth depth = DepthOf(stock, now);
  const double lots = Lots(now);
  // Outer volume lies between 40% and 60% of lots and leans with the day's change. At +3%, tanh(1)
  // is about 0.76, so outer is about 57.6% of lots, and f[8] takes the rest.
  const double outer = std::round(lots * (0.5 + 0.1 * std::tanh(now.ChangePercent() / 3.0)));
  // Codes starting with '3' get a 20% limit band and all others 10%. f[47] and f[48] are the
  // prices at those limits from the previous close.
  const double limit = stock.code[0] == '3' ? 0.2 : 0.1;
  const double shares = stock.floatShares * 1e8;
  // pe and pb are drawn with no day argument, unlike f[49], which passes now.day.
  const double pe = 6.0 + 40.0 * Uniform(StockSeed(stock), kStreamClinic, 77);
  const double pb = 0.5 + 6.0 * Uniform(StockSeed(stock), kStreamClinic, 78);
  std::vector<std::string> f(kTencentFields);
  f[0] = std::string(live::QuoteMarketNumber(stock));
  f[1] = stock.name;
  f[2] = stock.code;
  f[3] = Fixed(now.price, 2);
  f[4] = Fixed(now.prevClose, 2);
  f[5] = Fixed(now.open, 2);
  f[6] = Fixed(lots, 0);
  f[7] = Fixed(outer, 0);
  f[8] = Fixed(lots - outer, 0);
  for (int i = 0; i < 5; ++i) {
    f[static_cast<std::size_t>(9 + 2 * i)] = Fixed(depth.bid[i], 2);
    f[static_cast<std::size_t>(10 + 2 * i)] = std::to_string(depth.bidLots[i]);
    f[static_cast<std::size_t>(19 + 2 * i)] = Fixed(depth.ask[i], 2);
    f[static_cast<std::size_t>(20 + 2 * i)] = std::to_string(depth.askLots[i]);
  }
  f[30] = Stamp(now);
  f[31] = Fixed(now.Change(), 2);
  f[32] = Fixed(now.ChangePercent(), 2);
  f[33] = Fixed(now.high, 2);
  f[34] = Fixed(now.low, 2);
  f[35] = Fixed(now.price, 2) + "/" + Fixed(lots, 0) + "/" + Fixed(now.amount * 10000.0, 0);
  f[36] = Fixed(lots, 0);
  // f[35] gives turnover in yuan, while f[37] keeps amount unscaled.
  f[37] = Fixed(now.amount, 0);
  f[38] = Fixed(now.turnover, 2);
  f[39] = Fixed(pe, 2);
  // Fields 41 and 42 repeat high and low, 45 repeats the market value in 44 (float shares times
  // price, in 亿), and 52 repeats pe. Fields 40, 50, 51 and 54 onward stay empty.
  f[41] = f[33];
  f[42] = f[34];
  f[43] = Fixed(now.prevClose > 0 ? (now.high - now.low) / now.prevClose * 100 : 0, 2);
  f[44] = Fixed(shares * now.price / 1e8, 2);
  f[45] = f[44];
  f[46] = Fixed(pb, 2);
  f[47] = Fixed(now.prevClose * (1 + limit), 2);
  f[48] = Fixed(now.prevClose * (1 - limit), 2);
  f[49] = Fixed(0.6 + 0.8 * Uniform(StockSeed(stock), kStreamTurnover, now.day, 49), 2);
  f[52] = f[39];
  f[53] = Fixed(pe * 1.1, 2);
  std::string line = "v_" + std::string(live::QuotePrefix(stock)) + stock.code + "=\"";
  for (std::size_t i = 0; i < f.size(); ++i) line += (i ? "~" : "") + f[i];
  return line + "\";\n";
}

std::string SinaLine(const std::string& symbol, const Stock& stock, const MarketMoment& moment) {
  const DayState now = RecentDays(stock, moment, 1).front();
  const Depth depth = DepthOf(stock, now);
  // Prices carry three decimals and volumes are in shares, not lots: the day's lots and each depth
  // size are multiplied by 100. Each depth level is written size first, then price.
  std::vector<std::string> f = {
      stock.name,
      Fixed(now.open, 3),
      Fixed(now.prevClose, 3),
      Fixed(now.price, 3),
      Fixed(now.high, 3),
      Fixed(now.low, 3),
      Fixed(depth.bid[0], 3),
      Fixed(depth.ask[0], 3),
      Fixed(Lots(now) * 100, 0),
      Fixed(now.amount * 10000.0, 3),
  };
  for (int i = 0; i < 5; ++i) {
    f.push_back(std::to_string(depth.bidLots[i] * 100));
    f.push_back(Fixed(depth.bid[i], 3));
  }
  for (int i = 0; i < 5; ++i) {
    f.push_back(std::to_string(depth.askLots[i] * 100));
    f.push_back(Fixed(depth.ask[i], 3));
  }
  f.push_back(FormatDate(now.day));
  f.push_back(FormatClock(ClockAtSessionMinute(now.sessionMinute)) + ":00");
  f.push_back("00");
  // The echoed symbol is the cleaned one from the request, which StockOfSymbol has already matched
  // to this stock.
  std::string line = "var hq_str_" + symbol + "=\"";
  for (std::size_t i = 0; i < f.size(); ++i) line += (i ? "," : "") + f[i];
  return line + "\";\n";
}

SimAnswer Script(std::string body) {
  return {200, std::string(kScriptType), std::move(body)};
}

}  // namespace

SimAnswer LiveQuote1Answer(const SimRequest& request, const MarketMoment& moment, Variant variant) {
  std::string body;
  // substr(3) skips "/q=". An unknown symbol, or the no-data variant, gives the none-match
  // statement, and a path with no symbols gets one such statement on its own.
  for (const std::string& symbol : Symbols(std::string_view(request.path).substr(3))) {
    const Stock* stock = variant == Variant::kNoData ? nullptr : StockOfSymbol(symbol);
    body += stock == nullptr ? "v_pv_none_match=\"1\";\n" : TencentLine(*stock, moment);
  }
  return Script(body.empty() ? "v_pv_none_match=\"1\";\n" : body);
}

SimAnswer LiveQuote2Answer(const SimRequest& request, const MarketMoment& moment, Variant variant) {
  std::string body;
  // substr(6) skips "/list=". An unknown symbol is echoed with an empty string, and a path with no
  // symbols gives an empty body.
  for (const std::string& symbol : Symbols(std::string_view(request.path).substr(6))) {
    const Stock* stock = variant == Variant::kNoData ? nullptr : StockOfSymbol(symbol);
    body +=
        stock == nullptr ? "var hq_str_" + symbol + "=\"\";\n" : SinaLine(symbol, *stock, moment);
  }
  return Script(body);
}

}  // namespace zembrin::sim
