// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/ChartSeries.h"

namespace zembrin {

std::vector<std::optional<double>> MovingAverage(std::span<const ChartDay> days, int window) {
  // Every day starts without an average, and the days before the first full window stay that way.
  std::vector<std::optional<double>> averages(days.size());
  if (window < 1) return averages;
  const auto size = static_cast<std::size_t>(window);
  // Summed afresh for each day rather than slid: a running sum drifts over a long history.
  for (std::size_t i = size - 1; i < days.size(); ++i) {
    double sum = 0;
    // With window 3 and closes 10, 11, 12, 13, day 2 averages 11 and day 3 averages 12.
    for (std::size_t j = i + 1 - size; j <= i; ++j) sum += days[j].close;
    averages[i] = sum / static_cast<double>(size);
  }
  return averages;
}

std::vector<Divergence> DivergenceMarks(std::span<const ChartDay> days) {
  std::vector<Divergence> marks(days.size(), Divergence::kNone);
  int direction = 0;  // +1 rising run, -1 falling run, 0 none
  int length = 0;
  double sum = 0;
  for (std::size_t i = 0; i < days.size(); ++i) {
    const int move = i == 0                              ? 0
                     : days[i].close > days[i - 1].close ? 1
                     : days[i].close < days[i - 1].close ? -1
                                                         : 0;
    // A flat day, or a day without a flow figure, clears the run, so the next moving day starts a
    // new one.
    if (move == 0 || !days[i].mainNet) {
      direction = 0;
      length = 0;
      sum = 0;
      continue;
    }
    // A move against the current direction starts a fresh run on this day.
    if (move != direction) {
      direction = move;
      length = 0;
      sum = 0;
    }
    ++length;
    sum += *days[i].mainNet;
    // For example, closes 10, 11, 12, 13 with flows -1, -1, 0.5 on the last three days: day 3 ends
    // a three-day rising run summing -1.5 and is marked kRoseOnOutflow.
    if (length < kDivergenceRunDays) continue;
    if (direction > 0 && sum < 0) marks[i] = Divergence::kRoseOnOutflow;
    if (direction < 0 && sum > 0) marks[i] = Divergence::kFellOnInflow;
  }
  return marks;
}

}  // namespace zembrin
