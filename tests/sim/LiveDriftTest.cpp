// SPDX-License-Identifier: GPL-3.0-or-later
// What the services drift into, as the simulator speaks it and the live readers take it: "-" in
// every figure's place, and a Beijing stock under one of the 92xxxx codes, in every form of every
// site.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <httplib.h>

#include "live/PriceHistory.h"
#include "live/Readers.h"
#include "live/SectorBoards.h"
#include "live/ServiceUrls.h"
#include "live/StockRanking.h"
#include "live/WatchBatch.h"
#include "sim/LivePages.h"
#include "sim/SimServer.h"
#include "tests/sim/PageWalk.h"
#include "text/Gbk.h"

namespace zembrin::sim {
namespace {

using live::Figure;
using walk::At;

// Calls the live site handlers directly, with no server. It splits the target at the first ?, uses
// a fixed host, and returns 404 with an empty body when no live site takes the path.
SimAnswer Ask(const std::string& target, const MarketMoment& moment, Variant variant) {
  SimRequest request;
  const std::size_t mark = target.find('?');
  request.path = target.substr(0, mark);
  if (mark != std::string::npos) request.rawQuery = target.substr(mark + 1);
  request.hostPort = "127.0.0.1:8650";
  const auto site = LiveSiteOf(request);
  if (!site) return {404, "", ""};
  return LiveAnswer(request, *site, moment, variant);
}

// What a reader made of a reply: how many rows, and every figure of them.
struct Reading {
  int rows = -1;  // -1: not the service's answer
  std::vector<Figure> figures;
};

// Flattens every row's figures into one list, so a dashed answer can be compared with the normal
// one figure for figure. A failed read leaves rows at -1.
template <typename Row>
Reading Rows(const std::optional<std::vector<Row>>& rows,
             const std::function<std::vector<Figure>(const Row&)>& figuresOf) {
  Reading reading;
  if (!rows) return reading;
  reading.rows = CountOf(*rows);
  for (const Row& row : *rows) {
    for (const Figure& figure : figuresOf(row)) reading.figures.push_back(figure);
  }
  return reading;
}

// The reader returns a whole history, of which only the days are read. A failed read becomes
// nullopt, so rows stays -1.
Reading History(std::string_view body) {
  const auto history = live::ReadFlowHistory(body);
  return Rows<live::FlowDay>(history ? std::optional(history->days) : std::nullopt,
                             [](const live::FlowDay& d) -> std::vector<Figure> {
                               return {d.mainNet,      d.smallNet,          d.mediumNet,
                                       d.largeNet,     d.superLargeNet,     d.mainPercent,
                                       d.smallPercent, d.mediumPercent,     d.largePercent,
                                       d.close,        d.superLargePercent, d.changePercent};
                             });
}

Reading Minutes(std::string_view body) {
  return Rows<live::FlowMinute>(
      live::ReadFlowMinutes(body), [](const live::FlowMinute& m) -> std::vector<Figure> {
        return {m.mainNet, m.smallNet, m.mediumNet, m.largeNet, m.superLargeNet};
      });
}

// Read as the today period, the one the sector URL below asks for.
Reading Sectors(std::string_view body) {
  const auto page = live::ReadSectorFlowPage(body, live::FlowPeriod::kToday);
  return Rows<live::SectorFlowRow>(page ? std::optional(page->rows) : std::nullopt,
                                   [](const live::SectorFlowRow& b) -> std::vector<Figure> {
                                     return {b.changePercent, b.mainNet,      b.mainPercent,
                                             b.superLargeNet, b.largeNet,     b.mediumNet,
                                             b.smallNet,      b.smallPercent, b.superLargePercent,
                                             b.largePercent,  b.mediumPercent};
                                   });
}

Reading Watch(std::string_view body) {
  return Rows<WatchQuote>(live::ReadWatchBatch(body), [](const WatchQuote& q) {
    return std::vector<Figure>{q.price,       q.changePercent, q.mainNet,
                               q.mainPercent, q.largeNet,      q.mediumNet,
                               q.smallNet,    q.superLargeNet, q.mainNet5Day};
  });
}

Reading Counts(std::string_view body) {
  return Rows<live::HolderCountReport>(
      live::ReadHolderCounts(body), [](const live::HolderCountReport& r) -> std::vector<Figure> {
        return {r.holderCount, r.holderCountChange, r.holderCountChangePercent, r.averageShares};
      });
}

Reading Classes(std::string_view body) {
  return Rows<live::HolderClassRow>(
      live::ReadHolderClasses(body), [](const live::HolderClassRow& r) -> std::vector<Figure> {
        return {r.organisationCount, r.sharesPercent, r.changePercent};
      });
}

Reading Scores(std::string_view body) {
  return Rows<live::StockScore>(
      live::ReadStockScores(body), [](const live::StockScore& s) -> std::vector<Figure> {
        return {s.primeCost, s.organisationParticipation, s.totalScore, s.rank, s.focus};
      });
}

Reading Ranking(std::string_view body) {
  const auto ranking = live::ReadStockRanking(body, live::RankPeriod::kToday);
  return Rows<live::RankedStock>(
      ranking ? std::optional(ranking->rows) : std::nullopt,
      [](const live::RankedStock& r) -> std::vector<Figure> {
        return {r.price, r.changePercent, r.mainNet, r.largeNet, r.smallNet};
      });
}

Reading Trends(std::string_view body) {
  const auto day = live::ReadTrends(body);
  return Rows<live::TrendMinute>(day ? std::optional(day->minutes) : std::nullopt,
                                 [](const live::TrendMinute& m) -> std::vector<Figure> {
                                   return {m.price, m.average, m.volume, m.amount};
                                 });
}

// One template serves both quote stations, which share LiveQuote. A quote counts as one row of
// four figures.
template <std::optional<live::LiveQuote> (*Read)(std::string_view)>
Reading Quote(std::string_view body) {
  const std::optional<live::LiveQuote> quote = Read(body);
  if (!quote) return {};
  return {1, {quote->price, quote->previousClose, quote->change, quote->changePercent}};
}

// A service to check: its name, the target its URL builder gives (optional, and asserted present),
// and the reader that turns the body into a Reading.
struct Service {
  const char* name;
  std::optional<Text> url;
  Reading (*read)(std::string_view);
};

// The watch batch always asks for 600519 together with the code under test. The holder classes ask
// for the report date 2026-09-30, and the stock ranking has no extra filter.
std::vector<Service> ServicesOf(const char* code) {
  const std::vector<Text> codes = {"600519", code};
  return {
      {"daily flow", live::FlowHistoryUrl("", code), &History},
      {"intraday flow", live::FlowMinutesUrl("", code), &Minutes},
      {"sector ranking", live::SectorFlowUrl(""), &Sectors},
      {"watch batch", live::WatchBatchUrl("", codes), &Watch},
      {"holder counts", live::HolderCountsUrl("", code), &Counts},
      {"holder classes", live::HolderClassesUrl("", code, "2026-09-30"), &Classes},
      {"scores", live::StockScoresUrl("", code), &Scores},
      {"stock ranking",
       live::StockRankingUrl("", live::RankPeriod::kToday, live::RankDirection::kInflow, {}),
       &Ranking},
      {"intraday price", live::TrendsUrl("", code), &Trends},
      {"quote station 1", live::QuoteStation1Url("", code), &Quote<&live::ReadQuoteStation1>},
      {"quote station 2", live::QuoteStation2Url("", code), &Quote<&live::ReadQuoteStation2>},
  };
}

// A figure tests false when the reader found no number. An empty list is all empty too, which is
// why the test first requires rows and figures in the normal answer.
bool AllEmpty(const std::vector<Figure>& figures) {
  for (const Figure& figure : figures) {
    if (figure) return false;
  }
  return true;
}

// For each code, 920001 included, the dashed answer must keep the row count and the number of
// figures but leave every figure empty. The normal answer must hold at least one figure.
TEST(LiveDashes, EveryReaderKeepsTheRowsAndEmptiesTheFigures) {
  const MarketMoment moment = At("2026-12-11", "11:00");
  for (const char* code : {"600519", "920001"}) {
    for (const Service& service : ServicesOf(code)) {
      SCOPED_TRACE(testing::Message() << code << " " << service.name);
      ASSERT_TRUE(service.url);
      const Reading normal = service.read(Ask(*service.url, moment, Variant::kNormal).body);
      const Reading dashed = service.read(Ask(*service.url, moment, Variant::kDashes).body);
      ASSERT_GT(normal.rows, 0);
      EXPECT_FALSE(AllEmpty(normal.figures));
      EXPECT_EQ(dashed.rows, normal.rows);
      EXPECT_EQ(dashed.figures.size(), normal.figures.size());
      EXPECT_TRUE(AllEmpty(dashed.figures));
    }
  }
}

// Dashes replace figures only. In the watch batch the code, the name in GBK and the time survive,
// and quote station 1 keeps the name.
TEST(LiveDashes, NamesCodesAndTimesStay) {
  const MarketMoment moment = At("2026-12-11", "11:00");
  const std::vector<Text> codes = {"920001"};
  const auto quotes =
      live::ReadWatchBatch(Ask(*live::WatchBatchUrl("", codes), moment, Variant::kDashes).body);
  ASSERT_TRUE(quotes && quotes->size() == 1);
  EXPECT_EQ(quotes->front().code, "920001");
  EXPECT_EQ(quotes->front().name, Gbk(u8"纬达光电"));
  EXPECT_TRUE(quotes->front().time);
  const auto quote = live::ReadQuoteStation1(
      Ask(*live::QuoteStation1Url("", "920001"), moment, Variant::kDashes).body);
  ASSERT_TRUE(quote);
  EXPECT_EQ(quote->name, Gbk(u8"纬达光电"));
}

// The classic sites know two markets: Shanghai's, and Shenzhen's for every other code.
TEST(BeijingNewCode, EveryClassicSiteServesIt) {
  // Only a date and a clock are given, so this server answers as at 11:00 on that day.
  SimServer server({"2026-12-11", "11:00"});
  ASSERT_GT(server.Start(), 0);
  httplib::Client client("127.0.0.1", server.Port());
  const struct {
    const char* path;
    std::string present;  // what the stock's page holds
    std::string absent;   // the mark of the site's no-data answer
  } cases[] = {
      {"/history/920001/5/1.html", "2026-12-11", "error_02.gif"},
      {"/now/920001.html", "09:30", "error_02.gif"},
      {"/N_StockQuote.aspx?StockCode=920001&StockMarket=2", "920001," + Gbk(u8"纬达光电"),
       Gbk(u8"无此股票")},
      {"/scripts/quoteISAPI.dll?MFCISAPICommand=dghq&code=szag920001", "<td", "<no mark>"},
      {"/quote/html/zj/920001.html", "<td>", "<no mark>"},
      {"/stockxview.aspx?stockcode=920001", "2026-", Gbk(u8"暂无数据")},
  };
  // Each classic path for 920001 must answer 200, hold its present text and lack its site's
  // no-data mark. Where a site has no such mark, absent is text that no page holds, so only the
  // present check counts.
  for (const auto& row : cases) {
    SCOPED_TRACE(row.path);
    const auto answer = client.Get(row.path);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_NE(answer->body.find(row.present), std::string::npos);
    EXPECT_EQ(answer->body.find(row.absent), std::string::npos);
  }
}

}  // namespace
}  // namespace zembrin::sim
