// SPDX-License-Identifier: GPL-3.0-or-later
// The price services and the stock ranking against the rest of the simulated market: a candle's
// close is the flow service's close of that day, the last minute is today's close, today's
// ranking figure is the day's main net, and a board's stocks are the board's sector. Each answer
// is also read by the program's own reader.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "live/PriceHistory.h"
#include "live/Readers.h"
#include "live/SectorBoards.h"
#include "live/ServiceUrls.h"
#include "live/StockRanking.h"
#include "sim/LivePages.h"
#include "sim/LiveQuery.h"
#include "sim/Market.h"
#include "tests/sim/PageWalk.h"

namespace zembrin::sim {
namespace {

using nlohmann::json;
using walk::At;
namespace zl = zembrin::live;  // the program's readers, beside the simulator's own live::

// Splits the target at its first '?': the part before it is the path and the part after it is the
// raw query. With no '?', substr(0, npos) keeps the whole target as the path and rawQuery stays
// empty, as for "/api/qt/stock/trends2/get". A path that LiveSiteOf does not place gets status 404
// with empty texts and never reaches LiveAnswer.
SimAnswer Ask(const std::string& target, const MarketMoment& moment,
              Variant variant = Variant::kNormal) {
  SimRequest request;
  const std::size_t mark = target.find('?');
  request.path = target.substr(0, mark);
  if (mark != std::string::npos) request.rawQuery = target.substr(mark + 1);
  const auto site = LiveSiteOf(request);
  if (!site) return {404, "", ""};
  return LiveAnswer(request, *site, moment, variant);
}

// A status other than 200 is only a non-fatal failure, tagged with the target. Parsing runs with
// exceptions off, so a body that is not JSON yields nlohmann's discarded value instead of
// throwing.
json AskJson(const std::string& target, const MarketMoment& moment) {
  const SimAnswer answer = Ask(target, moment);
  EXPECT_EQ(answer.status, 200) << target;
  return json::parse(answer.body, nullptr, false);
}

// date -> close and date -> main net of the daily flow service.
struct FlowDays {
  std::map<std::string, double> close, mainNet;
};

// The URL is built with an empty base like every builder call here, and it is dereferenced
// unchecked. A failed read is a non-fatal failure and leaves both maps empty through value_or. A
// missing close or main net becomes NaN, so a later comparison against it fails rather than
// matching zero. A date that repeats collapses into one key.
FlowDays FlowOf(const std::string& code, const MarketMoment& moment) {
  const std::optional<Text> url = zl::FlowHistoryUrl("", code);
  const std::optional<zl::FlowHistory> history = zl::ReadFlowHistory(Ask(*url, moment).body);
  EXPECT_TRUE(history.has_value());
  FlowDays days;
  for (const zl::FlowDay& day : history.value_or(zl::FlowHistory{}).days) {
    days.close[day.date] = day.close.value_or(NAN);
    days.mainNet[day.date] = day.mainNet.value_or(NAN);
  }
  return days;
}

// One row per stock and moment. The name becomes the suffix of the test name.
struct PriceCase {
  const char* name;
  const char* code;
  const char* date;
  const char* clock;
};

class LivePriceTest : public ::testing::TestWithParam<PriceCase> {};

// Runs for both the unadjusted and the forward-adjusted series. The forward closes must still
// equal the flow service's closes exactly.
TEST_P(LivePriceTest, CandlesCloseWhereTheFlowClosesAndHoldTheirRange) {
  const PriceCase& c = GetParam();
  const MarketMoment moment = At(c.date, c.clock);
  const FlowDays flow = FlowOf(c.code, moment);
  // The flow service must give exactly kLiveFlowDays distinct dates. Dates that repeat would
  // shrink the map and fail here.
  ASSERT_EQ(flow.close.size(), static_cast<std::size_t>(kLiveFlowDays));
  for (const zl::PriceAdjust adjust : {zl::PriceAdjust::kNone, zl::PriceAdjust::kForward}) {
    SCOPED_TRACE(adjust == zl::PriceAdjust::kNone ? "unadjusted" : "forward");
    const std::string body = Ask(*zl::DailyCandlesUrl("", c.code, adjust), moment).body;
    const std::optional<zl::CandleHistory> history = zl::ReadDailyCandles(body);
    ASSERT_TRUE(history.has_value());
    EXPECT_EQ(history->dropped, 0);
    // The full window is served, and none of its candles may be dropped by the reader.
    ASSERT_EQ(CountOf(history->days), zl::kMaxCandleDays);
    EXPECT_EQ(history->days.back().date, FormatDate(moment.sessionDay));
    int matched = 0;
    for (const zl::DailyCandle& day : history->days) {
      SCOPED_TRACE(day.date);
      // Both bounds are checked on every candle, including those older than the flow window.
      EXPECT_LE(day.low, std::min(day.open, day.close));
      EXPECT_GE(day.high, std::max(day.open, day.close));
      ASSERT_TRUE(day.volume && day.amount && day.changePercent);
      EXPECT_GT(*day.volume, 0);
      const auto close = flow.close.find(day.date);
      // Candles older than the flow window have no flow close and are checked only for range and
      // volume.
      if (close == flow.close.end()) continue;
      EXPECT_DOUBLE_EQ(day.close, close->second);
      ++matched;
    }
    // Every flow day must have found a candle of the same date, so the flow dates are a subset of
    // the candle dates.
    EXPECT_EQ(matched, kLiveFlowDays);
  }
}

TEST_P(LivePriceTest, MinutesRunToTheMomentAndEndAtTodaysClose) {
  const PriceCase& c = GetParam();
  const MarketMoment moment = At(c.date, c.clock);
  const std::optional<zl::TrendDay> day =
      zl::ReadTrends(Ask(*zl::TrendsUrl("", c.code), moment).body);
  ASSERT_TRUE(day.has_value());
  // The minute count ties the trend service to the moment: minute zero is 09:30 and each later
  // session minute adds one row.
  ASSERT_EQ(CountOf(day->minutes), moment.sessionMinute + 1);  // 09:30 and every minute run
  EXPECT_EQ(day->minutes.front().time, FormatDate(moment.sessionDay) + " 09:30");
  const std::optional<zl::CandleHistory> candles =
      zl::ReadDailyCandles(Ask(*zl::DailyCandlesUrl("", c.code), moment).body);
  // Two candles are needed because the previous close is compared with the next-to-last candle.
  ASSERT_TRUE(candles.has_value() && candles->days.size() >= 2);
  const zl::DailyCandle& today = candles->days.back();
  // Exact equality: the last minute's price is the day's close, not a rounded copy of it.
  EXPECT_EQ(day->minutes.back().price, today.close);
  EXPECT_EQ(day->previousClose, candles->days[candles->days.size() - 2].close);
  for (const zl::TrendMinute& minute : day->minutes) {
    SCOPED_TRACE(minute.time);
    ASSERT_TRUE(minute.price && minute.average && minute.volume);
    EXPECT_GE(*minute.price, today.low);
    EXPECT_LE(*minute.price, today.high);
    // The average may lie up to 0.0005 outside the day's low and high, while the price must lie
    // inside them exactly.
    EXPECT_GE(*minute.average, today.low - 0.0005);
    EXPECT_LE(*minute.average, today.high + 0.0005);
  }
}

// The rows cover a moment after the close, a morning, an afternoon of another day and a weekend
// date, one stock from each of the four code ranges.
INSTANTIATE_TEST_SUITE_P(
    Moments, LivePriceTest,
    ::testing::Values(PriceCase{"ShanghaiClosed", "600000", "2026-12-11", "15:30"},
                      PriceCase{"ShenzhenMorning", "000001", "2026-12-11", "10:41"},
                      PriceCase{"GrowthAfternoon", "300750", "2026-12-10", "14:02"},
                      PriceCase{"BeijingWeekend", "430047", "2026-12-13", "12:00"}),
    [](const auto& param) { return std::string(param.param.name); });

// In order, the paths give: an unknown code, a known code under the other market prefix, a period
// (klt=102) that is not served, a trend query for an unknown code, and a trend path with no query
// at all. Each answers 200 with null data.
TEST(LivePriceTest, UnknownCodesAndOtherPeriodsGiveNullData) {
  const MarketMoment moment = At("2026-12-11", "15:30");
  const std::string paths[] = {
      "/api/qt/stock/kline/get?secid=1.999999&klt=101&fqt=1",
      "/api/qt/stock/kline/get?secid=0.600000&klt=101&fqt=1",  // a wrong market
      "/api/qt/stock/kline/get?secid=1.600000&klt=102&fqt=1",  // weeks are not served
      "/api/qt/stock/trends2/get?secid=1.999999&ndays=1",     "/api/qt/stock/trends2/get",
  };
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(AskJson(path, moment)["data"].is_null());
  }
  // lmt=7 cuts the daily series to exactly seven candles.
  const std::optional<zl::CandleHistory> few = zl::ReadDailyCandles(
      Ask("/api/qt/stock/kline/get?secid=1.600000&klt=101&fqt=1&lmt=7", moment).body);
  ASSERT_TRUE(few.has_value());
  EXPECT_EQ(CountOf(few->days), 7);
}

// --- the stock ranking ---------------------------------------------------------------------

using Kind = zl::RankScope::Kind;

// FindStock is dereferenced unchecked, so this only takes codes of the simulated universe. The
// suffix is compared with "SH", "SZ" and "BJ" in the cases.
std::string ExchangeOfCode(const std::string& code) {
  return std::string(live::ExchangeSuffix(*FindStock(code)));
}

// days is how many of the latest flow days the period's figure sums. exchanges holds the suffixes
// whose stocks fall in scope. An empty scope with all three suffixes is the whole market.
struct RankingCase {
  const char* name;
  zl::RankPeriod period;
  int days;
  zl::RankDirection direction;
  zl::RankScope scope;
  std::set<std::string> exchanges;
};

class LiveRankingTest : public ::testing::TestWithParam<RankingCase> {};

TEST_P(LiveRankingTest, RanksTheScopesStocksByThePeriodsFlow) {
  const RankingCase& c = GetParam();
  const MarketMoment moment = At("2026-12-11", "15:30");
  const std::optional<Text> url = zl::StockRankingUrl("", c.period, c.direction, c.scope);
  ASSERT_TRUE(url.has_value());
  const std::optional<zl::StockRanking> ranking =
      zl::ReadStockRanking(Ask(*url, moment).body, c.period);
  ASSERT_TRUE(ranking.has_value());
  std::size_t inScope = 0;
  // count() is 0 or 1, so inScope is the number of universe stocks on the scope's exchanges.
  for (const Stock& stock : Stocks()) inScope += c.exchanges.count(ExchangeOfCode(stock.code));
  ASSERT_GT(inScope, 0u);
  EXPECT_EQ(ranking->total, static_cast<long long>(inScope));
  // The total counts every stock in scope, but the rows stop at kMaxRankingRows.
  ASSERT_EQ(ranking->rows.size(), std::min<std::size_t>(inScope, zl::kMaxRankingRows));
  // Inflow rows must fall and outflow rows must rise. Starting at +inf or -inf lets the first row
  // pass either way.
  double previous = c.direction == zl::RankDirection::kInflow ? INFINITY : -INFINITY;
  for (const zl::RankedStock& row : ranking->rows) {
    SCOPED_TRACE(row.code);
    EXPECT_TRUE(c.exchanges.count(ExchangeOfCode(row.code)));
    ASSERT_TRUE(row.mainNet && row.superLargeNet && row.largeNet && row.price);
    if (c.direction == zl::RankDirection::kInflow) {
      EXPECT_LE(*row.mainNet, previous);
    } else {
      EXPECT_GE(*row.mainNet, previous);
    }
    previous = *row.mainNet;
    // The main net is the super-large net plus the large net, within 0.11.
    EXPECT_NEAR(*row.mainNet, *row.superLargeNet + *row.largeNet, 0.11);
    // The period's figure is the flow service's days summed.
    const FlowDays flow = FlowOf(row.code, moment);
    double sum = 0;
    int counted = 0;
    // Walks back from the latest date and sums at most c.days entries. For kThreeDays that is the
    // three latest days. With fewer days stored, it sums them all.
    for (auto day = flow.mainNet.rbegin(); day != flow.mainNet.rend() && counted < c.days;
         ++day, ++counted) {
      sum += day->second;
    }
    // The slack grows by 0.05 a day: 0.06 for one day and 0.51 for ten.
    EXPECT_NEAR(*row.mainNet, sum, 0.05 * c.days + 0.01);
    // For the one-day period the figure must be the latest flow day exactly, not just near it.
    if (c.days == 1) {
      EXPECT_DOUBLE_EQ(*row.mainNet, flow.mainNet.rbegin()->second);
    }
  }
}

// Each exchange gets its own scope once; the two all-market cases differ only in direction.
INSTANTIATE_TEST_SUITE_P(PeriodsAndScopes, LiveRankingTest,
                         ::testing::Values(RankingCase{"TodayAllInflow",
                                                       zl::RankPeriod::kToday,
                                                       1,
                                                       zl::RankDirection::kInflow,
                                                       {},
                                                       {"SH", "SZ", "BJ"}},
                                           RankingCase{"TodayAllOutflow",
                                                       zl::RankPeriod::kToday,
                                                       1,
                                                       zl::RankDirection::kOutflow,
                                                       {},
                                                       {"SH", "SZ", "BJ"}},
                                           RankingCase{"ThreeDaysShanghai",
                                                       zl::RankPeriod::kThreeDays,
                                                       3,
                                                       zl::RankDirection::kInflow,
                                                       {Kind::kShanghai, ""},
                                                       {"SH"}},
                                           RankingCase{"FiveDaysShenzhen",
                                                       zl::RankPeriod::kFiveDays,
                                                       5,
                                                       zl::RankDirection::kOutflow,
                                                       {Kind::kShenzhen, ""},
                                                       {"SZ"}},
                                           RankingCase{"TenDaysBeijing",
                                                       zl::RankPeriod::kTenDays,
                                                       10,
                                                       zl::RankDirection::kInflow,
                                                       {Kind::kBeijing, ""},
                                                       {"BJ"}}),
                         [](const auto& param) { return std::string(param.param.name); });

// The boards of the sector ranking of `kind` today, as the program reads them.
std::vector<zl::SectorFlowRow> Boards(zl::BoardKind kind, const MarketMoment& moment) {
  std::vector<zl::SectorFlowRow> boards;
  // Reads at most three pages and stops at the first page the reader rejects, so boards after page
  // 3 are not checked.
  for (int page = 1; page <= 3; ++page) {
    const std::optional<zl::SectorFlowPage> read = zl::ReadSectorFlowPage(
        Ask(zl::SectorRankingUrl("", kind, zl::FlowPeriod::kToday, page), moment).body,
        zl::FlowPeriod::kToday);
    if (!read) break;
    boards.insert(boards.end(), read->rows.begin(), read->rows.end());
  }
  return boards;
}

// Each board of the three kinds is ranked within its own scope, for today and for ten days.
// Today's industry rows are gathered to check that the industry boards divide the universe.
TEST(LiveRankingTest, ABoardsStocksAreItsSectorsWithItsLeaderAmongThem) {
  const MarketMoment moment = At("2026-12-11", "15:30");
  std::multiset<std::string> industryStocks;
  for (const zl::BoardKind kind :
       {zl::BoardKind::kIndustry, zl::BoardKind::kConcept, zl::BoardKind::kRegion}) {
    for (const zl::SectorFlowRow& board : Boards(kind, moment)) {
      SCOPED_TRACE(board.boardCode);
      for (const zl::RankPeriod period : {zl::RankPeriod::kToday, zl::RankPeriod::kTenDays}) {
        const std::optional<zl::StockRanking> ranking =
            zl::ReadStockRanking(Ask(*zl::StockRankingUrl("", period, zl::RankDirection::kInflow,
                                                          {Kind::kBoard, board.boardCode}),
                                     moment)
                                     .body,
                                 period);
        ASSERT_TRUE(ranking.has_value());
        // An empty leader code is a board with no simulated stock. Its scoped ranking must be
        // empty for both periods.
        if (board.leaderCode.empty()) {
          EXPECT_TRUE(ranking->rows.empty());  // no stock of the board is simulated
          continue;
        }
        bool leaderFound = false;
        std::set<int> sectors;
        for (const zl::RankedStock& row : ranking->rows) {
          leaderFound = leaderFound || row.code == board.leaderCode;
          // FindStock is dereferenced, so every ranked code must belong to the universe.
          sectors.insert(FindStock(row.code)->sector);
          if (kind == zl::BoardKind::kIndustry && period == zl::RankPeriod::kToday) {
            industryStocks.insert(row.code);
          }
        }
        EXPECT_TRUE(leaderFound);
        // All of a board's stocks share one sector; a board that mixes sectors fails here.
        EXPECT_EQ(sectors.size(), 1u);
      }
    }
  }
  // Every stock is in exactly one industry board.
  std::multiset<std::string> all;
  for (const Stock& stock : Stocks()) all.insert(stock.code);
  // The multiset comparison fails both for a stock in no industry board and for a stock in two.
  EXPECT_EQ(industryStocks, all);
}

// The codes are two unused numbers and one with no digits. Each must give null data, and the
// reader must turn that into an empty ranking equal to a default StockRanking, not nullopt. The
// parse here throws on a body that is not JSON.
TEST(LiveRankingTest, AnUnknownBoardGetsTheEmptyAnswer) {
  const MarketMoment moment = At("2026-12-11", "15:30");
  for (const char* code : {"BK9999", "BK1589", "BKXXXX"}) {
    SCOPED_TRACE(code);
    const std::string body =
        Ask(std::string("/api/qt/clist/get?pn=1&pz=100&po=1&np=1&fltt=2&invt=2&fid=f62&fs=b:") +
                code + "&fields=f12,f14,f2,f3,f62",
            moment)
            .body;
    EXPECT_TRUE(json::parse(body)["data"].is_null());
    EXPECT_EQ(zl::ReadStockRanking(body, zl::RankPeriod::kToday), zl::StockRanking{});
  }
}

TEST(LiveRankingTest, PagesAndTheListingStayApart) {
  const MarketMoment moment = At("2026-12-11", "15:30");
  const std::string ranking =
      "/api/qt/clist/get?po=1&np=1&fltt=2&invt=2&fid=f62&fs=m:1+t:2,m:1+t:23,m:0+t:6,m:0+t:80"
      "&fields=f12,f62";
  // The same query is asked for pages 1 and 2 of seven rows.
  const json first = AskJson(ranking + "&pn=1&pz=7", moment);
  const json second = AskJson(ranking + "&pn=2&pz=7", moment);
  ASSERT_EQ(first["data"]["diff"].size(), 7u);
  // po=1 orders the rows descending across pages, so page 1's last f62 is at least page 2's first.
  // The comparison uses nlohmann's json ordering.
  EXPECT_GE(first["data"]["diff"][6]["f62"], second["data"]["diff"][0]["f62"]);
  // A page past the last row gives null data, not an empty list.
  EXPECT_TRUE(AskJson(ranking + "&pn=99&pz=100", moment)["data"].is_null());
  const json whole = AskJson(ranking + "&pn=1&pz=500", moment)["data"];
  // A page size of 500 is cut to 100 rows, or to the total when there are fewer.
  EXPECT_EQ(whole["diff"].size(), std::min<std::size_t>(100, whole["total"].get<std::size_t>()));
  // The listing asks by code and gets codes and markets, not flows.
  const json listing = AskJson(
      "/api/qt/clist/get?pn=1&pz=5&po=0&np=1&fltt=2&invt=2&fid=f12&fs=m:0+t:6,m:1+t:2"
      "&fields=f12,f13,f14",
      moment);
  // The listing asks only for fields f12, f13 and f14 and sorts by f12, so its rows must not carry
  // f62.
  EXPECT_FALSE(listing["data"]["diff"][0].contains("f62"));
}

}  // namespace
}  // namespace zembrin::sim
