// SPDX-License-Identifier: GPL-3.0-or-later
// Dates, trading days and the session clock of the simulated exchanges.
#include <gtest/gtest.h>

#include "sim/Calendar.h"
#include "tests/sim/PageWalk.h"

namespace zembrin::sim {
namespace {

TEST(Calendar, DatesRoundTripAndKnowTheirWeekday) {
  struct Case {
    const char* date;
    int weekday;
  };
  // Weekdays count from 0 for Sunday, so the first case, a Thursday, gives 4. Both leap days check
  // February 29 in a leap year.
  for (const Case& c : {Case{"1970-01-01", 4}, Case{"2000-02-29", 2}, Case{"2026-12-11", 5},
                        Case{"2026-12-12", 6}, Case{"2026-12-13", 0}, Case{"2028-02-29", 2}}) {
    SCOPED_TRACE(c.date);
    const auto day = ParseDate(c.date);
    ASSERT_TRUE(day);
    EXPECT_EQ(FormatDate(*day), c.date);
    EXPECT_EQ(Weekday(*day), c.weekday);
  }
}

TEST(Calendar, RejectsMalformedDatesAndClocks) {
  // Rejected here are a month of 13, February 29 of a non-leap year, a one-digit month, another
  // separator, letters and trailing text.
  for (const char* bad :
       {"", "2026-13-01", "2026-02-29", "2026-1-01", "2026/12/11", "abcd-ef-gh", "2026-12-11x"}) {
    EXPECT_FALSE(ParseDate(bad)) << bad;
  }
  // A clock needs two digits on each side of a colon, with hours 0 to 23 and minutes 0 to 59.
  for (const char* bad : {"", "24:00", "12:60", "9:30", "12-30", "ab:cd"}) {
    EXPECT_FALSE(ParseClock(bad)) << bad;
  }
  // The clock is read as minutes since midnight: 9 × 60 + 30 = 570.
  EXPECT_EQ(ParseClock("09:30"), 570);
}

TEST(Calendar, TradingDaysSkipWeekends) {
  // The count includes the start day itself and runs newest first. From a Monday, the next step
  // back jumps the weekend to Friday.
  const std::vector<DayNumber> days = TradingDaysBack(*ParseDate("2026-12-14"), 4);
  ASSERT_EQ(days.size(), 4u);
  EXPECT_EQ(FormatDate(days[0]), "2026-12-14");
  EXPECT_EQ(FormatDate(days[1]), "2026-12-11");
  EXPECT_EQ(FormatDate(days[2]), "2026-12-10");
  EXPECT_EQ(FormatDate(days[3]), "2026-12-09");
  EXPECT_TRUE(TradingDaysBack(days[0], 0).empty());
}

struct MomentCase {
  const char* name;
  const char* date;
  const char* clock;
  const char* sessionDay;
  int sessionMinute;
};

class MomentTest : public ::testing::TestWithParam<MomentCase> {};

TEST_P(MomentTest, NamesTheSessionAndHowFarItHasRun) {
  const MomentCase& c = GetParam();
  const MarketMoment moment = MomentAt(*ParseDate(c.date), *ParseClock(c.clock));
  EXPECT_EQ(FormatDate(moment.sessionDay), c.sessionDay);
  EXPECT_EQ(moment.sessionMinute, c.sessionMinute);
}

// Before the open, the moment belongs to the previous trading day's full 240 minutes. 10:37 is 67
// minutes past 09:30. Over lunch the minute holds at 120, and from 13:00 it runs on, so 14:00
// gives 120 + 60 = 180. After the close, at weekends and late at night, the minute is capped at
// 240 on the last trading day.
INSTANTIATE_TEST_SUITE_P(
    Clocks, MomentTest,
    ::testing::Values(MomentCase{"BeforeTheOpen", "2026-12-11", "09:29", "2026-12-10", 240},
                      MomentCase{"AtTheOpen", "2026-12-11", "09:30", "2026-12-11", 0},
                      MomentCase{"Morning", "2026-12-11", "10:37", "2026-12-11", 67},
                      MomentCase{"LunchBreak", "2026-12-11", "12:15", "2026-12-11", 120},
                      MomentCase{"Afternoon", "2026-12-11", "14:00", "2026-12-11", 180},
                      MomentCase{"AfterTheClose", "2026-12-11", "15:30", "2026-12-11", 240},
                      MomentCase{"Saturday", "2026-12-12", "11:00", "2026-12-11", 240},
                      MomentCase{"MondayNight", "2026-12-14", "23:59", "2026-12-14", 240}),
    walk::CaseName());

TEST(Calendar, SessionMinutesMapBackToTheClock) {
  EXPECT_EQ(FormatClock(ClockAtSessionMinute(0)), "09:30");
  EXPECT_EQ(FormatClock(ClockAtSessionMinute(120)), "11:30");
  // Going back, minute 125 is five minutes into the afternoon, so it maps to 13:05, not 11:35.
  EXPECT_EQ(FormatClock(ClockAtSessionMinute(125)), "13:05");
  EXPECT_EQ(FormatClock(ClockAtSessionMinute(240)), "15:00");
}

}  // namespace
}  // namespace zembrin::sim
