// SPDX-License-Identifier: GPL-3.0-or-later
// The one session rule: the hours of a trading day, and whether a day trades, read from what the
// services' answers carried.
#include <gtest/gtest.h>

#include <chrono>

#include "market/Session.h"

namespace zembrin {
namespace {

// Unix seconds of a China (UTC+8) wall-clock time in 2026.
long long China(int month, int day, int hour, int minute) {
  using namespace std::chrono;
  const sys_days days =
      year_month_day{std::chrono::year{2026}, std::chrono::month{static_cast<unsigned>(month)},
                     std::chrono::day{static_cast<unsigned>(day)}};
  return duration_cast<seconds>(days.time_since_epoch()).count() + hour * 3600 + minute * 60 -
         8 * 3600;
}

// 2026-12-11 is a Friday. The call auction from 09:15 counts as trading: quotes move in it.
TEST(SessionHours, OpenInTheSessionsAndEndedFromTheClose) {
  const struct {
    int day, hour, minute;
    bool open, ended;
  } cases[] = {
      {11, 9, 14, false, false},  {11, 9, 15, true, false},  {11, 9, 29, true, false},
      {11, 9, 30, true, false},   {11, 11, 30, true, false}, {11, 11, 31, false, false},
      {11, 12, 59, false, false}, {11, 13, 0, true, false},  {11, 15, 0, true, true},
      {11, 15, 1, false, true},   {12, 10, 0, false, false}, {13, 15, 30, false, false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(testing::Message() << row.day << " " << row.hour << ":" << row.minute);
    const ChinaTime time{2026, 12, row.day, row.hour, row.minute, 0};
    EXPECT_EQ(MarketOpen(time), row.open);
    EXPECT_EQ(DayEnded(time), row.ended);
  }
}

TEST(SessionHours, PhasesOfATradingDay) {
  const struct {
    int hour, minute, second;
    SessionPhase phase;
  } cases[] = {
      {9, 14, 59, SessionPhase::kBeforeOpen}, {9, 15, 0, SessionPhase::kMorning},
      {11, 30, 0, SessionPhase::kMorning},    {11, 30, 1, SessionPhase::kLunch},
      {13, 0, 0, SessionPhase::kAfternoon},   {15, 0, 0, SessionPhase::kAfternoon},
      {15, 0, 1, SessionPhase::kAfterClose},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(testing::Message() << row.hour << ":" << row.minute << ":" << row.second);
    EXPECT_EQ(PhaseAt({2026, 12, 11, row.hour, row.minute, row.second}), row.phase);
  }
  EXPECT_EQ(PhaseAt({2026, 12, 12, 10, 0, 0}), SessionPhase::kNoSession);
}

// 2026-10-01 is a Thursday and a holiday; 2026-10-10 a Saturday on which offices work to make up
// for it while the exchanges stay shut. Neither is in any list here: the answers say so.
TEST(TradesToday, TheQuotesOwnDateAgainstTodayInChina) {
  const struct {
    const char* name;
    ChinaTime now;
    std::optional<DayEvidence> seen;
    bool trades;
  } cases[] = {
      {"a weekday, no answer yet: taken to trade", {2026, 10, 1, 10, 0, 0}, std::nullopt, true},
      {"a weekend, no answer yet", {2026, 10, 10, 10, 0, 0}, std::nullopt, false},
      {"a weekday holiday: read after the open, newest quote of the day before",
       {2026, 10, 1, 10, 5, 0},
       DayEvidence{"2026-09-30", China(10, 1, 10, 0)},
       false},
      {"the same answer still holds in the afternoon",
       {2026, 10, 1, 14, 0, 0},
       DayEvidence{"2026-09-30", China(10, 1, 10, 0)},
       false},
      {"read before the quotes are dated: says nothing",
       {2026, 10, 1, 9, 40, 0},
       DayEvidence{"2026-09-30", China(10, 1, 9, 20)},
       true},
      {"read at 09:30 sharp",
       {2026, 10, 1, 9, 40, 0},
       DayEvidence{"2026-09-30", China(10, 1, 9, 30)},
       false},
      {"an answer of yesterday says nothing of today",
       {2026, 10, 2, 10, 0, 0},
       DayEvidence{"2026-09-30", China(10, 1, 10, 0)},
       true},
      {"a trading day: a quote dated today, even in the auction",
       {2026, 12, 11, 9, 20, 0},
       DayEvidence{"2026-12-11", China(12, 11, 9, 18)},
       true},
      {"an answer without a dated figure says nothing",
       {2026, 10, 1, 10, 0, 0},
       DayEvidence{"", China(10, 1, 10, 0)},
       true},
      {"a make-up Saturday whose quotes are Friday's",
       {2026, 10, 10, 10, 0, 0},
       DayEvidence{"2026-10-09", China(10, 10, 10, 0)},
       false},
      {"a date past today: the clock is behind the services'",
       {2026, 12, 11, 10, 0, 0},
       DayEvidence{"2026-12-12", China(12, 11, 10, 0)},
       true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(TradesToday(row.now, row.seen), row.trades);
  }
}

TEST(TradesToday, AHolidayHasNoSessionAndClosesNoDay) {
  const DayEvidence holiday{"2026-09-30", China(10, 1, 10, 0)};
  const struct {
    int hour;
    bool open, ended;
    const char* latestClosed;
  } cases[] = {
      {11, false, false, "2026-09-30"},
      {14, false, false, "2026-09-30"},
      {16, false, false, "2026-09-30"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.hour);
    const ChinaTime now{2026, 10, 1, row.hour, 0, 0};
    EXPECT_EQ(PhaseAt(now, holiday), SessionPhase::kNoSession);
    EXPECT_EQ(MarketOpen(now, holiday), row.open);
    EXPECT_EQ(DayEnded(now, holiday), row.ended);
    EXPECT_EQ(LatestClosedDay(now, holiday), row.latestClosed);
  }
  // Without the answer the same afternoon counts as a session, and 16:00 as its end.
  EXPECT_TRUE(MarketOpen({2026, 10, 1, 14, 0, 0}));
  EXPECT_EQ(LatestClosedDay({2026, 10, 1, 16, 0, 0}), "2026-10-01");
}

TEST(EvidenceAt, DatesTheNewestMomentInChina) {
  // 16:30 UTC is past midnight in China.
  const long long lateUtc = China(12, 12, 0, 30);
  EXPECT_EQ(EvidenceAt(lateUtc, lateUtc).newestDate, "2026-12-12");
  EXPECT_EQ(EvidenceAt(std::nullopt, lateUtc), (DayEvidence{"", lateUtc}));
}

}  // namespace
}  // namespace zembrin
