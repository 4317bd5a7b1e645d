// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <future>

#include "StoreFixture.h"
#include "store/StoreWriter.h"

namespace zembrin::store {
namespace {

using Writer = TempFolder;

// The fetch stamp of every save below.
const long long kFetched = ChinaSeconds(2026, 12, 11, 16, 0);

// A status with only its condition set, for writes that fail without touching the store.
StoreStatus Failing(StoreCondition condition) {
  StoreStatus status;
  status.condition = condition;
  return status;
}

// Two connections to one file: the writer owns the worker's, and the window reads what the writer
// wrote.
TEST_F(Writer, WritesRunInOrderOnTheWritersConnection) {
  OpenResult window = OpenStore(File("market.sqlite"));
  OpenResult worker = OpenStore(File("market.sqlite"));
  ASSERT_TRUE(window.status.Ok());
  ASSERT_TRUE(worker.status.Ok());
  StoreWriter writer(std::move(worker.store));
  for (int i = 0; i < 3; ++i) {
    // i is captured by value because the loop moves on before the write runs. Each save replaces
    // the day with mainNet and close equal to i.
    writer.Post([i](MarketStore& store) {
      return store.SaveFlowHistory("600000", {"", {Day("2026-12-11", i, i)}},
                                   ChinaSeconds(2026, 12, 11, 10, i));
    });
  }
  // Wait returns once every posted write has run.
  writer.Wait();
  const auto loaded = window.store->LoadFlowHistory("600000", 5);
  // Only i = 2 remains, so the three writes ran in the order posted.
  EXPECT_EQ(loaded.value.history.days, std::vector<live::FlowDay>{Day("2026-12-11", 2, 2)});
  EXPECT_FALSE(writer.TakeProblem().has_value());
}

TEST_F(Writer, EachKindOfProblemIsToldOnceUntilAWriteSucceeds) {
  OpenResult opened = OpenStore(File("market.sqlite"));
  ASSERT_TRUE(opened.status.Ok());
  StoreWriter writer(std::move(opened.store));
  const auto post = [&](StoreCondition condition) {
    writer.Post([condition](MarketStore&) { return Failing(condition); });
  };
  post(StoreCondition::kDiskFull);
  post(StoreCondition::kDiskFull);
  post(StoreCondition::kLocked);
  post(StoreCondition::kDiskFull);
  writer.Wait();
  std::vector<StoreCondition> told;
  while (auto problem = writer.TakeProblem()) told.push_back(problem->condition);
  // kDiskFull failed three times but is told once, ahead of kLocked, in the order the two first
  // failed.
  EXPECT_EQ(told,
            (std::vector<StoreCondition>{StoreCondition::kDiskFull, StoreCondition::kLocked}));

  // After the successful write, a new kDiskFull is told again.
  post(StoreCondition::kOk);
  post(StoreCondition::kDiskFull);
  writer.Wait();
  const auto again = writer.TakeProblem();
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->condition, StoreCondition::kDiskFull);
}

TEST_F(Writer, AFullQueueDropsTheNewestAndSaysSo) {
  OpenResult opened = OpenStore(File("market.sqlite"));
  ASSERT_TRUE(opened.status.Ok());
  // Room for two waiting writes.
  StoreWriter writer(std::move(opened.store), 2);
  std::promise<void> started, release;
  // Shared, so the write's own copy waits on the same release.
  std::shared_future<void> released = release.get_future().share();
  // This first write signals that it has started, then holds the worker until the test sets
  // release.
  ASSERT_TRUE(writer.Post([&started, released](MarketStore&) {
    started.set_value();
    released.wait();
    return StoreStatus{};
  }));
  started.get_future().wait();  // the first write runs and holds the worker
  const auto save = [](const char* date) {
    return [date](MarketStore& store) {
      return store.SaveFlowHistory("600000", {"", {Day(date, 1, 1)}}, kFetched);
    };
  };
  // The running write is not in the queue, so two writes wait and the third and fourth are
  // refused.
  EXPECT_TRUE(writer.Post(save("2026-12-08")));
  EXPECT_TRUE(writer.Post(save("2026-12-09")));
  EXPECT_FALSE(writer.Post(save("2026-12-10")));
  EXPECT_FALSE(writer.Post(save("2026-12-11")));
  release.set_value();
  writer.Wait();
  std::vector<StoreCondition> told;
  while (auto problem = writer.TakeProblem()) told.push_back(problem->condition);
  // Two refusals, yet kQueueFull is told only once.
  EXPECT_EQ(told, std::vector<StoreCondition>{StoreCondition::kQueueFull});
}

// The user's edits wait behind a full queue of fetched data rather than being dropped: the
// data can be fetched again, an edit cannot.
TEST_F(Writer, AnEditIsQueuedHoweverManyWritesWait) {
  OpenResult window = OpenStore(File("market.sqlite"));
  OpenResult worker = OpenStore(File("market.sqlite"));
  ASSERT_TRUE(window.status.Ok());
  ASSERT_TRUE(worker.status.Ok());
  StoreWriter writer(std::move(worker.store), 2);
  std::promise<void> started, release;
  std::shared_future<void> released = release.get_future().share();
  ASSERT_TRUE(writer.Post([&started, released](MarketStore&) {
    started.set_value();
    released.wait();
    return StoreStatus{};
  }));
  started.get_future().wait();
  // Busy stays true while a write runs.
  EXPECT_TRUE(writer.Busy());
  const std::vector<Text> codes = {"600519", "000001", "300750", "600036"};
  for (const Text& code : codes) {
    // {&code, 1} is a one-element span over the code that the lambda holds.
    writer.PostEdit([code](MarketStore& store) { return store.AddWatched({&code, 1}, 500); });
  }
  // The four edits fill the queue past its two places, so an ordinary write is still refused.
  EXPECT_FALSE(writer.Post([](MarketStore&) { return StoreStatus{}; }));
  release.set_value();
  writer.Wait();
  EXPECT_FALSE(writer.Busy());
  // Every edit ran, in the order posted.
  EXPECT_EQ(window.store->LoadWatchList().value, codes);
}

TEST_F(Writer, StoppingRunsWhatIsQueued) {
  const std::string path = File("market.sqlite");
  {
    OpenResult opened = OpenStore(path);
    ASSERT_TRUE(opened.status.Ok());
    // The writer is destroyed at the end of this scope while the two saves are still queued.
    StoreWriter writer(std::move(opened.store));
    for (const char* date : {"2026-12-09", "2026-12-10"}) {
      writer.Post([date](MarketStore& store) {
        return store.SaveFlowHistory("600000", {"", {Day(date, 1, 1)}}, kFetched);
      });
    }
  }
  OpenResult reopened = OpenStore(path);
  ASSERT_TRUE(reopened.status.Ok());
  // Both days are in the file, so destruction ran the queued writes first.
  EXPECT_EQ(reopened.store->LoadFlowHistory("600000", 5).value.history.days.size(), 2u);
}

}  // namespace
}  // namespace zembrin::store
