// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/StoreWriter.h"

#include <utility>

namespace zembrin::store {

StoreWriter::StoreWriter(std::unique_ptr<MarketStore> store, std::size_t maxPending)
    : store_(std::move(store)), maxPending_(maxPending), thread_([this] { Run(); }) {}

StoreWriter::~StoreWriter() {
  {
    std::lock_guard lock(mutex_);
    // stopping_ is set under the mutex so Run cannot miss it between testing its predicate and
    // waiting. Run still empties the queue first, and join waits for that.
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

bool StoreWriter::Post(Write write) {
  {
    std::lock_guard lock(mutex_);
    if (!write || !store_) return false;
    // Only Post is bounded. Edits from PostEdit can push the queue past maxPending_, and then
    // every Post is refused until the worker drains it below the bound.
    if (queue_.size() >= maxPending_) {
      StoreStatus full;
      full.condition = StoreCondition::kQueueFull;
      full.path = store_->Path();
      // Through Note, ten refused posts in a row give a single QueueFull problem until some write
      // succeeds.
      Note(full);
      return false;
    }
    queue_.push_back(std::move(write));
  }
  wake_.notify_one();
  return true;
}

void StoreWriter::PostEdit(Write write) {
  {
    std::lock_guard lock(mutex_);
    if (!write || !store_) return;
    queue_.push_back(std::move(write));
  }
  wake_.notify_one();
}

bool StoreWriter::Busy() {
  std::lock_guard lock(mutex_);
  return running_ || !queue_.empty();
}

void StoreWriter::Wait() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !running_; });
}

std::optional<StoreStatus> StoreWriter::TakeProblem() {
  std::lock_guard lock(mutex_);
  if (problems_.empty()) return std::nullopt;
  StoreStatus problem = std::move(problems_.front());
  problems_.pop_front();
  return problem;
}

// Called with the mutex held.
void StoreWriter::Note(const StoreStatus& status) {
  if (status.Ok()) {
    told_.clear();
    return;
  }
  // insert().second is false when the condition was already told, so the repeat is dropped.
  if (told_.insert(status.condition).second) problems_.push_back(status);
}

void StoreWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) break;  // stopping, and nothing left to write
    Write write = std::move(queue_.front());
    queue_.pop_front();
    running_ = true;
    // The lock is released while the write runs so that posting and TakeProblem do not wait on the
    // disk; running_ keeps Busy and Wait from seeing the worker idle meanwhile.
    lock.unlock();
    StoreStatus status;
    try {
      status = write(*store_);
    } catch (const std::exception& error) {
      status.condition = StoreCondition::kFailed;
      status.path = store_->Path();
      status.detail = error.what();
    }
    lock.lock();
    running_ = false;
    Note(status);
    // Wait needs an empty queue and running_ false, and both hold at this point.
    if (queue_.empty()) idle_.notify_all();
  }
  idle_.notify_all();
}

}  // namespace zembrin::store
