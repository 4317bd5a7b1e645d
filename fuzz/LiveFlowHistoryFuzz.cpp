// SPDX-License-Identifier: GPL-3.0-or-later
// The daily flow reply of the live history service.
#include "fuzz/LiveFuzz.h"
#include "live/Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zembrin;
  using namespace zembrin::fuzz;
  // A reply the reader refuses ends the input here, and nothing further is checked about it.
  const std::optional<live::FlowHistory> history = live::ReadFlowHistory(InputBytes(data, size));
  if (!history) return 0;
  CheckTexts({&history->name});
  Check(static_cast<int>(history->days.size()) <= live::kMaxFlowDays, "days within the cap");
  // Each kept day needs a date of the ten-character shape, and every net figure, percentage, close
  // and change must be empty or finite.
  for (const live::FlowDay& day : history->days) {
    CheckDate(day.date);
    CheckFigures({day.mainNet, day.smallNet, day.mediumNet, day.largeNet, day.superLargeNet,
                  day.mainPercent, day.smallPercent, day.mediumPercent, day.largePercent,
                  day.superLargePercent, day.close, day.changePercent});
  }
  return 0;
}
