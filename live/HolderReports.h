// SPDX-License-Identifier: GPL-3.0-or-later
// Which holder-class reports to show. For weeks after a quarter's end the service already lists
// that quarter while institutions are still reporting (IS_COMPLETE "0"): its figures are a part
// of the holders, and comparing them with the quarter before shows a fall that never happened.
#pragma once

#include <string_view>
#include <vector>

#include "live/Records.h"
#include "text/Text.h"

namespace zembrin::live {

struct HolderReportChoice {
  Text newest;      // the newest complete report; empty when there is none
  Text previous;    // the complete report before it, to compare with; empty when none
  Text incomplete;  // the newest report, when it is newer than `newest` and still incomplete
  bool operator==(const HolderReportChoice&) const = default;
};

// Reports in any order. A report whose completeness the reply does not give counts as complete:
// that is how the service answered before it said.
HolderReportChoice ChooseHolderReports(const std::vector<HolderReportDate>& reports);

// The date label's tooltip for an incomplete newer report, GBK: "2025-12-31 报告更新中"; empty
// for an empty date.
Text IncompleteReportNote(std::string_view date);

}  // namespace zembrin::live
