// SPDX-License-Identifier: GPL-3.0-or-later
// A live fetcher's clock that moves only when the fetcher waits, by exactly the wait, so that
// pacing and back-off are tested without real time passing.
#pragma once

#include <qcoro/qcorotask.h>

#include <functional>
#include <stop_token>

#include "sources/LiveFetch.h"

namespace zembrin::testing {

// `now` must outlive the clock. `onWait` runs after each wait, as if something happened while
// the fetcher waited (a newer query, the window closing).
inline LiveClock SteppedClock(LiveMillis& now, std::function<void(LiveMillis)> onWait = {}) {
  return LiveClock{
      [&now] { return now; },
      [&now, onWait = std::move(onWait)](LiveMillis ms, std::stop_token) -> QCoro::Task<bool> {
        now += ms;
        if (onWait) onWait(ms);
        co_return true;
      }};
}

}  // namespace zembrin::testing
