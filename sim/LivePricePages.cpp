// SPDX-License-Identifier: GPL-3.0-or-later
// The price services of the history host: daily candles (oldest first, the session day as far
// as it has run) and the minutes of the session day, keyed by a secid "1.600000", from the same
// days as the flow services: a day's close here is its close there. The model has no dividends
// or splits, so forward-adjusted prices (fqt=1) are the unadjusted ones.
#include <algorithm>
#include <cmath>
#include <vector>

#include "sim/Format.h"
#include "sim/LivePages.h"
#include "sim/LiveQuery.h"
#include "text/Gbk.h"

namespace zembrin::sim {

namespace {

using live::Json;

// Volume in lots of a hundred shares: turnover is a percentage of the tradable shares (亿).
std::string CandleRow(const Stock& stock, const DayState& day) {
  const double shares = day.turnover / 100.0 * stock.floatShares * 1e8;
  const double amplitude = day.prevClose > 0 ? (day.high - day.low) / day.prevClose * 100 : 0;
  std::string row = FormatDate(day.day);
  for (const std::string& field :
       {Fixed(day.open, 2), Fixed(day.price, 2), Fixed(day.high, 2), Fixed(day.low, 2),
        std::to_string(std::llround(shares / 100.0)), Fixed(day.amount * 10000.0, 2),
        Fixed(amplitude, 2), Fixed(day.ChangePercent(), 2), Fixed(day.Change(), 2),
        Fixed(day.turnover, 2)}) {
    row.append(",").append(field);
  }
  return row;
}

}  // namespace

SimAnswer LiveCandlesAnswer(const SimRequest& request, const MarketMoment& moment,
                            Variant variant) {
  const Stock* stock = live::StockOfSecid(live::Param(request, "secid"));
  const std::string klt = live::Param(request, "klt");
  // Only daily candles are served; weeks, months and minutes are not the program's to ask.
  if (stock == nullptr || (!klt.empty() && klt != "101") || variant == Variant::kNoData) {
    return live::JsonAnswer(live::PushEnvelope(nullptr, 17));
  }
  const int days =
      std::min(kLiveCandleDays,
               live::Count(live::Param(request, "lmt"), 1, 100000).value_or(kLiveCandleDays));
  std::vector<DayState> states =
      RecentDays(*stock, moment, variant == Variant::kSingleRow ? 1 : days);
  std::reverse(states.begin(), states.end());
  Json klines = Json::array();
  for (const DayState& day : states) klines.push_back(CandleRow(*stock, day));
  Json data;
  data["code"] = stock->code;
  data["market"] = std::stoi(std::string(live::MarketNumber(*stock)));
  data["name"] = GbkToUtf8(stock->name);
  data["decimal"] = 2;
  data["dktotal"] = klines.size();
  data["preKPrice"] = live::Round(states.front().prevClose, 2);
  data["klines"] = std::move(klines);
  return live::JsonAnswer(live::PushEnvelope(std::move(data), 17));
}

SimAnswer LiveTrendsAnswer(const SimRequest& request, const MarketMoment& moment, Variant variant) {
  const Stock* stock = live::StockOfSecid(live::Param(request, "secid"));
  if (stock == nullptr || variant == Variant::kNoData)
    return live::JsonAnswer(live::PushEnvelope(nullptr, 17));
  std::vector<int> minutes;
  const int last = variant == Variant::kSingleRow ? 0 : moment.sessionMinute;
  for (int minute = 0; minute <= last; ++minute) minutes.push_back(minute);
  const std::vector<DayState> states = SessionStates(*stock, moment, minutes);
  Json trends = Json::array();
  double amountBefore = 0, shares = 0, amount = 0, priceBefore = states.front().price;
  for (const DayState& state : states) {
    const double spent = std::max(0.0, state.amount * 10000.0 - amountBefore);
    amountBefore = state.amount * 10000.0;
    const double traded = state.price > 0 ? spent / state.price : 0;
    shares += traded;
    amount += spent;
    // The volume-weighted price so far: it stays between the session's low and high.
    const double average = shares > 0 ? amount / shares : state.price;
    std::string row =
        FormatDate(state.day) + " " + FormatClock(ClockAtSessionMinute(state.sessionMinute));
    for (const std::string& field :
         {Fixed(priceBefore, 2), Fixed(state.price, 2),
          Fixed(std::max(priceBefore, state.price), 2),
          Fixed(std::min(priceBefore, state.price), 2),
          std::to_string(std::llround(traded / 100.0)), Fixed(spent, 2), Fixed(average, 3)}) {
      row.append(",").append(field);
    }
    trends.push_back(std::move(row));
    priceBefore = state.price;
  }
  const double previousClose = live::Round(states.front().prevClose, 2);
  Json data;
  data["code"] = stock->code;
  data["market"] = std::stoi(std::string(live::MarketNumber(*stock)));
  data["type"] = 2;
  data["status"] = 0;
  data["name"] = GbkToUtf8(stock->name);
  data["decimal"] = 2;
  data["preSettlement"] = 0.0;
  data["preClose"] = previousClose;
  data["beticks"] = "";
  data["trendsTotal"] = trends.size();
  data["time"] = 0;
  data["kind"] = 1;
  data["prePrice"] = previousClose;
  data["tradePeriods"] = live::TradePeriods(moment.sessionDay);
  data["trends"] = std::move(trends);
  return live::JsonAnswer(live::PushEnvelope(std::move(data), 17));
}

}  // namespace zembrin::sim
