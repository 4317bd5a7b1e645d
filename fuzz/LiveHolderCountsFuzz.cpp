// SPDX-License-Identifier: GPL-3.0-or-later
// The holder-count reports of the live report service.
#include "fuzz/LiveFuzz.h"
#include "live/Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zembrin;
  using namespace zembrin::fuzz;
  // A refused reply ends the input after CheckCount, which skips it; a kept list must stay within
  // its cap before any row is read.
  const std::optional<std::vector<live::HolderCountReport>> reports =
      live::ReadHolderCounts(InputBytes(data, size));
  CheckCount(reports, live::kMaxHolderCountReports);
  if (!reports) return 0;
  // Each report's end date must have the date shape, and its counts, changes and average shares
  // must be empty or finite.
  for (const live::HolderCountReport& report : *reports) {
    CheckDate(report.endDate);
    CheckFigures({report.holderCount, report.holderCountChange, report.holderCountChangePercent,
                  report.averageShares});
  }
  return 0;
}
