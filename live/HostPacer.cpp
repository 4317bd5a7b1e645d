// SPDX-License-Identifier: GPL-3.0-or-later
#include "live/HostPacer.h"

#include <algorithm>

namespace zembrin::live {

HostPacer::Millis HostPacer::Reserve(std::string_view host, Millis now) {
  auto found = hosts_.find(host);
  if (found == hosts_.end()) found = hosts_.emplace(Text(host), HostState{}).first;
  HostState& state = found->second;
  // A request sent a spacing ago or earlier holds no later one back.
  state.slots.erase(state.slots.begin(), state.slots.upper_bound(now - kSpacing));
  Millis start = std::max(now, state.pausedUntil);
  for (const Millis slot : state.slots) {
    if (start + kSpacing <= slot) break;  // fits in the gap before this slot
    start = std::max(start, slot + kSpacing);
  }
  state.slots.insert(start);
  return start - now;
}

void HostPacer::Release(std::string_view host, Millis slotStart) {
  const auto found = hosts_.find(host);
  if (found == hosts_.end()) return;
  const auto slot = found->second.slots.find(slotStart);
  if (slot != found->second.slots.end()) found->second.slots.erase(slot);
}

void HostPacer::RecordFailure(std::string_view host, Millis now) {
  auto found = hosts_.find(host);
  if (found == hosts_.end()) found = hosts_.emplace(Text(host), HostState{}).first;
  HostState& state = found->second;
  Millis pause = kFirstBackOff;
  for (int i = 0; i < state.failuresInARow && pause < kLongestBackOff; ++i) pause *= 2;
  state.failuresInARow = std::min(state.failuresInARow + 1, 64);
  state.pausedUntil = std::max(state.pausedUntil, now + std::min(pause, kLongestBackOff));
}

void HostPacer::RecordSuccess(std::string_view host) {
  const auto found = hosts_.find(host);
  if (found == hosts_.end()) return;
  found->second.failuresInARow = 0;
  found->second.pausedUntil = 0;
}

HostPacer::Millis HostPacer::BackOffLeft(std::string_view host, Millis now) const {
  const auto found = hosts_.find(host);
  if (found == hosts_.end()) return 0;
  return std::max<Millis>(0, found->second.pausedUntil - now);
}

}  // namespace zembrin::live
