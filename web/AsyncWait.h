// SPDX-License-Identifier: GPL-3.0-or-later
// The waits a coroutine on the window's thread may suspend in: for a worker's answer, for a
// timer. A wait ends in one of a few ways (done, deadline, stopped, abandoned) and its
// coroutine is then resumed from the application's event loop, never from inside whatever
// ended the wait, so that ending a wait never runs a query on top of another's stack.
#pragma once

#include <qcoro/qcorotask.h>
#include <QTimer>

#include <chrono>
#include <coroutine>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

namespace zembrin {

enum class WaitEnd { kDone, kDeadline, kStopped, kAbandoned };

// Resumes `handle` from the event loop of the window's thread, soon. Any thread may call it.
void ResumeSoon(std::coroutine_handle<> handle);

// One suspended coroutine and the ways its wait can end. Made and ended on the window's thread.
class AsyncWait {
 public:
  AsyncWait();
  virtual ~AsyncWait();
  AsyncWait(const AsyncWait&) = delete;
  AsyncWait& operator=(const AsyncWait&) = delete;

  // From now on `handle` is resumed once the wait ends: at `deadline` (none when zero), when
  // `stop` is requested, when every wait is abandoned, or when End is called.
  void Suspend(std::coroutine_handle<> handle, std::chrono::milliseconds deadline,
               std::stop_token stop);
  // The first end wins; later ones are ignored. Resumes the coroutine soon.
  void End(WaitEnd how);
  std::optional<WaitEnd> Ended() const { return ended_; }

  // Ends every suspended wait as abandoned and resumes each coroutine before returning; every
  // wait suspended from now on ends at once. For the moment the window closes.
  static void AbandonAll();
  static bool Abandoned();
  // Waits not yet over, and coroutines waiting to be resumed: 0 once every query has run as far
  // as it can. For tests that drive the window through its events.
  static std::size_t Pending();

 protected:
  // Told once when the wait ends, before the coroutine is resumed.
  virtual void OnEnd(WaitEnd /*how*/) {}

 private:
  std::coroutine_handle<> handle_;
  std::optional<WaitEnd> ended_;
  QTimer deadline_;
  std::optional<std::stop_callback<std::function<void()>>> onStop_;
  bool registered_ = false;
};

// The awaiter of an AsyncWait: it points and owns nothing, since GCC 12 copies a co_await's
// awaiter and destroys the copies as well.
struct AsyncWaitAwaiter {
  AsyncWait* wait;
  std::chrono::milliseconds deadline;
  const std::stop_token* stop;

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> handle) const {
    wait->Suspend(handle, deadline, *stop);
  }
  WaitEnd await_resume() const noexcept { return wait->Ended().value_or(WaitEnd::kAbandoned); }
};

// True after the whole duration, false when `stop` was requested or the waits were abandoned
// first.
QCoro::Task<bool> SleepFor(std::chrono::milliseconds duration, std::stop_token stop);

}  // namespace zembrin
