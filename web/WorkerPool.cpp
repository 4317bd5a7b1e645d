// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/WorkerPool.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace zembrin {
namespace {

constexpr std::chrono::seconds kIdleLife{30};

class WorkerPool {
 public:
  bool Run(std::function<void()> task) {
    std::unique_lock lock(mutex_);
    tasks_.push_back(std::move(task));
    // Every task already queued has claimed an idle worker of its own.
    if (idle_ >= tasks_.size()) {
      lock.unlock();
      taskQueued_.notify_one();
      return true;
    }
    try {
      std::thread([this] { Work(); }).detach();
      ++started_;
      return true;
    } catch (const std::system_error&) {
      tasks_.pop_back();
      return false;
    }
  }

  WorkerCounts Counts() {
    const std::lock_guard lock(mutex_);
    // A worker woken for a queued task but not yet running it is no longer free.
    return {started_, idle_ > tasks_.size() ? idle_ - tasks_.size() : 0};
  }

 private:
  void Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      ++idle_;
      const bool hasTask =
          taskQueued_.wait_for(lock, kIdleLife, [this] { return !tasks_.empty(); });
      --idle_;
      if (!hasTask) return;
      std::function<void()> task = std::move(tasks_.front());
      tasks_.pop_front();
      lock.unlock();
      task();
      task = nullptr;  // releases what the task holds before the worker waits again
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable taskQueued_;
  std::deque<std::function<void()>> tasks_;
  std::size_t idle_ = 0;
  std::size_t started_ = 0;
};

// Never destroyed: idle workers may still be waiting on it while the process exits.
WorkerPool& Pool() {
  static auto* const pool = new WorkerPool;
  return *pool;
}

}  // namespace

bool RunOnWorker(std::function<void()> task) {
  return Pool().Run(std::move(task));
}

WorkerCounts CurrentWorkerCounts() {
  return Pool().Counts();
}

}  // namespace zembrin
