// SPDX-License-Identifier: GPL-3.0-or-later
// The batch list service: today's quote and flow of each secid asked for, in the order asked,
// from the same market model as the flow services. Unknown secids are left out, as the service
// leaves them out; none known gives `data` null. A stock with a lever shows the lever's price and
// main net, with the figures that follow from them.
#include <algorithm>
#include <vector>

#include "sim/Format.h"
#include "sim/LivePages.h"
#include "sim/LiveQuery.h"
#include "text/Gbk.h"

namespace zembrin::sim {
namespace {

using live::Json;

// The service answers a hundred; a few more are read so that a client over the bound is seen
// to be served what it asked, never an unbounded list.
constexpr std::size_t kMaxSecids = 200;
constexpr int kFiveDays = 5;

const Stock* StockOf(std::string_view secid) {
  const std::size_t dot = secid.find('.');
  if (dot == std::string_view::npos) return nullptr;
  const Stock* stock = live::StockByCode(secid.substr(dot + 1));
  if (stock == nullptr || secid.substr(0, dot) != live::MarketNumber(*stock)) return nullptr;
  return stock;
}

double Share(double yuan, double turnoverYuan) {
  return live::Round(turnoverYuan > 0 ? yuan / turnoverYuan * 100.0 : 0.0, 2);
}

// Unix seconds of the day's clock minute, China time.
long long StampOf(DayNumber day, int sessionMinute) {
  const int clock = ClockAtSessionMinute(std::max(sessionMinute, 0));
  return static_cast<long long>(day) * 86400 + clock * 60LL - 8 * 3600LL;
}

// The moved main net goes to the super-large orders and the small ones take the other side,
// so that main = large + super-large and the four still sum to zero.
void Move(live::Buckets& buckets, double& fiveDayMain, double mainNet) {
  const double shift = mainNet - buckets.Main();
  buckets.superLarge += shift;
  buckets.small -= shift;
  fiveDayMain += shift;
}

Json RowOf(const Stock& stock, const MarketMoment& moment, const Lever* lever) {
  const std::vector<DayState> days = RecentDays(stock, moment, kFiveDays);
  DayState today = days.front();
  live::Buckets b = live::BucketsOf(today.flows);
  const double turnover = today.amount * 10000.0;
  double fiveDayMain = 0;
  for (const DayState& day : days) fiveDayMain += live::BucketsOf(day.flows).Main();
  if (lever != nullptr && lever->price) today.price = *lever->price;
  if (lever != nullptr && lever->mainNet) Move(b, fiveDayMain, *lever->mainNet);
  Json row;
  row["f2"] = live::Round(today.price, 2);
  row["f3"] = today.ChangePercent();
  row["f12"] = stock.code;
  row["f14"] = GbkToUtf8(stock.name);
  row["f62"] = live::Round(b.Main(), 1);
  row["f66"] = live::Round(b.superLarge, 1);
  row["f69"] = Share(b.superLarge, turnover);
  row["f72"] = live::Round(b.large, 1);
  row["f75"] = Share(b.large, turnover);
  row["f78"] = live::Round(b.medium, 1);
  row["f81"] = Share(b.medium, turnover);
  row["f84"] = live::Round(b.small, 1);
  row["f87"] = Share(b.small, turnover);
  row["f124"] = StampOf(today.day, today.sessionMinute);
  row["f164"] = live::Round(fiveDayMain, 1);
  row["f184"] = Share(b.Main(), turnover);
  return row;
}

}  // namespace

SimAnswer LiveWatchAnswer(const SimRequest& request, const MarketMoment& moment, Variant variant,
                          const Levers& levers) {
  Json body;
  body["rc"] = 0;
  body["rt"] = 11;
  const std::string secids = live::Param(request, "secids");
  Json diff = Json::array();
  std::size_t read = 0;
  std::size_t start = 0;
  while (start <= secids.size() && read < kMaxSecids && variant != Variant::kNoData) {
    const std::size_t comma = std::min(secids.find(',', start), secids.size());
    const Stock* stock = StockOf(std::string_view(secids).substr(start, comma - start));
    ++read;
    start = comma + 1;
    if (stock == nullptr) continue;
    const auto lever = levers.find(stock->code);
    diff.push_back(RowOf(*stock, moment, lever == levers.end() ? nullptr : &lever->second));
    if (variant == Variant::kSingleRow) break;
  }
  if (diff.empty()) {
    body["data"] = nullptr;
  } else {
    Json data;
    data["total"] = diff.size();
    data["diff"] = std::move(diff);
    body["data"] = std::move(data);
  }
  return live::JsonAnswer(body);
}

}  // namespace zembrin::sim
