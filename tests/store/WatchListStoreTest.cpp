// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "StoreFixture.h"
#include "store/MarketStore.h"

namespace zembrin::store {
namespace {

class WatchListStore : public StoreInFolder {
 protected:
  // Takes up to 50 stored days of the code and keeps only their dates, in stored order.
  std::vector<Text> Dates(const char* code) {
    std::vector<Text> dates;
    for (const live::FlowDay& day : store_->LoadFlowHistory(code, 50).value.history.days) {
      dates.push_back(day.date);
    }
    return dates;
  }
};

using Codes = std::vector<Text>;

// One edit of the list, as a window sends it.
struct Edit {
  // Chooses which store call Apply makes with the codes.
  enum Kind { kAdd, kRemove, kMove } kind;
  Codes codes;
  // Only kMove reads this; an empty value moves the codes to the end.
  Text before = {};  // kMove
  // Only kAdd reads this, as the list's largest size.
  std::size_t limit = 500;
};

// Routes an edit to the matching store call. The final return is reached only by a kind outside
// the three.
StoreStatus Apply(MarketStore& store, const Edit& edit) {
  switch (edit.kind) {
    case Edit::kAdd:
      return store.AddWatched(edit.codes, edit.limit);
    case Edit::kRemove:
      return store.RemoveWatched(edit.codes);
    case Edit::kMove:
      return store.MoveWatched(edit.codes, edit.before);
  }
  return {};
}

TEST_F(WatchListStore, EachEditChangesTheStoredListAndOutlivesARestart) {
  const Codes start = {"600000", "600001", "600002", "600003"};
  // Adds skip codes already listed or repeated in the edit. With a limit of 5 and four codes
  // listed, only 600519 fits, and "60051", "DROP" and "" are not codes. Removing ignores codes
  // that are not listed. A move keeps the given order and goes before the named code, or to the
  // end when that code is empty or not listed; it skips codes not on the list.
  const struct {
    const char* name;
    Edit edit;
    Codes after;
  } cases[] = {
      {"adds at the end, each code once",
       {Edit::kAdd, {"600519", "600001", "600519"}},
       {"600000", "600001", "600002", "600003", "600519"}},
      {"adds up to the limit",
       {Edit::kAdd, {"600519", "000001"}, {}, 5},
       {"600000", "600001", "600002", "600003", "600519"}},
      {"adds nothing that is no code", {Edit::kAdd, {"60051", "DROP", ""}}, start},
      {"removes by code", {Edit::kRemove, {"600003", "600000", "999999"}}, {"600001", "600002"}},
      {"moves before a code",
       {Edit::kMove, {"600003", "600001"}, "600000"},
       {"600003", "600001", "600000", "600002"}},
      {"moves to the end", {Edit::kMove, {"600000"}, ""}, {"600001", "600002", "600003", "600000"}},
      {"moves before a code not on the list",
       {Edit::kMove, {"600001"}, "300750"},
       {"600000", "600002", "600003", "600001"}},
      {"moves only codes on the list",
       {Edit::kMove, {"300750", "600002"}, "600000"},
       {"600002", "600000", "600001", "600003"}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // Clears the list by removing every code it loads, then adds the starting four again.
    ASSERT_TRUE(store_->RemoveWatched(store_->LoadWatchList().value).Ok());
    ASSERT_TRUE(store_->AddWatched(start, 500).Ok());
    ASSERT_TRUE(Apply(*store_, row.edit).Ok());
    // The list is read back only after a reopen, so the edit must be in the file and not just in
    // the connection.
    Reopen();
    const StoreRead<Codes> read = store_->LoadWatchList();
    EXPECT_TRUE(read.status.Ok());
    EXPECT_EQ(read.value, row.after);
  }
}

// Two windows on one file, each with its own connection, edit in turn: every edit stays, each
// window's seen by the other's next read.
TEST_F(WatchListStore, TwoWindowsEditingInTurnBothKeepTheirEdits) {
  // A second connection on the same file, as another window holds one.
  OpenResult second = OpenStore(File("market.sqlite"));
  ASSERT_TRUE(second.status.Ok()) << second.status.detail;
  MarketStore* windows[] = {store_.get(), second.store.get()};
  const struct {
    int window;
    Edit edit;
    Codes after;
  } steps[] = {
      {0, {Edit::kAdd, {"600519", "000001"}}, {"600519", "000001"}},
      {1, {Edit::kAdd, {"300750"}}, {"600519", "000001", "300750"}},
      {0, {Edit::kAdd, {"600036", "300750"}}, {"600519", "000001", "300750", "600036"}},
      {1, {Edit::kRemove, {"600519"}}, {"000001", "300750", "600036"}},
      {0, {Edit::kMove, {"600036"}, "000001"}, {"600036", "000001", "300750"}},
      {1, {Edit::kMove, {"000001"}, ""}, {"600036", "300750", "000001"}},
      {0, {Edit::kRemove, {"300750"}}, {"600036", "000001"}},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(testing::Message() << "step " << i + 1);
    const auto& step = steps[i];
    ASSERT_TRUE(Apply(*windows[step.window], step.edit).Ok());
    // Each step is read through the other window, so every edit must be visible to a connection
    // that did not make it. In step three 300750 is already listed, so only 600036 is added.
    EXPECT_EQ(windows[1 - step.window]->LoadWatchList().value, step.after);
  }
}

TEST_F(WatchListStore, LeavesOutWhatAnotherProgramPutThatIsNoCode) {
  {
    // Scoped so the raw connection is closed before the store reads.
    RawConnection raw(File("market.sqlite"));
    // A SQL-like text and a one-byte blob sit by position between two valid codes.
    ASSERT_EQ(raw.Execute("INSERT INTO watch_list VALUES (1, '600519'), (2, 'DROP TABLE'),"
                          " (3, x'00'), (4, '000001')"),
              SQLITE_OK);
  }
  // Only the two codes come back, in position order.
  EXPECT_EQ(store_->LoadWatchList().value, (std::vector<Text>{"600519", "000001"}));
}

// Monday 2026-12-14 16:30 China time: its day is closed, the weekday before is Friday the 11th.
TEST_F(WatchListStore, AWatchedDayJoinsOnlyAHistoryWithoutAGap) {
  // Monday's 16:30 is after its close, and the Friday fetch at 17:00 is after that day's close.
  const long long monday = ChinaSeconds(2026, 12, 14, 16, 30);
  const long long friday = ChinaSeconds(2026, 12, 11, 17, 0);
  // 600519's history ends on the Friday, the weekday before Monday. 000001's ends a day earlier,
  // which leaves a gap.
  ASSERT_TRUE(store_->SaveFlowHistory("600519", {"", {Day("2026-12-11", 1, 10)}}, friday).Ok());
  ASSERT_TRUE(store_->SaveFlowHistory("000001", {"", {Day("2026-12-10", 1, 10)}}, friday).Ok());
  // A watched day is kept only when its date is the day of the fetch and the stored history ends
  // on the weekday before. The last case's date is not the Monday, so the list stays as the first
  // case left it.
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
  // The watched day counts as closed because it was saved after 16:00 of its own day.
  EXPECT_EQ(stored.newestClosedDay, "2026-12-14");
  // The appended day carries the watched figures, mainNet 99.
  EXPECT_EQ(stored.history.days.back().mainNet, 99);
  // The history's own fetch time decides when it is asked again; a watched day does not move it.
  EXPECT_EQ(stored.fetchedAt, friday);
}

TEST_F(WatchListStore, AClosedDayIsNotChangedByALaterRefresh) {
  const long long friday = ChinaSeconds(2026, 12, 11, 17, 0);
  // The history ends the day before, so the watched day follows it without a gap.
  ASSERT_TRUE(store_->SaveFlowHistory("600519", {"", {Day("2026-12-10", 1, 10)}}, friday).Ok());
  // Before 16:00 the day is still open and a later refresh replaces it.
  ASSERT_TRUE(
      store_->SaveWatchedDay("600519", Day("2026-12-11", 5, 10), ChinaSeconds(2026, 12, 11, 15, 10))
          .Ok());
  // 16:05 is past the close, so this save replaces the open day and closes it.
  ASSERT_TRUE(
      store_->SaveWatchedDay("600519", Day("2026-12-11", 6, 10), ChinaSeconds(2026, 12, 11, 16, 5))
          .Ok());
  // At 18:00 the day is already closed, so this save changes nothing.
  ASSERT_TRUE(
      store_->SaveWatchedDay("600519", Day("2026-12-11", 7, 10), ChinaSeconds(2026, 12, 11, 18, 0))
          .Ok());
  // The result is 6, from the first save after the close: 5 was replaced and 7 was refused.
  EXPECT_EQ(store_->LoadFlowHistory("600519", 50).value.history.days.back().mainNet, 6);
}

}  // namespace
}  // namespace zembrin::store
