// SPDX-License-Identifier: GPL-3.0-or-later
// What the simulator was asked, and when: so that a test or a benchmark can count how hard a
// client pressed each host, the measure a real service bans by.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace zembrin::sim {

struct LoggedRequest {
  long long millis = 0;  // on the log's clock
  std::string host;      // the Host header as sent, port included
  std::string site;      // the site's name as the fault switch names it
  std::string path;
  std::string query;  // after the "?", as sent
};

// Older entries drop out past this many, so that a simulator left running keeps its size.
inline constexpr std::size_t kMaxLoggedRequests = 100'000;

class RequestLog {
 public:
  void Add(LoggedRequest request);
  std::vector<LoggedRequest> Entries() const;  // oldest first
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::deque<LoggedRequest> entries_;
};

// The host asked most often within any one second (any window [t, t + 1000 ms) of the log's
// clock) and how often; an empty host and 0 for an empty log.
struct BusiestSecond {
  std::string host;
  int requests = 0;
};
BusiestSecond BusiestSecondOf(const std::vector<LoggedRequest>& log);

}  // namespace zembrin::sim
