// SPDX-License-Identifier: GPL-3.0-or-later
// The flow services: net flow by order size per day (about 120 days, oldest first) and per
// minute of the session day (cumulative since the open), keyed by a secid "1.600000".
#include <algorithm>
#include <vector>

#include "sim/Format.h"
#include "sim/LivePages.h"
#include "sim/LiveQuery.h"
#include "text/Gbk.h"

namespace zembrin::sim {

namespace {

using live::Json;

// The intraday reply names the session's trading periods before its rows; the daily one does not.
Json FlowData(const Stock& stock, Json klines, Json tradePeriods = nullptr) {
  Json data;
  data["code"] = stock.code;
  data["market"] = std::stoi(std::string(live::MarketNumber(stock)));
  data["name"] = GbkToUtf8(stock.name);
  if (!tradePeriods.is_null()) data["tradePeriods"] = std::move(tradePeriods);
  data["klines"] = std::move(klines);
  return data;
}

std::string Amount(double yuan) {
  return Fixed(yuan, 1);
}

std::string ShareOf(double yuan, double turnoverYuan) {
  return Fixed(turnoverYuan > 0 ? yuan / turnoverYuan * 100.0 : 0.0, 2);
}

std::string DayRow(const DayState& day) {
  const live::Buckets b = live::BucketsOf(day.flows);
  const double turnover = day.amount * 10000.0;
  std::string row = FormatDate(day.day);
  for (const std::string& field :
       {Amount(b.Main()), Amount(b.small), Amount(b.medium), Amount(b.large), Amount(b.superLarge),
        ShareOf(b.Main(), turnover), ShareOf(b.small, turnover), ShareOf(b.medium, turnover),
        ShareOf(b.large, turnover), ShareOf(b.superLarge, turnover), Fixed(day.price, 2),
        Fixed(day.ChangePercent(), 2), std::string("0.00"), std::string("0.00")}) {
    row += "," + field;
  }
  return row;
}

std::string MinuteRow(const DayState& state) {
  const live::Buckets b = live::BucketsOf(state.flows);
  std::string row =
      FormatDate(state.day) + " " + FormatClock(ClockAtSessionMinute(state.sessionMinute));
  // Appended rather than "," + Amount(...): GCC 12 at -O3 warns falsely (-Wrestrict, GCC bug
  // 105651) on the insert at the front that operator+ makes of it.
  for (double yuan : {b.Main(), b.small, b.medium, b.large, b.superLarge}) {
    row.append(",").append(Amount(yuan));
  }
  return row;
}

}  // namespace

SimAnswer LiveDayFlowAnswer(const SimRequest& request, const MarketMoment& moment,
                            Variant variant) {
  const Stock* stock = live::StockOfSecid(live::Param(request, "secid"));
  if (stock == nullptr || variant == Variant::kNoData)
    return live::JsonAnswer(live::PushEnvelope(nullptr, 0));
  // lmt=0 (or none) asks for everything the service keeps; a positive lmt for the newest days.
  const int days = std::min(
      kLiveFlowDays, live::Count(live::Param(request, "lmt"), 1, 100000).value_or(kLiveFlowDays));
  std::vector<DayState> states =
      RecentDays(*stock, moment, variant == Variant::kSingleRow ? 1 : days);
  std::reverse(states.begin(), states.end());
  Json klines = Json::array();
  for (const DayState& day : states) klines.push_back(DayRow(day));
  return live::JsonAnswer(live::PushEnvelope(FlowData(*stock, std::move(klines)), 0));
}

SimAnswer LiveMinuteFlowAnswer(const SimRequest& request, const MarketMoment& moment,
                               Variant variant) {
  const Stock* stock = live::StockOfSecid(live::Param(request, "secid"));
  if (stock == nullptr || variant == Variant::kNoData)
    return live::JsonAnswer(live::PushEnvelope(nullptr, 0));
  std::vector<int> minutes;
  const int last =
      variant == Variant::kSingleRow ? std::min(1, moment.sessionMinute) : moment.sessionMinute;
  for (int minute = 1; minute <= last; ++minute) minutes.push_back(minute);
  Json klines = Json::array();
  for (const DayState& state : SessionStates(*stock, moment, minutes)) {
    klines.push_back(MinuteRow(state));
  }
  return live::JsonAnswer(live::PushEnvelope(
      FlowData(*stock, std::move(klines), live::TradePeriods(moment.sessionDay)), 0));
}

}  // namespace zembrin::sim
