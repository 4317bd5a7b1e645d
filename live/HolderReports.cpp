// SPDX-License-Identifier: GPL-3.0-or-later
#include "live/HolderReports.h"

#include <algorithm>

#include "text/Gbk.h"

namespace zembrin::live {

// For example, 12-31 incomplete, 09-30 complete twice and 06-30 complete give incomplete 12-31,
// newest 09-30 and previous 06-30.
HolderReportChoice ChooseHolderReports(const std::vector<HolderReportDate>& reports) {
  std::vector<const HolderReportDate*> newestFirst;
  for (const HolderReportDate& report : reports) {
    if (!report.date.empty()) newestFirst.push_back(&report);
  }
  // ISO dates sort as text; the reply's own order is not relied on.
  std::stable_sort(
      newestFirst.begin(), newestFirst.end(),
      [](const HolderReportDate* a, const HolderReportDate* b) { return a->date > b->date; });
  HolderReportChoice choice;
  for (const HolderReportDate* report : newestFirst) {
    // An incomplete report is noted only while it is newer than every complete one; older
    // incomplete ones are skipped and never become `previous`.
    if (report->complete == false) {
      if (choice.newest.empty() && choice.incomplete.empty()) choice.incomplete = report->date;
      continue;
    }
    if (choice.newest.empty()) {
      choice.newest = report->date;
    } else if (report->date != choice.newest) {
      choice.previous = report->date;
      break;
    }
  }
  return choice;
}

Text IncompleteReportNote(std::string_view date) {
  if (date.empty()) return {};
  return JoinTexts(date, Gbk(u8" 报告更新中"));
}

}  // namespace zembrin::live
