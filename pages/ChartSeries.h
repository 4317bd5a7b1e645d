// SPDX-License-Identifier: GPL-3.0-or-later
// One trading day as the price-and-flow chart sees it, and the series worked out from the days:
// the moving averages of the close and the days where price and main-force flow disagree.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "text/Text.h"

namespace zembrin {

// Prices in yuan; volume in lots; main net inflow in yuan. A day the flow service has no
// figure for has no mainNet: it is drawn as a gap, never as zero.
struct ChartDay {
  Text date;  // "2026-09-30"
  double open = 0, high = 0, low = 0, close = 0;
  std::optional<double> volume;
  std::optional<double> mainNet;
  bool operator==(const ChartDay&) const = default;
};

// The mean of the close over the `window` days ending at each day; empty for the first
// window - 1 days (there are not yet that many closes) and for a window below 1.
std::vector<std::optional<double>> MovingAverage(std::span<const ChartDay> days, int window);

enum class Divergence {
  kNone,
  kRoseOnOutflow,  // the close rose while the main force took money out: marked above the candle
  kFellOnInflow,   // the close fell while the main force brought money in: marked below it
};

// The least number of days in a run before its last day is marked.
inline constexpr int kDivergenceRunDays = 3;

// The divergence mark of each day. The rule, in the words the guide uses:
//   A day is marked when, at its close, it is the third or a later day of a run and the main
//   net inflow summed over the run points the other way.
//   - A run is a stretch of consecutive days whose close is each above the close of the day
//     before (a rising run) or each below it (a falling run), and each of which has a main net
//     inflow figure.
//   - A day whose close equals the close before it, a day without a main net inflow figure, and
//     the first day of the list (it has no close before it) are in no run: they end the run
//     before them. A day that moves the other way starts a new run.
//   - The sum is taken over the run from its first day up to and including the day marked.
//   - A rising run whose sum is below zero marks the day kRoseOnOutflow; a falling run whose sum
//     is above zero marks it kFellOnInflow. A sum of exactly zero marks nothing.
// A day's mark depends only on that day and the days before it, so the mark of a closed day
// never changes when later days arrive.
std::vector<Divergence> DivergenceMarks(std::span<const ChartDay> days);

}  // namespace zembrin
