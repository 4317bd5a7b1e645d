// SPDX-License-Identifier: GPL-3.0-or-later
#include "live/HostPacer.h"

#include <algorithm>

namespace zembrin::live {

HostPacer::Millis HostPacer::Reserve(std::string_view host, Millis now) {
  auto found = hosts_.find(host);
  if (found == hosts_.end()) found = hosts_.emplace(Text(host), HostState{}).first;
  HostState& state = found->second;
  Millis start = std::max(now, state.pausedUntil);
  if (state.booked) start = std::max(start, state.nextSlot);
  state.booked = true;
  state.nextSlot = start + kSpacing;
  return start - now;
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
