// SPDX-License-Identifier: GPL-3.0-or-later
// The holder classes of one report and the report dates, both from the live F10 service, then
// the holder bars worked out from the classes.
#include "fuzz/LiveFuzz.h"
#include "live/Derived.h"
#include "live/Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zembrin;
  using namespace zembrin::fuzz;
  const std::string_view bytes = InputBytes(data, size);
  const std::optional<std::vector<Text>> dates = live::ReadHolderClassReportDates(bytes);
  CheckCount(dates, live::kMaxReportDates);
  if (dates) {
    for (const Text& date : *dates) CheckDate(date);
  }
  const std::optional<std::vector<live::HolderClassRow>> classes = live::ReadHolderClasses(bytes);
  CheckCount(classes, live::kMaxHolderClassRows);
  if (!classes) return 0;
  for (const live::HolderClassRow& row : *classes) {
    CheckDate(row.reportDate);
    Check(row.classCode.size() == 2, "a class code has two digits");
    CheckFigures({row.organisationCount, row.sharesPercent, row.changePercent});
  }
  for (const live::HolderBar& bar : live::HolderBars(*classes, *classes)) {
    CheckFigures({bar.percent, bar.change});
    Check(!bar.change || *bar.change == 0, "a report against itself changes nothing");
  }
  return 0;
}
