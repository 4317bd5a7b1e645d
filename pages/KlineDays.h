// SPDX-License-Identifier: GPL-3.0-or-later
// The values of the price-and-flow page: the days it charts, today's minutes, and what its
// label and its CSV say of them.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "pages/ChartSeries.h"
#include "text/Text.h"

namespace zembrin {

// The day ranges the page offers; the store keeps the longest.
inline constexpr int kKlineDayChoices[] = {60, 120, 250};
inline constexpr int kMostKlineDays = 250;

// One day of the chart with what the label tells beyond it.
struct KlineDay {
  ChartDay chart;                       // prices in yuan, volume in lots, main net in yuan
  std::optional<double> changePercent;  // the close against the close before
  std::optional<double> superLargeNet;  // yuan; none where the flow service has no day
  bool operator==(const KlineDay&) const = default;
};

struct KlineChart {
  Text name;
  std::vector<KlineDay> days;  // oldest first, dates increasing
  bool operator==(const KlineChart&) const = default;
};

// One minute of today's session. The main net is the day's cumulative figure at that minute.
struct IntradayMinute {
  Text time;  // "09:31"
  std::optional<double> price, average, mainNet;
  bool operator==(const IntradayMinute&) const = default;
};

struct IntradayChart {
  Text name;
  Text day;  // "2026-09-30", the session's date
  std::optional<double> previousClose;
  std::vector<IntradayMinute> minutes;
  bool operator==(const IntradayChart&) const = default;
};

// The newest `days` of the chart.
KlineChart NewestDays(KlineChart chart, int days);

// The chart days alone, for the series and the layout.
std::vector<ChartDay> ChartDaysOf(std::span<const KlineDay> days);

// What 标签_K线信息 says of a day (GBK): its date, open, high, low, close, change, volume in lots
// (手, 万手 from ten thousand) and the two net figures, amounts as the live labels say them
// (whole 万 below 1亿, then 亿 with one place), "--" for a figure the day lacks, and "背离" last on
// a marked day.
Text KlineInfoText(const KlineDay& day, Divergence mark);

// What the label says of today's minutes (GBK): the day and time of the last minute, its price,
// the session's average and the day's main net inflow so far; empty without minutes.
Text MinuteInfoText(const IntradayChart& minutes);

// The days as rows for a CSV file (GBK): a heading row, then one row per day with plain numbers
// (amounts in yuan) and "背离" on a marked day; an empty cell for a figure the day lacks.
std::vector<std::vector<Text>> KlineCsvRows(std::span<const KlineDay> days,
                                            std::span<const Divergence> marks);

}  // namespace zembrin
