// SPDX-License-Identifier: GPL-3.0-or-later
// The stock ranking: one address per period, direction and scope, and each period's own fields
// read into the same row.
#include <gtest/gtest.h>

#include <string>

#include "live/StockRanking.h"
#include "text/Gbk.h"

namespace zembrin::live {
namespace {

using Kind = RankScope::Kind;

// The scope chooses fs and the direction chooses po: inflow sends po=1, outflow po=0. The period
// chooses fid and the fields list. The default scope asks for Shanghai's, Shenzhen's and Beijing's
// lists joined. A board scope needs a non-empty upper-case board code with nothing after it;
// otherwise the result is nullopt rather than a query with extra parameters.
TEST(StockRankingUrl, NamesThePeriodTheDirectionAndTheScope) {
  struct Case {
    const char* name;
    RankPeriod period;
    RankDirection direction;
    RankScope scope;
    std::optional<Text> expected;
  };
  const Text head = "http://h:1/api/qt/clist/get?pn=1&pz=100&po=";
  const Case cases[] = {
      {"today inflow, all shares",
       RankPeriod::kToday,
       RankDirection::kInflow,
       {},
       head + "1&np=1&fltt=2&invt=2&fid=f62&fs=m:1+t:2,m:1+t:23,m:0+t:6,m:0+t:80,m:0+t:81+s:2048"
              "&fields=f12,f14,f2,f3,f62,f184,f66,f69,f72,f75,f78,f81,f84,f87,f124"},
      {"3 days outflow, Shanghai",
       RankPeriod::kThreeDays,
       RankDirection::kOutflow,
       {Kind::kShanghai, ""},
       head + "0&np=1&fltt=2&invt=2&fid=f267&fs=m:1+t:2,m:1+t:23"
              "&fields=f12,f14,f2,f127,f267,f268,f269,f270,f271,f272,f273,f274,f275,f276,f124"},
      {"5 days, Shenzhen",
       RankPeriod::kFiveDays,
       RankDirection::kInflow,
       {Kind::kShenzhen, ""},
       head + "1&np=1&fltt=2&invt=2&fid=f164&fs=m:0+t:6,m:0+t:80"
              "&fields=f12,f14,f2,f109,f164,f165,f166,f167,f168,f169,f170,f171,f172,f173,f124"},
      {"10 days, Beijing",
       RankPeriod::kTenDays,
       RankDirection::kInflow,
       {Kind::kBeijing, ""},
       head + "1&np=1&fltt=2&invt=2&fid=f174&fs=m:0+t:81+s:2048"
              "&fields=f12,f14,f2,f160,f174,f175,f176,f177,f178,f179,f180,f181,f182,f183,f124"},
      {"one board",
       RankPeriod::kToday,
       RankDirection::kOutflow,
       {Kind::kBoard, "BK0477"},
       head + "0&np=1&fltt=2&invt=2&fid=f62&fs=b:BK0477"
              "&fields=f12,f14,f2,f3,f62,f184,f66,f69,f72,f75,f78,f81,f84,f87,f124"},
      {"a board code with more in it",
       RankPeriod::kToday,
       RankDirection::kInflow,
       {Kind::kBoard, "BK0477&fs=m:90"},
       std::nullopt},
      {"a board without a code",
       RankPeriod::kToday,
       RankDirection::kInflow,
       {Kind::kBoard, ""},
       std::nullopt},
      {"lower case",
       RankPeriod::kToday,
       RankDirection::kInflow,
       {Kind::kBoard, "bk0477"},
       std::nullopt},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // std::optional comparison checks both presence and the URL text at once.
    EXPECT_EQ(StockRankingUrl("http://h:1/", row.period, row.direction, row.scope), row.expected);
  }
}

// Fills a RankedStock in member order: code, name, then twelve figures, ending with an empty last
// member. The figure order follows today's columns: f2, f3, f62, f184, f66, f69, f72, f75, f78,
// f81, f84, f87.
RankedStock Stock(const char* code, const Text& name, std::array<Figure, 12> v) {
  return {code, name, v[0], v[1], v[2],  v[3],  v[4],        v[5],
          v[6], v[7], v[8], v[9], v[10], v[11], std::nullopt};
}

// Each period puts its own column names into the same twelve slots, while 99 under another
// period's names must be ignored. The name arrives as UTF-8 in the JSON and is expected as GBK,
// converted with Gbk().
TEST(ReadStockRanking, EachPeriodReadsItsOwnFields) {
  struct Case {
    const char* name;
    RankPeriod period;
    std::string row;
  };
  // The same figures under each period's names; the other periods' fields hold decoys.
  const Case cases[] = {
      {"today", RankPeriod::kToday,
       R"("f3":1.5,"f62":100,"f184":10,"f66":60,"f69":6,"f72":40,"f75":4,"f78":-30,"f81":-3,)"
       R"("f84":-70,"f87":-7,"f127":99,"f267":99)"},
      {"3 days", RankPeriod::kThreeDays,
       R"("f127":1.5,"f267":100,"f268":10,"f269":60,"f270":6,"f271":40,"f272":4,"f273":-30,)"
       R"("f274":-3,"f275":-70,"f276":-7,"f3":99,"f62":99)"},
      {"5 days", RankPeriod::kFiveDays,
       R"("f109":1.5,"f164":100,"f165":10,"f166":60,"f167":6,"f168":40,"f169":4,"f170":-30,)"
       R"("f171":-3,"f172":-70,"f173":-7,"f3":99,"f62":99)"},
      {"10 days", RankPeriod::kTenDays,
       R"("f160":1.5,"f174":100,"f175":10,"f176":60,"f177":6,"f178":40,"f179":4,"f180":-30,)"
       R"("f181":-3,"f182":-70,"f183":-7,"f3":99,"f62":99)"},
  };
  const RankedStock expected =
      Stock("600519", Gbk(u8"贵州茅台"), {1500.0, 1.5, 100, 10, 60, 6, 40, 4, -30, -3, -70, -7});
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string body = R"({"rc":0,"data":{"total":5000,"diff":[{"f12":"600519",)"
                             R"("f14":"贵州茅台","f2":1500.0,)" +
                             row.row + "}]}}";
    // The total 5000 from the reply is kept beside the rows.
    EXPECT_EQ(ReadStockRanking(body, row.period), (StockRanking{{expected}, 5000}));
  }
}

TEST(ReadStockRanking, KeepsRowsWithDashesAndLeavesOutRowsWithoutACode) {
  struct Case {
    const char* name;
    std::string body;
    std::optional<StockRanking> expected;
  };
  // A default Figure is the empty value, distinct from 0.0.
  const Figure E;
  // Rows are read leniently and replies strictly. A "-" leaves a figure empty, and a price of 0 is
  // empty while a net of 0 stays 0.0. Rows without a six-digit string code are dropped, and diff
  // may be an object keyed by index. Null data is an answered empty ranking, while data of another
  // type, no data or a body that is not JSON gives nullopt. A negative total leaves a default
  // ranking.
  const Case cases[] = {
      {"dashes are empty, never zero",
       R"({"data":{"total":2,"diff":[{"f12":"000001","f14":"平安银行","f2":"-","f3":"-",)"
       R"("f62":"-","f184":"-","f66":"-","f69":"-","f72":"-","f75":"-","f78":"-","f81":"-",)"
       R"("f84":"-","f87":"-","f124":"-"}]}})",
       StockRanking{{Stock("000001", Gbk(u8"平安银行"), {E, E, E, E, E, E, E, E, E, E, E, E})}, 2}},
      {"a zero price is none", R"({"data":{"diff":[{"f12":"000001","f2":0,"f62":0}]}})",
       StockRanking{{Stock("000001", "", {E, E, 0.0, E, E, E, E, E, E, E, E, E})}, std::nullopt}},
      {"rows without a six-digit code",
       R"({"data":{"diff":[{"f12":"BK0477"},{"f14":"x"},5,null,{"f12":"60051"},)"
       R"({"f12":"000001"}]}})",
       StockRanking{{Stock("000001", "", {E, E, E, E, E, E, E, E, E, E, E, E})}, std::nullopt}},
      {"diff as an object", R"({"data":{"diff":{"0":{"f12":"000001"}}}})",
       StockRanking{{Stock("000001", "", {E, E, E, E, E, E, E, E, E, E, E, E})}, std::nullopt}},
      {"null data: a board the service does not know", R"({"rc":0,"data":null})", StockRanking{}},
      {"data of another type", R"({"rc":0,"data":7})", std::nullopt},
      {"no data", R"({"rc":102})", std::nullopt},
      {"not JSON", "<html>busy</html>", std::nullopt},
      {"a total that is no count", R"({"data":{"total":-4,"diff":[]}})", StockRanking{}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // Every case reads with today's columns, which the dash case's names match.
    EXPECT_EQ(ReadStockRanking(row.body, RankPeriod::kToday), row.expected);
  }
}

// The reply holds 250 rows, and only the first kMaxRankingRows survive in the order sent, so the
// last kept is the hundredth, 600099.
TEST(ReadStockRanking, CutsALongerReplyToTheRowsAsked) {
  std::string diff;
  for (int i = 0; i < 250; ++i) {
    // Codes rise from 600000 while f62 falls from 1000, so the order sent is already highest first
    // and re-sorting could not change which rows are kept.
    diff += std::string(diff.empty() ? "" : ",") + R"({"f12":")" + std::to_string(600000 + i) +
            R"(","f62":)" + std::to_string(1000 - i) + "}";
  }
  const std::optional<StockRanking> ranking =
      ReadStockRanking(R"({"data":{"total":250,"diff":[)" + diff + "]}}", RankPeriod::kToday);
  ASSERT_TRUE(ranking.has_value());
  ASSERT_EQ(CountOf(ranking->rows), kMaxRankingRows);
  EXPECT_EQ(ranking->rows.front().code, "600000");  // the order sent, the first hundred
  EXPECT_EQ(ranking->rows.back().code, "600099");
}

}  // namespace
}  // namespace zembrin::live
