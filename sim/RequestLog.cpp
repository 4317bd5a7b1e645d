// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/RequestLog.h"

#include <algorithm>
#include <map>

namespace zembrin::sim {

// Once the deque holds kMaxLoggedRequests, the oldest entry is dropped before the new one is
// added, so the size never exceeds the limit.
void RequestLog::Add(LoggedRequest request) {
  const std::lock_guard lock(mutex_);
  if (entries_.size() == kMaxLoggedRequests) entries_.pop_front();
  entries_.push_back(std::move(request));
}

// The copy is taken under the lock, so the caller can read it while workers keep adding.
std::vector<LoggedRequest> RequestLog::Entries() const {
  const std::lock_guard lock(mutex_);
  return {entries_.begin(), entries_.end()};
}

void RequestLog::Clear() {
  const std::lock_guard lock(mutex_);
  entries_.clear();
}

// A per-host sliding window over sorted times. Only a strictly larger count replaces the best, so
// on a tie the host that comes first alphabetically (map order) wins.
BusiestSecond BusiestSecondOf(const std::vector<LoggedRequest>& log) {
  std::map<std::string, std::vector<long long>> byHost;
  for (const LoggedRequest& request : log) byHost[request.host].push_back(request.millis);
  BusiestSecond busiest;
  for (auto& [host, times] : byHost) {
    // Workers stamp as they take requests, not always in order of arrival.
    std::sort(times.begin(), times.end());
    std::size_t first = 0;
    for (std::size_t last = 0; last < times.size(); ++last) {
      while (times[last] - times[first] >= 1000) ++first;
      const int count = static_cast<int>(last - first + 1);
      if (count > busiest.requests) busiest = {host, count};
    }
  }
  return busiest;
}

}  // namespace zembrin::sim
