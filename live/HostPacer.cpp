// SPDX-License-Identifier: GPL-3.0-or-later
#include "live/HostPacer.h"

#include <algorithm>
#include <cmath>

namespace zembrin::live {

HostPacer::HostState& HostPacer::StateOf(std::string_view host) {
  auto found = hosts_.find(host);
  if (found == hosts_.end()) found = hosts_.emplace(Text(host), HostState{}).first;
  return found->second;
}

double HostPacer::Draw() const {
  // Without a source, every gap is exactly kSpacing and every rest its plain length.
  if (!random_) return 0.0;
  const double drawn = random_();
  // A source that strays outside [0, 1) must not shorten a gap or stretch a rest without end.
  return std::isfinite(drawn) ? std::clamp(drawn, 0.0, 1.0) : 0.0;
}

HostPacer::Millis HostPacer::Reserve(std::string_view host, Millis now) {
  HostState& state = StateOf(host);
  // A request sent a whole gap ago or earlier holds no later one back.
  state.slots.erase(state.slots.begin(), state.slots.upper_bound(now - kSpacing - kSpacingJitter));
  const Millis gap = kSpacing + static_cast<Millis>(Draw() * static_cast<double>(kSpacingJitter));
  Millis start = std::max(now, state.pausedUntil);
  for (const Millis slot : state.slots) {
    // A freed hole is reused only if the new request has a full kSpacing before the next slot. For
    // example, with slots {0} and now 100, start becomes 0+gap, which is 1000 to 1250, so the wait
    // is 900 to 1150.
    if (start + kSpacing <= slot) break;  // fits in the gap before this slot
    start = std::max(start, slot + gap);
  }
  state.slots.insert(start);
  // The start is booked even when it is far off; restUntil is not looked at here, so callers check
  // RestLeft first.
  return start - now;
}

void HostPacer::Release(std::string_view host, Millis slotStart) {
  const auto found = hosts_.find(host);
  if (found == hosts_.end()) return;
  const auto slot = found->second.slots.find(slotStart);
  if (slot != found->second.slots.end()) found->second.slots.erase(slot);
}

HostPacer::Millis HostPacer::SendableIn(std::string_view host, Millis now) const {
  const auto found = hosts_.find(host);
  // lastSent stays -1 until MarkSent runs, so a host never sent to is sendable at once.
  if (found == hosts_.end() || found->second.lastSent < 0) return 0;
  return std::max<Millis>(0, found->second.lastSent + kSpacing - now);
}

void HostPacer::MarkSent(std::string_view host, Millis now) {
  HostState& state = StateOf(host);
  state.lastSent = std::max(state.lastSent, now);
}

void HostPacer::PauseAfterFailure(HostState& state, Millis now) {
  Millis pause = kFirstBackOff;
  // The pause is 2000 times 2 per earlier failure in the row, capped at 60000: 2 s, 4 s, 8 s, 16
  // s, 32 s, then 60 s. The loop stops at the cap, so the doubling cannot overflow.
  for (int i = 0; i < state.failuresInARow && pause < kLongestBackOff; ++i) pause *= 2;
  state.failuresInARow = std::min(state.failuresInARow + 1, 64);
  // `max` keeps a longer pause that is already running.
  state.pausedUntil = std::max(state.pausedUntil, now + std::min(pause, kLongestBackOff));
}

void HostPacer::RecordFailure(std::string_view host, Millis now) {
  HostState& state = StateOf(host);
  PauseAfterFailure(state, now);
  // A plain failure breaks the row of drops, so the breaker starts counting again.
  state.drops.clear();
}

void HostPacer::RecordDrop(std::string_view host, Millis now) {
  HostState& state = StateOf(host);
  PauseAfterFailure(state, now);
  state.drops.push_back(now);
  while (static_cast<int>(state.drops.size()) > kDropsToRest) state.drops.pop_front();
  // Only the last three drops are kept; the breaker trips when the oldest of them is no more than
  // 60 s old.
  if (static_cast<int>(state.drops.size()) < kDropsToRest ||
      now - state.drops.front() > kDropWindow) {
    return;
  }
  Millis rest = kFirstRest;
  for (int i = 0; i < state.rests && rest < kLongestRest; ++i) rest *= 2;
  rest = std::min(rest, kLongestRest);
  // Rests go 5, 10, 20 and 40 minutes, then 60, each with up to 20% added by chance; the outer
  // `min` caps the result at an hour again.
  rest += static_cast<Millis>(Draw() * kRestJitter * static_cast<double>(rest));
  state.restUntil = std::max(state.restUntil, now + std::min(rest, kLongestRest));
  state.rests = std::min(state.rests + 1, 64);
  state.drops.clear();
  // Booked requests are not sent into the rest; their callers see it and give up.
  state.slots.clear();
}

// A success ends the pause but not a rest already set, and keeps any booked slots.
void HostPacer::RecordSuccess(std::string_view host) {
  const auto found = hosts_.find(host);
  if (found == hosts_.end()) return;
  HostState& state = found->second;
  state.failuresInARow = 0;
  state.pausedUntil = 0;
  state.drops.clear();
  state.rests = 0;
}

HostPacer::Millis HostPacer::BackOffLeft(std::string_view host, Millis now) const {
  const auto found = hosts_.find(host);
  if (found == hosts_.end()) return 0;
  return std::max<Millis>(0, found->second.pausedUntil - now);
}

HostPacer::Millis HostPacer::RestLeft(std::string_view host, Millis now) const {
  const auto found = hosts_.find(host);
  if (found == hosts_.end()) return 0;
  return std::max<Millis>(0, found->second.restUntil - now);
}

HostPacer::Millis HostPacer::LatestRestEnd(Millis now) const {
  Millis latest = 0;
  for (const auto& [host, state] : hosts_) {
    // Hosts whose rest has already passed are ignored, so the answer is 0 when none still rests.
    if (state.restUntil > now) latest = std::max(latest, state.restUntil);
  }
  return latest;
}

}  // namespace zembrin::live
