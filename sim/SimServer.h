// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated data sites on one local port: what the run script starts and what every query
// test embeds. Pages are GBK; faults can be switched on by a POST to /__sim/fault or SetFault.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/RequestLog.h"

namespace zembrin::sim {

struct SimOptions {
  std::string date;  // "YYYY-MM-DD" fixes today; empty: today in Beijing time
  std::string time;  // "HH:MM" fixes the Beijing clock for the real-time page; empty: now
  // Stamps the request log, in milliseconds; empty: a steady clock. A benchmark that runs a
  // session on a clock of its own stamps with that.
  std::function<long long()> logClock = {};
};

// Connections are served by this many page workers, and by the spare ones only while every page
// worker is busy (a delay fault holds one for its whole pause).
inline constexpr int kPageWorkers = 8;
inline constexpr int kSpareWorkers = 2;
// A POST body longer than this is refused unread (413).
inline constexpr std::size_t kMaxRequestBody = 64 * 1024;

// True for an address that only this machine can reach: 127.0.0.0/8, ::1, localhost.
bool IsLoopbackHost(const std::string& host);

class SimServer {
 public:
  explicit SimServer(SimOptions options = {});
  ~SimServer();  // stops
  SimServer(const SimServer&) = delete;
  SimServer& operator=(const SimServer&) = delete;

  // 0: a free port. Returns the port, -1 on failure (also for a date or time that does not
  // parse); serves on a background thread and returns once listening.
  int Start(int port = 0, const std::string& host = "127.0.0.1");
  void Stop();
  int Port() const;
  std::string HostPort() const;  // "127.0.0.1:<port>"

  // Faults on demand, as the control path sets them: site and kind by their names in
  // sim/README.md. Returns false for an unknown site or a kind that site cannot show.
  bool SetFault(const std::string& site, const std::string& kind, int delayMs = -1, int times = -1);
  void ClearFaults();

  // Moves a stock's price and today's main net (yuan) in the watchlist's batch answers, as the
  // control path /__sim/lever does; a figure not given keeps what an earlier lever set. Returns
  // false for a code outside the universe or a figure out of bounds.
  bool SetLever(const std::string& code, std::optional<double> price,
                std::optional<double> mainNet = std::nullopt);
  void ClearLevers();
  // Every page request received (not the fault switch's), oldest first.
  std::vector<LoggedRequest> RequestLog() const;
  void ClearRequestLog();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zembrin::sim
