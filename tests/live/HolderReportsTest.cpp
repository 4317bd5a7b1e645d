// SPDX-License-Identifier: GPL-3.0-or-later
// Which holder-class reports are shown while the newest is still being filled in.
#include <gtest/gtest.h>

#include "live/HolderReports.h"
#include "live/Readers.h"
#include "text/Gbk.h"

namespace zembrin::live {
namespace {

// Checks how holder-class report dates are read and which of them are shown.
// ReadHolderClassReports turns each row into a date with an optional completeness flag, and
// ChooseHolderReports picks from that list the report to show, the one before it and a newer
// incomplete one to name. IncompleteReportNote words the note for that incomplete report.
TEST(ReadHolderClassReports, ReadsEachDateWithItsCompleteness) {
  struct Case {
    const char* name;
    const char* body;
    std::optional<std::vector<HolderReportDate>> expected;
  };
  // Dates keep only their day part. The flags "0" and "1" are read whether sent as strings or as
  // numbers, while a missing flag or other text such as "yes" leaves the flag unknown.
  const Case cases[] = {
      {"flags as strings and numbers",
       R"({"result":{"data":[{"REPORT_DATE":"2025-12-31 00:00:00","IS_COMPLETE":"0"},)"
       R"({"REPORT_DATE":"2025-09-30 00:00:00","IS_COMPLETE":"1"},)"
       R"({"REPORT_DATE":"2025-06-30 00:00:00","IS_COMPLETE":1},)"
       R"({"REPORT_DATE":"2025-03-31 00:00:00"},)"
       R"({"REPORT_DATE":"2024-12-31 00:00:00","IS_COMPLETE":"yes"}]}})",
       std::vector<HolderReportDate>{{"2025-12-31", false},
                                     {"2025-09-30", true},
                                     {"2025-06-30", true},
                                     {"2025-03-31", std::nullopt},
                                     {"2024-12-31", std::nullopt}}},
      {"a date sent twice is incomplete if either says so",
       R"({"result":{"data":[{"REPORT_DATE":"2025-12-31","IS_COMPLETE":"1"},)"
       R"({"REPORT_DATE":"2025-12-31","IS_COMPLETE":"0"}]}})",
       std::vector<HolderReportDate>{{"2025-12-31", false}}},
      {"null result", R"({"result":null,"success":false})", std::nullopt},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ReadHolderClassReports(row.body), row.expected);
  }
}

TEST(ChooseHolderReports, ShowsTheNewestCompleteAndNamesANewerIncomplete) {
  struct Case {
    const char* name;
    std::vector<HolderReportDate> reports;
    HolderReportChoice expected;
  };
  // The expected choice reads as shown, previous, then the date to name. The first two are the
  // newest complete reports, with an unknown flag counted as complete. An incomplete date is named
  // only when it is newer than the shown one. The order of the list does not matter, and a
  // repeated date counts once.
  const Case cases[] = {
      {"all complete",
       {{"2025-09-30", true}, {"2025-06-30", true}, {"2025-03-31", true}},
       {"2025-09-30", "2025-06-30", ""}},
      {"the newest still being reported",
       {{"2025-12-31", false}, {"2025-09-30", true}, {"2025-06-30", true}},
       {"2025-09-30", "2025-06-30", "2025-12-31"}},
      {"in any order",
       {{"2025-06-30", true}, {"2025-12-31", false}, {"2025-09-30", true}},
       {"2025-09-30", "2025-06-30", "2025-12-31"}},
      {"an older incomplete one is skipped, not named",
       {{"2025-09-30", true}, {"2025-06-30", false}, {"2025-03-31", true}},
       {"2025-09-30", "2025-03-31", ""}},
      {"two incomplete: the newest is named",
       {{"2026-03-31", false}, {"2025-12-31", false}, {"2025-09-30", true}},
       {"2025-09-30", "", "2026-03-31"}},
      {"no flag counts as complete",
       {{"2025-12-31", std::nullopt}, {"2025-09-30", std::nullopt}},
       {"2025-12-31", "2025-09-30", ""}},
      {"only an incomplete one", {{"2025-12-31", false}}, {"", "", "2025-12-31"}},
      {"none", {}, {"", "", ""}},
      {"a date given twice", {{"2025-09-30", true}, {"2025-09-30", true}}, {"2025-09-30", "", ""}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ChooseHolderReports(row.reports), row.expected);
  }
}

TEST(IncompleteReportNote, SaysTheReportIsBeingUpdated) {
  EXPECT_EQ(IncompleteReportNote("2025-12-31"), Utf8ToGbk("2025-12-31 报告更新中"));
  // An empty date gives no note at all, not the bare words.
  EXPECT_EQ(IncompleteReportNote(""), "");
}

}  // namespace
}  // namespace zembrin::live
