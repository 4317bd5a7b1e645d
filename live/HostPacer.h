// SPDX-License-Identifier: GPL-3.0-or-later
// How often the live hosts are asked: at most one request per second per host, later requests
// queued behind earlier ones rather than dropped, and after a failure a pause for that host of
// 2, 4, 8 ... up to 60 seconds that a success ends. The caller supplies the time (milliseconds
// on a monotonic clock) and does the waiting; nothing here sleeps or starts a thread.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string_view>

#include "text/Text.h"

namespace zembrin::live {

class HostPacer {
 public:
  using Millis = std::int64_t;

  static constexpr Millis kSpacing = 1000;
  static constexpr Millis kFirstBackOff = 2000;
  static constexpr Millis kLongestBackOff = 60000;

  // Books the next free slot of `host` for a request wanted at `now` and returns how long the
  // caller waits before sending it (0: send now). Every call books its own slot; a slot booked
  // before a failure keeps its time, so a caller books when it is ready to send, not earlier.
  // A slot given back earlier is taken again before any later one.
  Millis Reserve(std::string_view host, Millis now);
  // Gives back the slot that starts at `slotStart` (the `now` of its Reserve plus the wait it
  // gave), for a request that will not be sent after all: its query was superseded.
  void Release(std::string_view host, Millis slotStart);

  // The request's outcome. A failure pauses the host from `now`, doubling with each failure in
  // a row; a success ends the pause and resets the doubling.
  void RecordFailure(std::string_view host, Millis now);
  void RecordSuccess(std::string_view host);

  // What the window's status says: the pause still ahead at `now` (0 for none).
  Millis BackOffLeft(std::string_view host, Millis now) const;

 private:
  struct HostState {
    std::multiset<Millis> slots;  // the starts of booked requests; past ones are pruned
    Millis pausedUntil = 0;       // no request starts before this after a failure
    int failuresInARow = 0;
  };
  std::map<Text, HostState, std::less<>> hosts_;
};

}  // namespace zembrin::live
