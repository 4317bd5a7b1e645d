// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "text/Dates.h"

namespace zembrin {
namespace {

// Only the YYYY-MM-DD shape with a day that exists is accepted. 2024-02-29 passes because 2024 is
// a leap year, and 2026-02-29 fails. A sign, a slash, a trailing time or a one-digit day each make
// the text fail.
TEST(IsCalendarDate, TheShapeAndADayOfTheCalendar) {
  const struct {
    const char* name;
    const char* date;
    bool accepted;
  } cases[] = {
      {"a day", "2026-12-11", true},
      {"a leap day", "2024-02-29", true},
      {"no leap day that year", "2026-02-29", false},
      {"month 13", "2026-13-01", false},
      {"day 0", "2026-12-00", false},
      {"slashes", "2026/12/11", false},
      {"a sign for a digit", "+026-12-11", false},
      {"a time after it", "2026-12-11 00:00", false},
      {"short", "2026-12-1", false},
      {"empty", "", false},
      // The shape alone: which days the program believes is the market's rule.
      {"far future", "9998-01-01", true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(IsCalendarDate(row.date), row.accepted);
  }
}

}  // namespace
}  // namespace zembrin
