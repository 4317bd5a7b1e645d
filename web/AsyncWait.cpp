// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/AsyncWait.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <climits>
#include <deque>
#include <mutex>
#include <vector>

namespace zembrin {
namespace {

// Coroutines to resume, oldest first. Kept here rather than in the event queue alone so that the
// window's closing can resume them all before the event loop is gone: a coroutine never resumed
// would keep its frame, and what it holds, to the end of the process.
struct ResumeQueue {
  std::mutex mutex;
  std::deque<std::coroutine_handle<>> handles;
  bool drainPosted = false;
};

ResumeQueue& Queue() {
  static ResumeQueue queue;
  return queue;
}

// Resumes what is queued now. The queue is taken whole first: a coroutine resumed here may show a
// message box, whose own event loop must be able to drain what comes to be queued meanwhile.
void DrainResumeQueue() {
  ResumeQueue& queue = Queue();
  for (;;) {
    std::deque<std::coroutine_handle<>> batch;
    {
      const std::lock_guard lock(queue.mutex);
      queue.drainPosted = false;
      batch.swap(queue.handles);
    }
    if (batch.empty()) return;
    for (const std::coroutine_handle<> handle : batch) handle.resume();
  }
}

std::vector<AsyncWait*>& SuspendedWaits() {
  static std::vector<AsyncWait*> waits;
  return waits;
}

bool abandoned = false;

}  // namespace

void ResumeSoon(std::coroutine_handle<> handle) {
  ResumeQueue& queue = Queue();
  const std::lock_guard lock(queue.mutex);
  queue.handles.push_back(handle);
  if (queue.drainPosted) return;
  queue.drainPosted = true;
  QMetaObject::invokeMethod(QCoreApplication::instance(), &DrainResumeQueue, Qt::QueuedConnection);
}

AsyncWait::AsyncWait() {
  deadline_.setSingleShot(true);
  deadline_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&deadline_, &QTimer::timeout, [this] { End(WaitEnd::kDeadline); });
}

AsyncWait::~AsyncWait() {
  onStop_.reset();
  if (!registered_) return;
  auto& waits = SuspendedWaits();
  waits.erase(std::remove(waits.begin(), waits.end(), this), waits.end());
}

void AsyncWait::Suspend(std::coroutine_handle<> handle, std::chrono::milliseconds deadline,
                        std::stop_token stop) {
  handle_ = handle;
  if (abandoned) {
    End(WaitEnd::kAbandoned);
    return;
  }
  SuspendedWaits().push_back(this);
  registered_ = true;
  if (deadline > std::chrono::milliseconds::zero()) {
    deadline_.start(std::min(deadline, std::chrono::milliseconds(INT_MAX)));
  }
  // A stop is requested on the window's thread, inside a newer query's start: the wait ends
  // there, and its coroutine runs on later from the event loop.
  if (stop.stop_possible()) {
    onStop_.emplace(std::move(stop), std::function<void()>([this] { End(WaitEnd::kStopped); }));
  }
}

void AsyncWait::End(WaitEnd how) {
  if (ended_ || !handle_) return;
  ended_ = how;
  deadline_.stop();
  OnEnd(how);
  ResumeSoon(handle_);
}

void AsyncWait::AbandonAll() {
  abandoned = true;
  const std::vector<AsyncWait*> waits = SuspendedWaits();  // ending one does not unlist it
  for (AsyncWait* wait : waits) wait->End(WaitEnd::kAbandoned);
  DrainResumeQueue();
}

bool AsyncWait::Abandoned() {
  return abandoned;
}

std::size_t AsyncWait::Pending() {
  ResumeQueue& queue = Queue();
  const std::lock_guard lock(queue.mutex);
  return SuspendedWaits().size() + queue.handles.size();
}

QCoro::Task<bool> SleepFor(std::chrono::milliseconds duration, std::stop_token stop) {
  if (AsyncWait::Abandoned() || stop.stop_requested()) co_return false;
  if (duration <= std::chrono::milliseconds::zero()) co_return true;
  AsyncWait wait;
  const WaitEnd end = co_await AsyncWaitAwaiter{&wait, duration, &stop};
  co_return end == WaitEnd::kDeadline;
}

}  // namespace zembrin
