// SPDX-License-Identifier: GPL-3.0-or-later
// Values the live pages show that the services do not send as such: what each five-minute
// interval of the day added, the day's totals, and the holder classes grouped into the six bars
// of the holder page. Pure functions of the readers' values.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "live/Records.h"
#include "text/Text.h"

namespace zembrin::live {

// What one interval added to each cumulative figure. A figure stays empty when the minute row
// at either end lacks it.
struct FlowInterval {
  Text endTime;  // "09:35" ... "11:30", "13:05" ... "15:00"
  Figure mainNet, smallNet, mediumNet, largeNet, superLargeNet;
  bool operator==(const FlowInterval&) const = default;
};

inline constexpr int kIntervalsPerDay = 48;

// The intervals the minute rows have reached, in the order of the day: an interval is reached
// when a row stamped at or after its end exists. Each end takes the latest row at or before it
// (the open counts as zero); only rows of the latest date in the reply are used.
std::vector<FlowInterval> FiveMinuteIntervals(const std::vector<FlowMinute>& minutes);

// The day's totals: the cumulative figures of the latest minute row, nullopt without rows.
std::optional<FlowMinute> DayTotals(const std::vector<FlowMinute>& minutes);

// The six bars of the holder page, left to right: 普通, 主力, 超大户, 大户, 中户, 散户.
inline constexpr int kHolderBars = 6;

struct HolderBar {
  Figure percent;  // of the float
  Figure change;   // percentage points against the previous report
  bool operator==(const HolderBar&) const = default;
};

// The bar (1 to 4) that a service class code counts towards, or nullopt for an unknown code:
//   "00" (all institutions, when the service sends its own total) -> 1 主力
//   "07" corporations (strategic and controlling stakes)            -> 2 超大户
//   "01" funds, "03" social security, "05" insurance                -> 3 大户
//   "02" QFII, "04" brokers, "06" trusts                            -> 4 中户
std::optional<int> HolderBarOf(std::string_view classCode);

// The classic caption of bar 0 to 5 ("普通" ... "散户") as GBK.
const Text& HolderBarCaption(int bar);

// The service's own short name of a class code ("基金", "QFII", ...) as GBK, empty if unknown.
const Text& HolderClassName(std::string_view classCode);

// The bars of one report, with changes against `previous` (the report before it; empty for
// none). 主力 is the service's "00" total when sent, else the sum of the seven classes; 普通 is
// 100 − 主力 as on the classic page; 散户 has no institutional counterpart and stays empty, as
// does every bar no class of the report feeds.
std::array<HolderBar, kHolderBars> HolderBars(const std::vector<HolderClassRow>& current,
                                              const std::vector<HolderClassRow>& previous);

}  // namespace zembrin::live
