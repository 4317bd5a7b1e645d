// SPDX-License-Identifier: GPL-3.0-or-later
// Levers on the watchlist's figures: a stock's price and today's main net, as the batch list
// service reports them, moved to where a test or a guide needs them, so that an alert's line is
// crossed on demand and crossed back. Set through the control path /__sim/lever (see
// sim/README.md) or directly by a test that embeds the server.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace zembrin::sim {

struct SimRequest;
struct SimAnswer;

struct Lever {
  std::optional<double> price;    // yuan a share; the day's change follows from it
  std::optional<double> mainNet;  // today's main net, yuan; the five days' sum follows
};
using Levers = std::map<std::string, Lever, std::less<>>;

// Bounds of what a lever takes: a price an A share could show, a day's flow a stock could see.
inline constexpr double kMaxLeverPrice = 100000;
inline constexpr double kMaxLeverMainNet = 1e12;

class LeverTable {
 public:
  // A field the lever does not give keeps what the stock's lever already had.
  void Set(const std::string& code, const Lever& lever);
  void Clear(std::string_view code);
  void ClearAll();
  Levers Snapshot() const;
  std::string Describe() const;  // one line per moved stock

 private:
  mutable std::mutex mutex_;
  Levers levers_;
};

// Handles a request of the control path; returns the plain-text answer.
SimAnswer ControlLevers(const SimRequest& request, LeverTable& table);

// Checks a lever for a stock of the universe; the reason it is refused, or nullopt.
std::optional<std::string> LeverRefusal(std::string_view code, const Lever& lever);

inline constexpr std::string_view kLeverPath = "/__sim/lever";

}  // namespace zembrin::sim
