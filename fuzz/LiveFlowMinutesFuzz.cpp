// SPDX-License-Identifier: GPL-3.0-or-later
// The intraday flow reply, then the five-minute intervals and day totals worked out from it.
#include "fuzz/LiveFuzz.h"
#include "live/Derived.h"
#include "live/Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zembrin;
  using namespace zembrin::fuzz;
  const std::optional<std::vector<live::FlowMinute>> minutes =
      live::ReadFlowMinutes(InputBytes(data, size));
  // The cap is checked before the refused case is returned from, since CheckCount itself passes
  // over a refused reply.
  CheckCount(minutes, live::kMaxFlowMinutes);
  if (!minutes) return 0;
  for (const live::FlowMinute& minute : *minutes) {
    // Sixteen characters is the length every kept minute's time stamp must have; a shorter or
    // longer stamp fails the run.
    Check(minute.time.size() == 16, "a kept minute has its stamp");
    CheckFigures(
        {minute.mainNet, minute.smallNet, minute.mediumNet, minute.largeNet, minute.superLargeNet});
  }
  // The intervals are worked out from the kept minutes, so their figures must stay finite as well,
  // and no more than a day's worth may appear.
  const std::vector<live::FlowInterval> intervals = live::FiveMinuteIntervals(*minutes);
  Check(static_cast<int>(intervals.size()) <= live::kIntervalsPerDay, "at most a day of intervals");
  for (const live::FlowInterval& interval : intervals) {
    CheckFigures({interval.mainNet, interval.smallNet, interval.mediumNet, interval.largeNet,
                  interval.superLargeNet});
  }
  // Totals must exist for any non-empty list and be absent for an empty one, so a reply of zero
  // minutes gives none.
  Check(live::DayTotals(*minutes).has_value() == !minutes->empty(), "totals exactly with rows");
  return 0;
}
