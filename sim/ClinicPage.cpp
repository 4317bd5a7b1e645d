// SPDX-License-Identifier: GPL-3.0-or-later
// Data site B: the stock clinic, seven indicators with an evaluation and a rating each.
//
// Only the evaluation cells are written as a bare "<td>"; every other cell carries a class, so
// that the bare cells come out in the order the clinic reads them. Between the second and the
// third indicator sits the overall score, a bare cell of its own.
#include <algorithm>
#include <cmath>
#include <vector>

#include "sim/Format.h"
#include "sim/Market.h"
#include "sim/Pages.h"
#include "sim/Random.h"
#include "text/Gbk.h"

namespace zembrin::sim {

namespace {

std::string G(const char8_t* text) {
  return Utf8ToGbk(reinterpret_cast<const char*>(text));
}

// Always writes five symbols, the first count of them filled; a count of 5 or more fills all five.
std::string Stars(int count) {
  std::string stars;
  for (int i = 0; i < 5; ++i) stars += G(i < count ? u8"★" : u8"☆");
  return stars;
}

struct Evaluation {
  std::string detail;
  std::string rating;
};

// Averages the count newest prices, or all of them if there are fewer, and gives 0 for an empty
// list.
double AverageClose(const std::vector<DayState>& days, std::size_t count) {
  count = std::min(count, days.size());
  if (count == 0) return 0;
  double sum = 0;
  for (std::size_t i = 0; i < count; ++i) sum += days[i].price;
  return sum / static_cast<double>(count);
}

Cents NetOver(const std::vector<DayState>& days, std::size_t count) {
  Cents sum = 0;
  for (std::size_t i = 0; i < std::min(count, days.size()); ++i) sum += days[i].flows.Net();
  return sum;
}

// The main cost weights the 20-day average twice as heavily as the 5-day one. With averages of 10
// and 11 it is 10.67, and a price of 11 lies about 3.1% above it, which selects the profit
// wording.
Evaluation CostPosition(const std::vector<DayState>& days) {
  const double price = days.front().price;
  const double shortCost = AverageClose(days, 5);
  const double midCost = AverageClose(days, 20);
  const double mainCost = (shortCost + 2 * midCost) / 3;
  const double gap = (price - mainCost) / mainCost * 100.0;
  Evaluation e;
  e.detail = G(u8"主力平均持仓成本约") + Fixed(mainCost, 2) + G(u8"元，现价") + Fixed(price, 2) +
             G(gap >= 0 ? u8"元，高出成本" : u8"元，低于成本") + Fixed(std::fabs(gap), 2) + "%" +
             G(gap >= 0 ? u8"，主力处于获利状态。" : u8"，主力处于套牢状态。");
  e.rating =
      G(u8"短期成本") + Fixed(shortCost, 2) + G(u8"元 中期成本") + Fixed(midCost, 2) + G(u8"元");
  return e;
}

// Intensity is the absolute five-day net flow divided by five days of amount. Stars are 1 plus 60
// times intensity, clamped to 1..5, so 0.05 gives 4 and the strongest wording. The flow is printed
// as a magnitude, with its direction given by the wording.
Evaluation Anomaly(const std::vector<DayState>& days) {
  const Cents net = NetOver(days, 5);
  double amount = 0;
  for (std::size_t i = 0; i < std::min<std::size_t>(5, days.size()); ++i) amount += days[i].amount;
  const double intensity = amount > 0 ? std::fabs(static_cast<double>(net) / 100.0) / amount : 0;
  const int stars = std::clamp(1 + static_cast<int>(intensity * 60), 1, 5);
  Evaluation e;
  e.detail = G(u8"近5日主力资金") + G(net >= 0 ? u8"净流入" : u8"净流出") +
             Money(net >= 0 ? net : -net) + G(u8"万元，资金异动程度：") +
             G(stars >= 4 ? u8"剧烈。" : (stars >= 2 ? u8"温和。" : u8"平静。"));
  e.rating = G(u8"异动评级：") + Stars(stars);
  return e;
}

// A price of 10 against a 20-day average of 9.5 gives a trend of 0.05 and a score of 60+20 = 80;
// the score is clamped to 20..95.
std::string OverallScore(const std::vector<DayState>& days, const MarketMoment& moment) {
  const double trend = (days.front().price - AverageClose(days, 20)) / days.front().price;
  const int score = std::clamp(60 + static_cast<int>(trend * 400), 20, 95);
  return G(u8"综合评分") + std::to_string(score) + G(u8"分，诊断日期") +
         FormatDate(moment.sessionDay);
}

// Compares the newest main-force share with the entry five back, or the last one if fewer exist.
// The value is divided by 100 to give a percent, and the rating thresholds are 40 and 25.
Evaluation Holding(const std::vector<HolderShares>& holders) {
  const double now = static_cast<double>(holders[0].MainForce()) / 100.0;
  const double before =
      static_cast<double>(holders[std::min<std::size_t>(5, holders.size() - 1)].MainForce()) /
      100.0;
  Evaluation e;
  e.detail = G(u8"主力持仓比重约") + Fixed(now, 2) + "%" +
             G(now >= before ? u8"，较一周前上升" : u8"，较一周前下降") +
             Fixed(std::fabs(now - before), 2) + G(u8"个百分点。");
  e.rating =
      G(u8"控盘程度：") + G(now >= 40 ? u8"高度控盘" : (now >= 25 ? u8"中度控盘" : u8"轻度控盘"));
  return e;
}

// The cycle length is 3 plus eight times the drawn value, truncated. The window date is found by
// stepping forward that many trading days, skipping weekends.
Evaluation TimeWindow(const Stock& stock, const MarketMoment& moment) {
  const int cycle = 3 + static_cast<int>(Uniform(StockSeed(stock), kStreamClinic, 1) * 8);
  DayNumber next = moment.sessionDay;
  for (int i = 0; i < cycle; ++i) {
    do {
      ++next;
    } while (!IsTradingDay(next));
  }
  Evaluation e;
  e.detail = G(u8"下一时间窗口在") + FormatDate(next) + G(u8"前后，注意变盘可能。");
  e.rating = G(u8"变盘周期：") + std::to_string(cycle) + G(u8"个交易日");
  return e;
}

// Measures from the previous close of the day 20 entries back (or the oldest entry) to the newest
// price; a move of ±2% is the neutral band.
Evaluation Strength(const std::vector<DayState>& days) {
  const std::size_t back = std::min<std::size_t>(20, days.size() - 1);
  const double gain = (days.front().price - days[back].prevClose) / days[back].prevClose * 100.0;
  Evaluation e;
  e.detail = G(u8"近20日") + G(gain >= 0 ? u8"涨幅" : u8"跌幅") + Fixed(std::fabs(gain), 2) + "%" +
             G(gain >= 2 ? u8"，强于同期大盘。"
                         : (gain <= -2 ? u8"，弱于同期大盘。" : u8"，与大盘同步。"));
  e.rating = G(u8"强弱评级：") + G(gain >= 2 ? u8"偏强" : (gain <= -2 ? u8"偏弱" : u8"中性"));
  return e;
}

// A move inside ±1% counts as sideways.
const char8_t* Direction(double from, double to) {
  const double move = (to - from) / from;
  return move > 0.01 ? u8"向上" : (move < -0.01 ? u8"向下" : u8"震荡");
}

// Only the mid-term direction decides the rating; the short-term and long-term directions appear
// only in the detail.
Evaluation Trend(const std::vector<DayState>& days) {
  const double price = days.front().price;
  const char8_t* shortTerm = Direction(AverageClose(days, 5), price);
  const char8_t* midTerm = Direction(AverageClose(days, 20), price);
  const char8_t* longTerm = Direction(AverageClose(days, 60), price);
  Evaluation e;
  e.detail = G(u8"短期趋势") + G(shortTerm) + G(u8"，中期趋势") + G(midTerm) + G(u8"，长期趋势") +
             G(longTerm) + G(u8"。");
  const bool up = std::u8string_view(midTerm) == u8"向上";
  const bool down = std::u8string_view(midTerm) == u8"向下";
  e.rating = G(u8"趋势评级：") + G(up ? u8"看多" : (down ? u8"看空" : u8"中性"));
  return e;
}

// The range starts from today's low and high, then widens to any of the ten newest closing prices;
// support and resistance lie 1% outside it.
Evaluation SupportResistance(const std::vector<DayState>& days) {
  double low = days.front().low;
  double high = days.front().high;
  for (std::size_t i = 0; i < std::min<std::size_t>(10, days.size()); ++i) {
    low = std::min(low, days[i].price);
    high = std::max(high, days[i].price);
  }
  const std::string support = Fixed(low * 0.99, 2);
  const std::string resistance = Fixed(high * 1.01, 2);
  Evaluation e;
  e.detail =
      G(u8"短线支撑位") + support + G(u8"元，压力位") + resistance + G(u8"元，关注区间突破方向。");
  e.rating = G(u8"支撑") + support + G(u8"元 压力") + resistance + G(u8"元");
  return e;
}

// The detail and the rating are the row's two bare cells, read in this order.
std::string IndicatorRow(const char8_t* name, const Evaluation& e) {
  return "<tr><th class=\"item\">" + G(name) + "</th><td>" + e.detail + "</td><td>" + e.rating +
         "</td></tr>\n";
}

std::string PageHead(const std::string& title) {
  return "<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; "
         "charset=gb2312\">\n<title>" +
         title + "</title>\n</head>\n<body>\n";
}

}  // namespace

std::string ClinicPage(const Stock& stock, const MarketMoment& moment, Variant variant) {
  if (variant == Variant::kNoData) return ClinicNoData();
  // 61 days give the 60-day average and the 20-day lookback their full depth.
  const std::vector<DayState> days = RecentDays(stock, moment, 61);
  const std::vector<HolderShares> holders = HolderHistory(stock, moment, 6);
  std::string page = PageHead(stock.name + G(u8" 个股门诊"));
  page += "<div class=\"caption\">" + stock.name + "(" + stock.code + ") " + G(u8"个股门诊") +
          "</div>\n<table class=\"clinic\">\n";
  page += IndicatorRow(u8"成本定位", CostPosition(days));
  // kSingleRow ends the page after the first indicator, without the closing note.
  if (variant == Variant::kSingleRow) return page + "</table>\n</body>\n</html>\n";
  page += IndicatorRow(u8"异动测度", Anomaly(days));
  // The second cell carries a class so that only the score is read as a bare cell between the
  // second and third indicators.
  page += "<tr><th class=\"item\">" + G(u8"综合诊断") + "</th><td>" + OverallScore(days, moment) +
          "</td><td class=\"blank\"></td></tr>\n";
  page += IndicatorRow(u8"持仓比重", Holding(holders));
  page += IndicatorRow(u8"时间之窗", TimeWindow(stock, moment));
  page += IndicatorRow(u8"强弱指标", Strength(days));
  page += IndicatorRow(u8"趋势动向", Trend(days));
  page += IndicatorRow(u8"支撑压力", SupportResistance(days));
  page += "</table>\n<div class=\"note\">" + G(u8"以上内容仅供参考，不构成投资建议。") +
          "</div>\n</body>\n</html>\n";
  return page;
}

std::string ClinicNoData() {
  return PageHead(G(u8"个股门诊")) + "<div class=\"error\">" + G(u8"暂无该股票的个股诊断信息。") +
         "</div>\n</body>\n</html>\n";
}

}  // namespace zembrin::sim
