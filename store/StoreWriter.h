// SPDX-License-Identifier: GPL-3.0-or-later
// Writes to the store off the window's thread: one worker thread owns a MarketStore connection
// and runs posted writes in order. The window posts and returns at once; it learns of a failure
// later, once per kind, from TakeProblem (for example when it next shows a status).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "store/MarketStore.h"

namespace zembrin::store {

class StoreWriter {
 public:
  using Write = std::function<StoreStatus(MarketStore&)>;

  // `store` is used only on the writer's thread from here on.
  explicit StoreWriter(std::unique_ptr<MarketStore> store, std::size_t maxPending = 64);
  ~StoreWriter();  // runs what is queued, then stops
  StoreWriter(const StoreWriter&) = delete;
  StoreWriter& operator=(const StoreWriter&) = delete;

  // Queues a write of what the services answered, which a later fetch can bring again. When
  // `maxPending` writes wait already it is dropped, and a QueueFull problem is kept; returns
  // whether it was queued.
  bool Post(Write write);
  // Queues an edit of the user's own data (the watchlist), which nothing could bring back: it
  // is queued however many writes wait. Edits come at the pace of a hand.
  void PostEdit(Write write);
  // A write is queued or running.
  bool Busy();

  // Blocks until every write posted so far has run (shutdown, tests, the export).
  void Wait();

  // The oldest failure not yet taken. A condition is told once: later failures of the same
  // kind are dropped until a write succeeds again.
  std::optional<StoreStatus> TakeProblem();

 private:
  void Run();
  void Note(const StoreStatus& status);

  std::unique_ptr<MarketStore> store_;
  const std::size_t maxPending_;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Write> queue_;
  bool running_ = false;  // a write taken from the queue is running
  bool stopping_ = false;
  std::deque<StoreStatus> problems_;
  std::set<StoreCondition> told_;
  std::thread thread_;  // last: it starts once everything above exists
};

}  // namespace zembrin::store
