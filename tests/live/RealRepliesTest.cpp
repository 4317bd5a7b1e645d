// SPDX-License-Identifier: GPL-3.0-or-later
// The readers against replies the services really sent, kept as public projects published them
// (tests/fixtures/live-real/README.md names each one's source): what a real reply carries comes
// out as it was sent, field by field and in the order sent.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "live/Readers.h"
#include "live/SectorBoards.h"
#include "tests/support/Fixtures.h"
#include "text/Gbk.h"

namespace zembrin::live {
namespace {

Bytes RealReply(std::string_view name) {
  return testing::ReadFixture(std::string("live-real/") + std::string(name));
}

// The object a JSONP reply wraps, `cb({...});`: our requests carry no cb= and get the object
// alone. Empty when there is no callback around it.
std::string_view ObjectOf(std::string_view jsonp) {
  const std::size_t open = jsonp.find('(');
  const std::size_t close = jsonp.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return {};
  return jsonp.substr(open + 1, close - open - 1);
}

// ---- The industry ranking of 2025-10-27, a page of 50 boards of 86 ----

SectorFlowRow Board(const char* code, const char8_t* name, double change,
                    std::array<double, 10> nets, const char8_t* leader, const char* leaderCode) {
  SectorFlowRow board;
  board.boardCode = code;
  board.name = Gbk(name);
  board.changePercent = change;
  board.mainNet = nets[0];
  board.mainPercent = nets[1];
  board.superLargeNet = nets[2];
  board.superLargePercent = nets[3];
  board.largeNet = nets[4];
  board.largePercent = nets[5];
  board.mediumNet = nets[6];
  board.mediumPercent = nets[7];
  board.smallNet = nets[8];
  board.smallPercent = nets[9];
  board.leaderName = Gbk(leader);
  board.leaderCode = leaderCode;
  board.time = 1761550782;  // 2025-10-27 15:39:42 China time, the stamp of every board
  return board;
}

TEST(RealSectorRanking, ReadsEveryBoardOfThePageInItsRank) {
  const Bytes jsonp = RealReply("sector_industry_2025-10-27.jsonp");
  const std::optional<SectorFlowPage> page =
      ReadSectorFlowPage(ObjectOf(jsonp), FlowPeriod::kToday);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->total, 86);
  ASSERT_EQ(page->rows.size(), 50u);
  EXPECT_EQ(page->rows.front(), Board("BK0459", u8"电子元件", 1.9,
                                      {2672467968.0, 1.88, 2872657664.0, 2.02, -200189696.0, -0.14,
                                       -1933110528.0, -1.36, -768382720.0, -0.54},
                                      u8"胜宏科技", "300476"));
  EXPECT_EQ(page->rows.back(), Board("BK0420", u8"航空机场", 0.05,
                                     {-186943328.0, -4.22, -205286688.0, -4.64, 18343360.0, 0.41,
                                      56613232.0, 1.28, 130330080.0, 2.94},
                                     u8"南方航空", "600029"));
  int outflows = 0;
  for (std::size_t i = 0; i < page->rows.size(); ++i) {
    const SectorFlowRow& board = page->rows[i];
    SCOPED_TRACE(board.boardCode);
    ASSERT_TRUE(board.mainNet && board.superLargeNet && board.largeNet);
    // The service's main force is its super-large and large orders together: a field read into
    // the wrong figure breaks the sum.
    EXPECT_DOUBLE_EQ(*board.mainNet, *board.superLargeNet + *board.largeNet);
    EXPECT_EQ(board.time, 1761550782);
    EXPECT_EQ(board.leaderCode.size(), 6u);
    if (i > 0) {
      EXPECT_LE(*board.mainNet, *page->rows[i - 1].mainNet) << "ranked by main net";
    }
    outflows += *board.mainNet < 0 ? 1 : 0;
  }
  EXPECT_EQ(outflows, 13);

  // A page shorter than the count asks for the next one.
  SectorPager pager;
  pager.Take(page);
  EXPECT_EQ(pager.NextPage(), 2);
  EXPECT_EQ(pager.Total(), 86);
  EXPECT_EQ(pager.Rows().size(), 50u);
}

// ---- A board's first two minutes of 2022-05-27 ----

TEST(RealFlowMinutes, ReadsTheCumulativeMinutesAsSent) {
  const std::optional<std::vector<FlowMinute>> minutes =
      ReadFlowMinutes(RealReply("flow_minutes_bk0464_2022-05-27.json"));
  ASSERT_TRUE(minutes);
  const std::vector<FlowMinute> sent = {
      {"2022-05-27 09:31", 9706708.0, -4195368.0, -5511340.0, 6747405.0, 2959303.0},
      {"2022-05-27 09:32", 13862440.0, -4179670.0, -9682770.0, 3219155.0, 10643285.0},
  };
  EXPECT_EQ(*minutes, sent);
  // The same reply is no daily history: its rows carry a time, not a day.
  const std::optional<FlowHistory> history =
      ReadFlowHistory(RealReply("flow_minutes_bk0464_2022-05-27.json"));
  ASSERT_TRUE(history);
  EXPECT_EQ(history->name, Gbk(u8"石油行业"));
  EXPECT_TRUE(history->days.empty());
}

// ---- The quote stations, published as decoded text; the stations send GBK ----

struct QuoteCase {
  const char* file;
  int station;
  const char8_t* name;
  Figure price, previousClose, change, changePercent;
};

TEST(RealQuotes, ReadNamePriceAndChange) {
  const QuoteCase cases[] = {
      {"quote_station1_sh600519_2026-04-24.txt", 1, u8"贵州茅台", 1445.50, 1419.00, 26.50, 1.87},
      {"quote_station1_sz000001_2026-04-24.txt", 1, u8"平安银行", 11.03, 11.00, 0.03, 0.27},
      // Station 2 sends no change: it is worked out from the price and the previous close.
      {"quote_station2_sh600519_2026-04-24.txt", 2, u8"贵州茅台", 1445.5, 1419.0, 26.5,
       26.5 / 1419.0 * 100},
      {"quote_station2_sz000001_2026-04-24.txt", 2, u8"平安银行", 11.02, 11.0, 0.02,
       0.02 / 11.0 * 100},
      // A fund without a trade yet at 09:41: its price 0.000 is no price, and so no change. The
      // reply answers three codes; the first is the one read.
      {"quote_station2_sz160922_2019-04-08.txt", 2, u8"恒生中小", std::nullopt, 1.074, std::nullopt,
       std::nullopt},
  };
  for (const QuoteCase& c : cases) {
    SCOPED_TRACE(c.file);
    const Text body = Utf8ToGbk(RealReply(c.file));
    const std::optional<LiveQuote> quote =
        c.station == 1 ? ReadQuoteStation1(body) : ReadQuoteStation2(body);
    ASSERT_TRUE(quote);
    EXPECT_EQ(quote->name, Gbk(c.name));
    EXPECT_EQ(quote->price, c.price);
    EXPECT_EQ(quote->previousClose, c.previousClose);
    for (const auto& [got, want] :
         {std::pair{quote->change, c.change}, std::pair{quote->changePercent, c.changePercent}}) {
      ASSERT_EQ(got.has_value(), want.has_value());
      if (got) {
        EXPECT_NEAR(*got, *want, 1e-9);
      }
    }
  }
}

}  // namespace
}  // namespace zembrin::live
