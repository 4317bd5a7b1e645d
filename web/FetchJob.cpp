// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/FetchJob.h"

#include <utility>

#include "web/ReplyTape.h"
#include "web/WorkerPool.h"

namespace zembrin {

FetchJob::FetchJob(Request request, std::function<void(Reply&)> digest)
    : request_(std::move(request)), digest_(std::move(digest)) {}

bool FetchJob::Start(const std::shared_ptr<FetchJob>& job) {
  return RunOnWorker([job] { job->Run(); });
}

// The worker's entry: one exchange, then the waiting side is told.
void FetchJob::Run() {
  Reply reply = TapedExchange(request_, &stop_);
  // An answer nobody waits for any more is not worth reading.
  if (digest_ && !stop_.load()) digest_(reply);
  const std::lock_guard lock(mutex_);
  reply_ = std::move(reply);
  finished_ = true;
  if (wake_) wake_();
  finishedChanged_.notify_all();
}

bool FetchJob::SetWakeUnlessFinished(std::function<void()> wake) {
  const std::lock_guard lock(mutex_);
  if (finished_) return true;
  wake_ = std::move(wake);
  return false;
}

void FetchJob::ClearWake() {
  const std::lock_guard lock(mutex_);
  wake_ = nullptr;
}

bool FetchJob::Finished() {
  const std::lock_guard lock(mutex_);
  return finished_;
}

bool FetchJob::WaitFinished(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return finishedChanged_.wait_for(lock, timeout, [this] { return finished_; });
}

Reply FetchJob::TakeReply() {
  const std::lock_guard lock(mutex_);
  return std::move(reply_);
}

}  // namespace zembrin
