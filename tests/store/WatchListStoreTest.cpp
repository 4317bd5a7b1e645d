// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "StoreFixture.h"
#include "store/MarketStore.h"

namespace zembrin::store {
namespace {

class WatchListStore : public TempFolder {
 protected:
  void SetUp() override {
    TempFolder::SetUp();
    Reopen();
  }
  void Reopen() {
    store_.reset();
    OpenResult opened = OpenStore(File("market.sqlite"));
    ASSERT_TRUE(opened.status.Ok()) << opened.status.detail;
    store_ = std::move(opened.store);
  }
  std::vector<Text> Dates(const char* code) {
    std::vector<Text> dates;
    for (const live::FlowDay& day : store_->LoadFlowHistory(code, 50).value.history.days) {
      dates.push_back(day.date);
    }
    return dates;
  }
  std::unique_ptr<MarketStore> store_;
};

TEST_F(WatchListStore, KeepsTheListInItsOrderAcrossARestart) {
  EXPECT_TRUE(store_->LoadWatchList().value.empty());
  ASSERT_TRUE(store_->SaveWatchList({"600519", "000001", "300750"}).Ok());
  ASSERT_TRUE(store_->SaveWatchList({"300750", "600519"}).Ok());  // replaced, not added to
  Reopen();
  const StoreRead<std::vector<Text>> read = store_->LoadWatchList();
  EXPECT_TRUE(read.status.Ok());
  EXPECT_EQ(read.value, (std::vector<Text>{"300750", "600519"}));
}

TEST_F(WatchListStore, LeavesOutWhatAnotherProgramPutThatIsNoCode) {
  {
    RawConnection raw(File("market.sqlite"));
    ASSERT_EQ(raw.Execute("INSERT INTO watch_list VALUES (1, '600519'), (2, 'DROP TABLE'),"
                          " (3, x'00'), (4, '000001')"),
              SQLITE_OK);
  }
  EXPECT_EQ(store_->LoadWatchList().value, (std::vector<Text>{"600519", "000001"}));
}

// Monday 2026-12-14 16:30 China time: its day is closed, the weekday before is Friday the 11th.
TEST_F(WatchListStore, AWatchedDayJoinsOnlyAHistoryWithoutAGap) {
  const long long monday = ChinaSeconds(2026, 12, 14, 16, 30);
  const long long friday = ChinaSeconds(2026, 12, 11, 17, 0);
  ASSERT_TRUE(store_->SaveFlowHistory("600519", {"", {Day("2026-12-11", 1, 10)}}, friday).Ok());
  ASSERT_TRUE(store_->SaveFlowHistory("000001", {"", {Day("2026-12-10", 1, 10)}}, friday).Ok());
  const struct {
    const char* name;
    const char* code;
    const char* date;
    std::vector<Text> dates;
  } cases[] = {
      {"follows the day before", "600519", "2026-12-14", {"2026-12-11", "2026-12-14"}},
      {"a gap to the stored days", "000001", "2026-12-14", {"2026-12-10"}},
      {"nothing stored", "300750", "2026-12-14", {}},
      {"not the day of the fetch", "600519", "2026-12-11", {"2026-12-11", "2026-12-14"}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(store_->SaveWatchedDay(row.code, Day(row.date, 99, 20), monday).Ok());
    EXPECT_EQ(Dates(row.code), row.dates);
  }
  const StoredFlowHistory stored = store_->LoadFlowHistory("600519", 50).value;
  EXPECT_EQ(stored.newestClosedDay, "2026-12-14");
  EXPECT_EQ(stored.history.days.back().mainNet, 99);
  // The history's own fetch time decides when it is asked again; a watched day does not move it.
  EXPECT_EQ(stored.fetchedAt, friday);
}

TEST_F(WatchListStore, AClosedDayIsNotChangedByALaterRefresh) {
  const long long friday = ChinaSeconds(2026, 12, 11, 17, 0);
  ASSERT_TRUE(store_->SaveFlowHistory("600519", {"", {Day("2026-12-10", 1, 10)}}, friday).Ok());
  // Before 16:00 the day is still open and a later refresh replaces it.
  ASSERT_TRUE(
      store_->SaveWatchedDay("600519", Day("2026-12-11", 5, 10), ChinaSeconds(2026, 12, 11, 15, 10))
          .Ok());
  ASSERT_TRUE(
      store_->SaveWatchedDay("600519", Day("2026-12-11", 6, 10), ChinaSeconds(2026, 12, 11, 16, 5))
          .Ok());
  ASSERT_TRUE(
      store_->SaveWatchedDay("600519", Day("2026-12-11", 7, 10), ChinaSeconds(2026, 12, 11, 18, 0))
          .Ok());
  EXPECT_EQ(store_->LoadFlowHistory("600519", 50).value.history.days.back().mainNet, 6);
}

}  // namespace
}  // namespace zembrin::store
