// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "StoreFixture.h"
#include "store/MarketStore.h"

namespace zembrin::store {
namespace {

using Kind = live::RankScope::Kind;
using live::RankDirection;
using live::RankPeriod;

// China wall-clock 15:30 as Unix seconds; every save in this file is stamped at or after it.
const long long kFetched = ChinaSeconds(2026, 12, 11, 15, 30);

// Rows differ only in code and main net flow, so an equality check turns on those two. The time is
// 1800 seconds before kFetched, so it is never later than the fetch.
live::RankedStock Stock(Text code, double mainNet) {
  live::RankedStock stock;
  stock.code = std::move(code);
  stock.name = "\xB2\xE2\xCA\xD4";  // GBK
  stock.price = 12.5;
  stock.mainNet = mainNet;
  stock.time = kFetched - 1800;
  return stock;
}

// Each test opens a fresh store file in its own temporary folder, and a failed open stops the test
// in SetUp.
class RankingStore : public TempFolder {
 protected:
  void SetUp() override {
    TempFolder::SetUp();
    OpenResult opened = OpenStore(File("market.sqlite"));
    ASSERT_TRUE(opened.status.Ok()) << opened.status.detail;
    store_ = std::move(opened.store);
  }
  // Returns the codes of the ranking stored under this period, direction and scope, in stored
  // order. A failed load is reported as a test failure and still gives whatever rows came back.
  std::vector<Text> Codes(RankPeriod period, RankDirection direction, live::RankScope scope) {
    StoreRead<StoredStockRanking> read = store_->LoadStockRanking(period, direction, scope);
    EXPECT_TRUE(read.status.Ok()) << read.status.detail;
    std::vector<Text> codes;
    for (const live::RankedStock& row : read.value.rows) codes.push_back(row.code);
    return codes;
  }
  std::unique_ptr<MarketStore> store_;
};

TEST_F(RankingStore, EachPeriodDirectionAndScopeKeepsItsOwnLastRanking) {
  const live::RankScope board{Kind::kBoard, "BK0477"};
  ASSERT_TRUE(store_
                  ->SaveStockRanking(RankPeriod::kToday, RankDirection::kInflow, {},
                                     {Stock("600519", 9e8), Stock("000001", 5e8)}, kFetched)
                  .Ok());
  ASSERT_TRUE(store_
                  ->SaveStockRanking(RankPeriod::kToday, RankDirection::kOutflow, {},
                                     {Stock("300750", -7e8)}, kFetched)
                  .Ok());
  ASSERT_TRUE(store_
                  ->SaveStockRanking(RankPeriod::kFiveDays, RankDirection::kInflow, board,
                                     {Stock("600036", 3e8)}, kFetched)
                  .Ok());
  // A newer ranking replaces the whole older one of its key; a row without a code is no stock.
  ASSERT_TRUE(store_
                  ->SaveStockRanking(RankPeriod::kToday, RankDirection::kInflow, {},
                                     {Stock("000001", 6e8), Stock("BK0477", 1), Stock("", 2)},
                                     kFetched + 60)
                  .Ok());
  // Only the replacing save's rows remain, so 600519 from the first save is gone. Of the replacing
  // save's three rows just 000001 is kept: the board code and the empty code are dropped.
  EXPECT_EQ(Codes(RankPeriod::kToday, RankDirection::kInflow, {}), std::vector<Text>{"000001"});
  EXPECT_EQ(Codes(RankPeriod::kToday, RankDirection::kOutflow, {}), std::vector<Text>{"300750"});
  EXPECT_EQ(Codes(RankPeriod::kFiveDays, RankDirection::kInflow, board),
            std::vector<Text>{"600036"});
  // This uses the board ranking's period and direction but the default scope. The scope is part of
  // the key, so nothing is found, and a Shanghai scope likewise finds nothing.
  EXPECT_TRUE(Codes(RankPeriod::kFiveDays, RankDirection::kInflow, {}).empty());
  EXPECT_TRUE(Codes(RankPeriod::kFiveDays, RankDirection::kInflow, {Kind::kShanghai, {}}).empty());

  const StoreRead<StoredStockRanking> read =
      store_->LoadStockRanking(RankPeriod::kToday, RankDirection::kInflow, {});
  ASSERT_EQ(read.value.rows.size(), 1u);
  // Equality covers the whole row, so name, price, net flow and time all survive the round trip.
  EXPECT_EQ(read.value.rows.front(), Stock("000001", 6e8)) << "every figure and the name kept";
  // fetchedAt follows the newest save, 60 seconds after the first.
  EXPECT_EQ(read.value.fetchedAt, kFetched + 60);
}

TEST_F(RankingStore, AnEmptyRankingKeepsTheStoredOneAndAFutureStampIsDropped) {
  const live::RankScope board{Kind::kBoard, "BK0477"};
  live::RankedStock future = Stock("600519", 9e8);
  // 3 * 86400 puts the row's time three days after the fetch.
  future.time = kFetched + 3 * 86400;
  ASSERT_TRUE(
      store_
          ->SaveStockRanking(RankPeriod::kToday, RankDirection::kInflow, board, {future}, kFetched)
          .Ok());
  // A later save with no rows leaves the earlier ranking in place, its stamp included.
  ASSERT_TRUE(
      store_->SaveStockRanking(RankPeriod::kToday, RankDirection::kInflow, board, {}, kFetched + 60)
          .Ok());
  const StoreRead<StoredStockRanking> read =
      store_->LoadStockRanking(RankPeriod::kToday, RankDirection::kInflow, board);
  ASSERT_EQ(read.value.rows.size(), 1u);
  // The future time is cleared on save, while the row itself is kept.
  EXPECT_EQ(read.value.rows.front().time, std::nullopt);
  // This is still the first save's stamp, not kFetched + 60.
  EXPECT_EQ(read.value.fetchedAt, kFetched);
}

}  // namespace
}  // namespace zembrin::store
