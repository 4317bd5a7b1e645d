// SPDX-License-Identifier: GPL-3.0-or-later
// How often the live hosts are asked: at most one request per second per host, later requests
// queued behind earlier ones rather than dropped, each gap a little longer by chance so that the
// requests do not tick like a machine's; after a failure a pause for that host of 2, 4, 8 ... up
// to 60 seconds that a success ends; and a breaker for bans: three connections in a row that the
// host dropped (or let time out) within a minute rest the host for minutes, longer each time, up
// to an hour. The caller supplies the time (milliseconds on a monotonic clock) and the chance,
// and does the waiting; nothing here sleeps or starts a thread.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string_view>

#include "text/Text.h"

namespace zembrin::live {

class HostPacer {
 public:
  using Millis = std::int64_t;
  // A number in [0, 1) drawn afresh on each call; empty: no jitter at all (every gap exactly
  // kSpacing, every rest its plain length).
  using Random = std::function<double()>;

  static constexpr Millis kSpacing = 1000;
  static constexpr Millis kSpacingJitter = 250;  // the most a gap is lengthened by chance
  static constexpr Millis kFirstBackOff = 2000;
  static constexpr Millis kLongestBackOff = 60000;

  // The breaker: this many drops in a row, the first no longer ago than kDropWindow, rest the
  // host for kFirstRest, then twice as long each time it trips again without a success between,
  // plus up to kRestJitter of that by chance; never longer than kLongestRest.
  static constexpr int kDropsToRest = 3;
  static constexpr Millis kDropWindow = 60 * 1000;
  static constexpr Millis kFirstRest = 5 * 60 * 1000;
  static constexpr Millis kLongestRest = 60 * 60 * 1000;
  static constexpr double kRestJitter = 0.2;

  explicit HostPacer(Random random = {}) : random_(std::move(random)) {}

  // Books the next free slot of `host` for a request wanted at `now` and returns how long the
  // caller waits before sending it (0: send now). Every call books its own slot; a slot booked
  // before a failure keeps its time, so a caller books when it is ready to send, not earlier.
  // A slot given back earlier is taken again before any later one.
  Millis Reserve(std::string_view host, Millis now);
  // Gives back the slot that starts at `slotStart` (the `now` of its Reserve plus the wait it
  // gave), for a request that will not be sent after all: its query was superseded.
  void Release(std::string_view host, Millis slotStart);

  // A request's slot came, but a request resumed late could still go out within a second of the
  // one sent before it: how much longer it waits (0: send now). MarkSent records the moment a
  // request really leaves, which is what this measures from.
  Millis SendableIn(std::string_view host, Millis now) const;
  void MarkSent(std::string_view host, Millis now);

  // The request's outcome. A failure pauses the host from `now`, doubling with each failure in
  // a row; a success ends the pause and resets the doubling and the breaker's count. A drop
  // (the connection stood, then closed or timed out without an answer) is a failure that also
  // counts towards the breaker; any other outcome breaks the row of drops.
  void RecordFailure(std::string_view host, Millis now);
  void RecordDrop(std::string_view host, Millis now);
  void RecordSuccess(std::string_view host);

  // What the window's status says: the pause still ahead at `now` (0 for none).
  Millis BackOffLeft(std::string_view host, Millis now) const;
  // How long `host` still rests at `now` (0: it may be asked). A resting host is not asked at
  // all: no slot is booked for it.
  Millis RestLeft(std::string_view host, Millis now) const;
  // The end of the latest rest of any host still resting at `now`; 0 when none rests.
  Millis LatestRestEnd(Millis now) const;

 private:
  struct HostState {
    std::multiset<Millis> slots;  // the starts of booked requests; past ones are pruned
    Millis pausedUntil = 0;       // no request starts before this after a failure
    int failuresInARow = 0;
    std::deque<Millis> drops;  // the times of the latest drops in a row
    Millis restUntil = 0;
    int rests = 0;  // times the breaker tripped since the last success
    Millis lastSent = -1;
  };
  HostState& StateOf(std::string_view host);
  static void PauseAfterFailure(HostState& state, Millis now);
  double Draw() const;

  Random random_;
  std::map<Text, HostState, std::less<>> hosts_;
};

}  // namespace zembrin::live
