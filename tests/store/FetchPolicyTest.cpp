// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "store/FetchPolicy.h"

namespace zembrin::store {
namespace {

// 2026-12-11 is a Friday, 2026-12-14 a Monday.
ChinaTime At(int day, int hour, int minute, int second = 0) {
  // A December 2026 time; second defaults to 0.
  return {2026, 12, day, hour, minute, second};
}

// Each row checks MarketOpen, LatestClosedDay and HistoryNeedsFetch against the same now.
TEST(HistoryNeedsFetch, Table) {
  // An empty optional means no fetch has been recorded.
  const std::optional<ChinaTime> never;
  const struct {
    const char* name;
    ChinaTime now;
    std::optional<Text> newestClosed;
    std::optional<ChinaTime> lastFetch;
    bool sessionOpen;
    Text latestClosed;
    bool fetch;
  } cases[] = {
      {"nothing stored", At(12, 10, 0), std::nullopt, never, false, "2026-12-11", true},
      {"weekday before the open, yesterday stored", At(11, 9, 0), "2026-12-10", never, false,
       "2026-12-10", false},
      {"weekday before the open, a day missing", At(11, 9, 0), "2026-12-09", never, false,
       "2026-12-10", true},
      {"the session opens at 09:15", At(11, 9, 15), "2026-12-10", never, true, "2026-12-10", true},
      {"in session", At(11, 11, 30), "2026-12-10", never, true, "2026-12-10", true},
      {"15:00:00 is still the session", At(11, 15, 0), "2026-12-10", never, true, "2026-12-10",
       true},
      {"after the close, today missing", At(11, 15, 0, 1), "2026-12-10", never, false, "2026-12-11",
       true},
      {"after the close, today stored", At(11, 18, 0), "2026-12-11", never, false, "2026-12-11",
       false},
      {"Saturday, Friday stored", At(12, 10, 0), "2026-12-11", never, false, "2026-12-11", false},
      {"Saturday, Friday missing", At(12, 10, 0), "2026-12-10", never, false, "2026-12-11", true},
      {"Sunday night, Friday stored", At(13, 23, 59), "2026-12-11", never, false, "2026-12-11",
       false},
      {"Monday morning, Friday stored", At(14, 8, 30), "2026-12-11", never, false, "2026-12-11",
       false},
      {"Monday morning, Thursday newest", At(14, 8, 30), "2026-12-10", never, false, "2026-12-11",
       true},
      {"holiday: fetched an hour after the close, the day was not there", At(11, 20, 0),
       "2026-12-10", At(11, 16, 0), false, "2026-12-11", false},
      {"fetched right after the close: may not be published yet", At(11, 20, 0), "2026-12-10",
       At(11, 15, 5), false, "2026-12-11", true},
      {"fetched the day before only", At(11, 20, 0), "2026-12-10", At(10, 17, 0), false,
       "2026-12-11", true},
      {"a holiday fetch does not cover the next session", At(14, 10, 0), "2026-12-10",
       At(12, 10, 0), true, "2026-12-11", true},
  };
  // The rows show the session running from 09:15:00 through 15:00:00, and LatestClosedDay moving
  // to today from 15:00:01. On Saturday, Sunday and Monday before the open it stays Friday.
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(MarketOpen(row.now), row.sessionOpen);
    EXPECT_EQ(LatestClosedDay(row.now), row.latestClosed);
    // A fetch is needed in session, or when the newest stored day is older than the latest closed
    // day. A fetch at 16:00 that found no new day covers that day, but one at 15:05 does not. A
    // Saturday fetch does not cover Monday's session.
    EXPECT_EQ(HistoryNeedsFetch(row.newestClosed, row.lastFetch, row.now), row.fetch);
  }
}

// Friday 2026-12-11 is taken for a weekday holiday where the last fetch says so.
TEST(HistoryNeedsFetch, TheLunchBreakAndTheDataOnToday) {
  const long long morning = ChinaSeconds(2026, 12, 11, 10, 0);
  // holiday records that the 10:00 fetch returned Thursday as its newest day; trading records that
  // it returned a Friday row.
  const DayEvidence holiday{"2026-12-10", morning};
  const DayEvidence trading{"2026-12-11", morning};
  const struct {
    const char* name;
    ChinaTime now;
    std::optional<ChinaTime> lastFetch;
    std::optional<DayEvidence> seen;
    bool fetch;
  } cases[] = {
      {"lunch, nothing fetched today", At(11, 12, 0), At(10, 18, 0), std::nullopt, true},
      {"lunch, fetched in the morning", At(11, 12, 0), At(11, 11, 0), trading, true},
      {"lunch, fetched after the morning closed", At(11, 12, 0), At(11, 11, 31),
       DayEvidence{"2026-12-11", ChinaSeconds(2026, 12, 11, 11, 31)}, false},
      {"holiday in session hours: the morning's fetch had no row of today", At(11, 14, 0),
       At(11, 10, 0), holiday, false},
      {"holiday after the close: no day closed today", At(11, 15, 30), At(11, 10, 0), holiday,
       false},
      {"trading day in session", At(11, 14, 0), At(11, 10, 0), trading, true},
      {"the holiday's answer does not cover the next day", At(14, 10, 0), At(11, 10, 0), holiday,
       true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // newestClosed is Thursday in every row, so the outcome rests only on lastFetch, seen and now.
    // In the lunch break a fetch from 11:31 with a Friday row suffices, one from 11:00 does not.
    // Same-day holiday evidence stops fetching, but not on Monday.
    EXPECT_EQ(HistoryNeedsFetch(Text("2026-12-10"), row.lastFetch, row.now, row.seen), row.fetch);
  }
}

TEST(DayIsClosed, Table) {
  const struct {
    const char* name;
    const char* date;
    ChinaTime now;
    bool closed;
  } cases[] = {
      {"yesterday, before the open", "2026-12-10", At(11, 8, 0), true},
      {"today in session", "2026-12-11", At(11, 10, 0), false},
      {"today at 15:00:00", "2026-12-11", At(11, 15, 0), false},
      {"today after the close, figures still provisional", "2026-12-11", At(11, 15, 0, 30), false},
      {"today at 15:59:59", "2026-12-11", At(11, 15, 59, 59), false},
      {"today from 16:00 the figures are final", "2026-12-11", At(11, 16, 0), true},
      {"today before the open", "2026-12-11", At(11, 8, 0), false},
      {"a future date (a wrong clock)", "2026-12-12", At(11, 18, 0), false},
      {"last year", "2025-12-31", At(11, 10, 0), true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // A date before today is closed. Today counts as closed only from 16:00:00. A date after now
    // is never closed.
    EXPECT_EQ(DayIsClosed(row.date, row.now), row.closed);
  }
}

}  // namespace
}  // namespace zembrin::store

namespace zembrin::store {
namespace {

// The list is fetched at most once per China-time calendar day. A Friday fetch covers the weekend
// through Sunday but not Monday, and a Thursday fetch does not cover Sunday.
TEST(SecurityListNeedsFetch, AtMostOnceATradingDay) {
  // Thursday 2026-12-10 to Monday 2026-12-14, China time.
  const auto at = [](int day, int hour) { return ChinaSeconds(2026, 12, day, hour, 0); };
  const struct {
    const char* name;
    std::optional<long long> fetchedAt;
    long long now;
    bool fetch;
  } cases[] = {
      {"nothing stored", std::nullopt, at(12, 10), true},
      {"fetched this morning", at(11, 8), at(11, 20), false},
      {"fetched yesterday", at(10, 20), at(11, 8), true},
      {"fetched late yesterday, China time", at(10, 23), at(11, 1), true},
      {"Saturday after a Friday fetch", at(11, 9), at(12, 10), false},
      {"Sunday after a Thursday fetch", at(10, 9), at(13, 10), true},
      {"Monday after a Friday fetch", at(11, 9), at(14, 9), true},
      {"a clock gone back", at(14, 9), at(11, 9), false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // When the clock has gone back, now is before fetchedAt, and no fetch is asked for.
    EXPECT_EQ(SecurityListNeedsFetch(row.fetchedAt, row.now), row.fetch);
  }
}

}  // namespace
}  // namespace zembrin::store
