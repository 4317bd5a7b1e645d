// SPDX-License-Identifier: GPL-3.0-or-later
// What a fetch's worker thread shares with the side that waits for it. Shared ownership keeps
// the job alive for a worker that was given up on, so its late reply lands in memory that
// nobody reads any more.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "web/Request.h"

namespace zembrin {

class FetchJob {
 public:
  // `digest` runs on the worker after the exchange, unless the job was stopped by then.
  FetchJob(Request request, std::function<void(Reply&)> digest = {});

  // Hands the exchange to a worker thread; false when no thread could be made.
  static bool Start(const std::shared_ptr<FetchJob>& job);

  // wake runs on the worker thread when it ends, unless the job has already ended (then it
  // returns true and wake is dropped) or the waker was cleared before.
  bool SetWakeUnlessFinished(std::function<void()> wake);
  void ClearWake();
  bool Finished();
  // Waits on the calling thread; true when the worker ended in time.
  bool WaitFinished(std::chrono::milliseconds timeout);
  // Tells the worker to drop its exchange.
  void Stop() { stop_.store(true); }
  // The worker's answer; only once Finished.
  Reply TakeReply();

 private:
  void Run();

  const Request request_;
  const std::function<void(Reply&)> digest_;
  Reply reply_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable finishedChanged_;
  bool finished_ = false;
  std::function<void()> wake_;
};

}  // namespace zembrin
