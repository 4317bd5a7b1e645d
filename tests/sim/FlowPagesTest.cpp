// SPDX-License-Identifier: GPL-3.0-or-later
// The capital-flow pages of data site A, cut as the capital-flow query cuts them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sim/Pages.h"
#include "sim/Universe.h"
#include "tests/sim/PageWalk.h"

namespace zembrin::sim {
namespace {

using walk::At;
using walk::FlowRows;
using walk::RowRuns;

// Reads a shown run as a number through TextToNumber, so runs ending in % can be compared as
// numbers.
double Number(const Text& run) {
  return TextToNumber(run);
}

// False when the suffix is longer than the text, so compare is never given a start position that
// wrapped below zero.
bool EndsWith(const Text& text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// One window of the history page: a stock code and how many trading days the page shows.
struct HistoryCase {
  const char* name;
  const char* code;
  int days;
};

class HistoryPageTest : public ::testing::TestWithParam<HistoryCase> {};

// History runs: 0 date, 1 change %, 2 close, 3 turnover, 4 amount (not shown), 5-9 the flows by
// order size, 10 the net inflow, which is the sum of the first four flow buckets (the fifth,
// 百万以上, is a part of the fourth, 50万以上).
TEST_P(HistoryPageTest, RowsGiveTheRunsInTheOrderOfTheHistoryColumns) {
  const HistoryCase& c = GetParam();
  const MarketMoment moment = At("2026-12-11", "15:30");
  const Text page = HistoryPage(*FindStock(c.code), moment, c.days);
  const TextArray rows = FlowRows(page, false);
  ASSERT_EQ(CountOf(rows), c.days + 1);  // the data rows, then the total row
  // The dates the rows must show, newest first, counted back in trading days from the session day.
  const std::vector<DayNumber> expected = TradingDaysBack(moment.sessionDay, c.days);
  double netSum = 0;
  for (int i = 0; i < c.days; ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    const TextArray runs = RowRuns(rows[static_cast<std::size_t>(i)]);
    ASSERT_EQ(CountOf(runs), 11);
    EXPECT_EQ(runs[0], FormatDate(expected[static_cast<std::size_t>(i)]));
    EXPECT_TRUE(EndsWith(runs[1], "%"));
    EXPECT_GT(Number(runs[2]), 0);
    EXPECT_TRUE(EndsWith(runs[3], "%"));
    EXPECT_GT(Number(runs[4]), 0);
    // Runs 5 to 8 are the four buckets that add up to the net. Run 9 lies inside run 8: it is
    // never larger in size, and their product is never negative, so they share a sign.
    const double buckets = Number(runs[5]) + Number(runs[6]) + Number(runs[7]) + Number(runs[8]);
    EXPECT_NEAR(Number(runs[10]), buckets, 0.005);
    EXPECT_LE(std::fabs(Number(runs[9])), std::fabs(Number(runs[8])) + 0.005);
    EXPECT_GE(Number(runs[9]) * Number(runs[8]), 0);
    netSum += Number(runs[10]);
    // Each row's change % is recomputed from its close and the next row's close, the day before.
    // The oldest row has no older row on the page, so it is skipped. The 0.0051 tolerance covers
    // two-decimal rounding.
    if (i + 1 < c.days) {
      const double previousClose = Number(RowRuns(rows[static_cast<std::size_t>(i) + 1])[2]);
      const double change = (Number(runs[2]) - previousClose) / previousClose * 100;
      EXPECT_NEAR(Number(runs[1]), change, 0.0051);
    }
  }
  // The total row starts with the number of days, and its net is the sum of the rows' nets. The
  // 0.01 tolerance allows for each row having been rounded on its own.
  const TextArray total = RowRuns(rows.back());
  ASSERT_EQ(CountOf(total), 11);
  EXPECT_EQ(total[0], std::to_string(c.days));
  EXPECT_NEAR(Number(total[10]), netSum, 0.01);
}

// Windows from 3 to 60 trading days over several codes, each named by walk::CaseName.
INSTANTIATE_TEST_SUITE_P(Windows, HistoryPageTest,
                         ::testing::Values(HistoryCase{"PufaThreeDays", "600000", 3},
                                           HistoryCase{"PufaFiveDays", "600000", 5},
                                           HistoryCase{"MoutaiTenDays", "600519", 10},
                                           HistoryCase{"PinganTwentyDays", "000001", 20},
                                           HistoryCase{"VankeThirtyDays", "000002", 30},
                                           HistoryCase{"CatlSixtyDays", "300750", 60}),
                         walk::CaseName());

// A row with an empty cell holds >&nbsp;< and must still split into 11 runs, so an empty cell
// counts as a run instead of being dropped. At least one such row must appear across every stock's
// 60-day page, or the test proves nothing.
TEST(HistoryPage, EmptyCellsAreWrittenAsNbspAndKeepTheRunsAligned) {
  const MarketMoment moment = At("2026-12-11", "15:30");
  int emptyCells = 0;
  for (const Stock& stock : Stocks()) {
    for (const Text& row : FlowRows(HistoryPage(stock, moment, 60), false)) {
      if (FindText(row, ">&nbsp;<") == -1) continue;
      ++emptyCells;
      SCOPED_TRACE(stock.code);
      const TextArray runs = RowRuns(row);
      ASSERT_EQ(CountOf(runs), 11);
    }
  }
  EXPECT_GT(emptyCells, 0);
}

TEST(HistoryPage, SkipsWeekendsAndEndsOnTheLastSessionBeforeTheOpen) {
  // Monday before the open: the newest row is Friday's.
  const TextArray rows =
      FlowRows(HistoryPage(*FindStock("600000"), At("2026-12-14", "08:00"), 6), false);
  // Six data rows plus the total row.
  ASSERT_EQ(CountOf(rows), 7);
  // 2026-12-12 to 13 and 2026-12-05 to 06 are the weekends that the walk back skips.
  const char* expected[] = {"2026-12-11", "2026-12-10", "2026-12-09",
                            "2026-12-08", "2026-12-07", "2026-12-04"};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(RowRuns(rows[i])[0], expected[i]);
}

// kSingleRow leaves one match of the row pattern, not a data row plus a total.
TEST(HistoryPage, SingleRowFaultGivesOneRowMatch) {
  const Text page =
      HistoryPage(*FindStock("600000"), At("2026-12-11", "15:30"), 5, Variant::kSingleRow);
  EXPECT_EQ(CountOf(FlowRows(page, false)), 1);
}

// The no-data page is known by its error image, and FlowRows finds no row in it in either the
// history form (false) or the real-time form (true).
TEST(HistoryPage, NoDataPageHoldsTheErrorImageAndNoRow) {
  const Text page = NoDataPageA();
  EXPECT_NE(FindText(page, "error_02.gif"), -1);
  EXPECT_EQ(CountOf(FlowRows(page, false)), 0);
  EXPECT_EQ(CountOf(FlowRows(page, true)), 0);
}

// A moment (date and clock), the session date the page must name, the time of its newest row, and
// how many data rows it holds.
struct RealtimeCase {
  const char* name;
  const char* date;
  const char* clock;
  const char* sessionDate;
  const char* newest;
  int rows;
};

class RealtimePageTest : public ::testing::TestWithParam<RealtimeCase> {};

// Real-time runs: 0 sequence (not shown), 1 time, 2 change %, 3 price, 4 turnover, 5-8 the flows
// by order size, 9 and 10 the two whole parts of the largest bucket, 11 the net inflow. A row
// holds what its interval traded; the total row holds their sums.
TEST_P(RealtimePageTest, RowsRunFromTheOpenInFiveMinuteStepsNewestFirst) {
  const RealtimeCase& c = GetParam();
  const Text page = RealtimePage(*FindStock("600000"), At(c.date, c.clock));
  EXPECT_NE(FindText(page, c.sessionDate), -1);
  const TextArray rows = FlowRows(page, true);
  ASSERT_EQ(CountOf(rows), c.rows + 1);
  // expectedClock walks back from the newest row's time, one step per row.
  int expectedClock = *ParseClock(c.newest);
  TextArray newest;
  std::vector<double> sums(12, 0.0);
  for (int i = 0; i < c.rows; ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    const TextArray runs = RowRuns(rows[static_cast<std::size_t>(i)]);
    ASSERT_EQ(CountOf(runs), 12);
    if (i == 0) newest = runs;
    // The sequence run counts down, so the newest row carries the row count and the oldest carries
    // 1.
    EXPECT_EQ(runs[0], std::to_string(c.rows - i));
    EXPECT_EQ(runs[1], FormatClock(expectedClock));
    expectedClock -= kRealtimeStepMinutes;
    // A step that lands after 11:30 and at or before 13:00 jumps to 11:30. With five-minute steps,
    // the row before 13:05 is therefore 11:30: 13:05 minus five is 13:00, which becomes 11:30.
    if (expectedClock > 11 * 60 + 30 && expectedClock <= 13 * 60) expectedClock = 11 * 60 + 30;
    EXPECT_TRUE(EndsWith(runs[2], "%"));
    EXPECT_GT(Number(runs[3]), 0);
    const double buckets = Number(runs[5]) + Number(runs[6]) + Number(runs[7]) + Number(runs[8]);
    EXPECT_NEAR(Number(runs[11]), buckets, 0.005);
    // Runs 9 and 10 are written as whole numbers, without a decimal point.
    EXPECT_EQ(FindText(runs[9], "."), -1);
    EXPECT_EQ(FindText(runs[10], "."), -1);
    for (std::size_t k = 4; k < 12; ++k) sums[k] += Number(runs[k]);
  }
  // After the last row the walk stands one step before 09:30, so the oldest row is the open
  // itself.
  EXPECT_EQ(expectedClock, 9 * 60 + 30 - kRealtimeStepMinutes);
  // The total row keeps the run numbers of the rows: the latest quote, then the sums.
  const TextArray total = RowRuns(rows.back());
  ASSERT_EQ(CountOf(total), 12);
  EXPECT_EQ(total[2], newest[2]);
  EXPECT_EQ(total[3], newest[3]);
  for (std::size_t k = 4; k < 12; ++k) EXPECT_NEAR(Number(total[k]), sums[k], 0.005) << "run " << k;
  // The two whole parts together may exceed bucket 8 in size by at most 1, which allows for each
  // part being cut to a whole number.
  const int largest = TextToInteger(total[9]) + TextToInteger(total[10]);
  EXPECT_LE(std::abs(largest), std::fabs(Number(total[8])) + 1);
}

// 09:30 to 11:30 in five-minute steps is 25 rows, and 13:05 to 15:00 adds 24, for 49. At 10:37 the
// newest row is 10:35, 14 rows. 12:10 and 13:04 both stop at 11:30. Before the open and at the
// weekend, the page shows the previous session in full.
INSTANTIATE_TEST_SUITE_P(
    Clocks, RealtimePageTest,
    ::testing::Values(
        RealtimeCase{"AfterTheClose", "2026-12-11", "15:30", "2026-12-11", "15:00", 49},
        RealtimeCase{"MidMorning", "2026-12-11", "10:37", "2026-12-11", "10:35", 14},
        RealtimeCase{"LunchBreak", "2026-12-11", "12:10", "2026-12-11", "11:30", 25},
        RealtimeCase{"AfternoonNotYetAStep", "2026-12-11", "13:04", "2026-12-11", "11:30", 25},
        RealtimeCase{"FirstAfternoonStep", "2026-12-11", "13:05", "2026-12-11", "13:05", 26},
        RealtimeCase{"AtTheOpen", "2026-12-11", "09:30", "2026-12-11", "09:30", 1},
        RealtimeCase{"BeforeTheOpen", "2026-12-11", "09:10", "2026-12-10", "15:00", 49},
        RealtimeCase{"Saturday", "2026-12-12", "10:00", "2026-12-11", "15:00", 49},
        RealtimeCase{"MondayEarly", "2026-12-14", "08:00", "2026-12-11", "15:00", 49}),
    walk::CaseName());

// After the close, the real-time total matches the day's history row: exactly for change, price,
// turnover and net. Real-time bucket 5 equals the two smallest history buckets together, and
// real-time bucket 8 equals history run 9.
TEST(RealtimePage, TotalRowAfterTheCloseAgreesWithTheDaysHistoryRow) {
  const MarketMoment moment = At("2026-12-11", "15:30");
  for (const char* code : {"600000", "600519", "000002", "300750"}) {
    SCOPED_TRACE(code);
    const TextArray history = RowRuns(FlowRows(HistoryPage(*FindStock(code), moment, 3), false)[0]);
    const TextArray total = RowRuns(FlowRows(RealtimePage(*FindStock(code), moment), true).back());
    EXPECT_EQ(total[2], history[1]);    // change %
    EXPECT_EQ(total[3], history[2]);    // price and close
    EXPECT_EQ(total[4], history[3]);    // turnover
    EXPECT_EQ(total[11], history[10]);  // net inflow
    EXPECT_NEAR(Number(total[5]), Number(history[5]) + Number(history[6]), 0.005);  // 20万以下
    EXPECT_NEAR(Number(total[8]), Number(history[9]), 0.005);                       // 百万以上
  }
}

// Mid-session the history row is dated today. The newest real-time price may lie within 3% of the
// history close, because the two are taken at different minutes.
TEST(RealtimePage, MidSessionHistoryRowShowsTheDaySoFar) {
  const MarketMoment moment = At("2026-12-11", "10:37");
  const TextArray history =
      RowRuns(FlowRows(HistoryPage(*FindStock("600000"), moment, 3), false)[0]);
  const TextArray now = RowRuns(FlowRows(RealtimePage(*FindStock("600000"), moment), true)[0]);
  EXPECT_EQ(history[0], "2026-12-11");
  // The newest real-time row is 10:35; the history row is the state at 10:37.
  EXPECT_NEAR(Number(now[3]), Number(history[2]), Number(history[2]) * 0.03);
}

TEST(RealtimePage, SingleRowFaultGivesOneRowMatch) {
  const Text page =
      RealtimePage(*FindStock("600000"), At("2026-12-11", "15:30"), Variant::kSingleRow);
  EXPECT_EQ(CountOf(FlowRows(page, true)), 1);
}

// Both pages depend only on stock and moment, so the same call gives the same bytes twice, and
// another day gives other bytes.
TEST(FlowPages, AreTheSameBytesForTheSameDayAndDifferForAnotherDay) {
  const Stock& stock = *FindStock("000001");
  const MarketMoment friday = At("2026-12-11", "15:30");
  EXPECT_EQ(HistoryPage(stock, friday, 20), HistoryPage(stock, friday, 20));
  EXPECT_EQ(RealtimePage(stock, friday), RealtimePage(stock, friday));
  EXPECT_NE(RealtimePage(stock, friday), RealtimePage(stock, At("2026-12-10", "15:30")));
  // A day keeps its row whatever the window and whatever day is today.
  const TextArray shortWindow = FlowRows(HistoryPage(stock, friday, 5), false);
  const TextArray longWindow = FlowRows(HistoryPage(stock, At("2026-12-18", "15:30"), 30), false);
  // 2026-12-07 is index 4 of the 5-day window ending 2026-12-11 and index 9 of the 30-day window
  // ending 2026-12-18, five trading days later.
  EXPECT_EQ(shortWindow[4], longWindow[9]);
}

}  // namespace
}  // namespace zembrin::sim
