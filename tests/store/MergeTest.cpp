// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "StoreFixture.h"
#include "store/FetchPolicy.h"
#include "store/MarketStore.h"

namespace zembrin::store {
namespace {

// Fixture that opens a fresh store file in the temporary folder before each test, so every test
// body starts from an empty store held in store_.
class Merge : public TempFolder {
 protected:
  // A failed open stops SetUp through ASSERT_TRUE and prints status.detail, so the test body never
  // runs with a null store_.
  void SetUp() override {
    TempFolder::SetUp();
    OpenResult opened = OpenStore(File("market.sqlite"));
    ASSERT_TRUE(opened.status.Ok()) << opened.status.detail;
    // The store is moved out of the OpenResult, so the fixture alone owns it from here on.
    store_ = std::move(opened.store);
  }

  std::unique_ptr<MarketStore> store_;
};

// One reply together with the moment it was fetched; the test saves these in list order, which
// need not be fetchedAt order.
struct Fetch {
  std::vector<live::FlowDay> days;
  // Seconds from ChinaSeconds; the rows below show the store uses this value both to rank two
  // fetches of one day and to judge whether the fetch day is final.
  long long fetchedAt;
};

// Friday 2026-12-11 at these hours, China time.
long long Friday(int hour, int minute = 0) {
  // The minute defaults to 0, so Friday(16) is 16:00 and Friday(15, 30) is 15:30 on 2026-12-11.
  return ChinaSeconds(2026, 12, 11, hour, minute);
}

// Each row saves its fetches under a stock code of its own, then reloads up to 250 days and checks
// the days, the newest closed day and the fetch time.
TEST_F(Merge, FlowHistoryTable) {
  // How to read the rows: a day before the fetch's day counts as closed at once, so the first
  // row's 11:00 refetch cannot touch 2026-12-09 or 2026-12-10. The fetch's own day closes only
  // with a fetch from 16:00 on, so 15:30 stays provisional and 17:00 cannot replace the figures
  // from 16:00.
  const struct {
    const char* name;
    std::vector<Fetch> fetches;  // in the order they are saved
    // Rows as LoadFlowHistory must return them, oldest date first, whatever order they were saved
    // in.
    std::vector<live::FlowDay> expected;
    // Latest day the store treats as final; nullopt where every stored day is still open, as in
    // the row whose two fetches of Friday both fall before 16:00.
    std::optional<Text> newestClosed;
  } cases[] = {
      {"a refetch with other values leaves a closed day alone",
       {{{Day("2026-12-09", 100, 8.4), Day("2026-12-10", 200, 8.5)}, Friday(10)},
        {{Day("2026-12-09", 999, 9.9), Day("2026-12-10", 888, 9.8)}, Friday(11)}},
       {Day("2026-12-09", 100, 8.4), Day("2026-12-10", 200, 8.5)},
       "2026-12-10"},
      {"gaps are filled and the days come back in date order",
       {{{Day("2026-12-01", 1, 1), Day("2026-12-02", 2, 2), Day("2026-12-07", 7, 7)}, Friday(9)},
        {{Day("2026-12-03", 3, 3), Day("2026-12-04", 4, 4)}, Friday(10)}},
       {Day("2026-12-01", 1, 1), Day("2026-12-02", 2, 2), Day("2026-12-03", 3, 3),
        Day("2026-12-04", 4, 4), Day("2026-12-07", 7, 7)},
       "2026-12-07"},
      {"today's open day is replaced by the newest fetch",
       {{{Day("2026-12-10", 5, 5), Day("2026-12-11", 10, 8.0)}, Friday(10)},
        {{Day("2026-12-10", 5, 5), Day("2026-12-11", 20, 8.1)}, Friday(11)}},
       {Day("2026-12-10", 5, 5), Day("2026-12-11", 20, 8.1)},
       "2026-12-10"},
      {"a fetch after the close is still provisional; the one from 16:00 is final",
       {{{Day("2026-12-11", 10, 8.0)}, Friday(14)},
        {{Day("2026-12-11", 30, 8.2)}, Friday(15, 30)},
        {{Day("2026-12-11", 40, 8.3)}, Friday(16)},
        {{Day("2026-12-11", 50, 8.4)}, Friday(17)}},
       {Day("2026-12-11", 40, 8.3)},
       "2026-12-11"},
      {"an open day kept from yesterday's session is replaced by the final row",
       {{{Day("2026-12-10", 10, 8.0)}, ChinaSeconds(2026, 12, 10, 11, 0)},
        {{Day("2026-12-10", 50, 8.5)}, Friday(9)}},
       {Day("2026-12-10", 50, 8.5)},
       "2026-12-10"},
      {"an older fetch saved late does not replace a newer open day",
       {{{Day("2026-12-11", 20, 8.1)}, Friday(11)}, {{Day("2026-12-11", 10, 8.0)}, Friday(10)}},
       {Day("2026-12-11", 20, 8.1)},
       std::nullopt},
      {"a malformed or impossible date is skipped",
       {{{Day("2026-12-10", 1, 1), Day("2026/12/11", 2, 2), Day("", 3, 3), Day("9999-99-99", 4, 4),
          Day("2026-02-30", 5, 5), Day("1989-12-29", 6, 6), Day("2026-12-12", 7, 7)},
         Friday(16)}},
       {Day("2026-12-10", 1, 1)},
       "2026-12-10"},
  };
  // Pre-incremented below, so the rows use 600001, 600002 and so on, and no row sees another row's
  // days.
  int code = 600000;
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string stock = std::to_string(++code);
    for (const Fetch& fetch : row.fetches) {
      // Every save passes an empty name, so only the days and the fetch time matter here.
      EXPECT_TRUE(store_->SaveFlowHistory(stock, {"", fetch.days}, fetch.fetchedAt).Ok());
    }
    // 250 is larger than any row's day count, so every valid saved day comes back.
    const auto loaded = store_->LoadFlowHistory(stock, 250);
    ASSERT_TRUE(loaded.status.Ok()) << loaded.status.detail;
    EXPECT_EQ(loaded.value.history.days, row.expected);
    EXPECT_EQ(loaded.value.newestClosedDay, row.newestClosed);
    // The expected stamp is the largest fetchedAt of the row, not the last one saved: in the
    // late-saved row Friday(11) wins over the Friday(10) saved after it.
    long long newestFetch = 0;
    for (const Fetch& fetch : row.fetches) newestFetch = std::max(newestFetch, fetch.fetchedAt);
    EXPECT_EQ(loaded.value.fetchedAt, newestFetch);
  }
}

// A day that only has close set must load with its other figures still empty, while a day whose
// figures are 0 loads with 0. The store therefore keeps "absent" and "zero" apart.
TEST_F(Merge, AbsentFiguresStayAbsentNeverZero) {
  live::FlowDay sparse;
  sparse.date = "2026-12-10";
  sparse.close = 8.41;
  live::FlowDay zero = Day("2026-12-09", 0, 0);
  ASSERT_TRUE(store_->SaveFlowHistory("600000", {"", {zero, sparse}}, Friday(16)).Ok());
  const auto loaded = store_->LoadFlowHistory("600000", 10);
  // ASSERT_EQ on the size guards the indexing in the next lines.
  ASSERT_EQ(loaded.value.history.days.size(), 2u);
  EXPECT_EQ(loaded.value.history.days[0], zero);
  EXPECT_EQ(loaded.value.history.days[1], sparse);
  EXPECT_FALSE(loaded.value.history.days[1].mainNet.has_value());
}

TEST_F(Merge, NamesKeepTheirExactBytes) {
  const Text name = "\xC6\xD6\xB7\xA2\xD2\xF8\xD0\xD0\x80\xFF";  // 浦发银行, the euro byte, 0xFF
  // Compared with EXPECT_EQ after reload, so a change to any single byte of the name fails the
  // test.
  ASSERT_TRUE(store_->SaveFlowHistory("600000", {name, {Day("2026-12-10", 1, 1)}}, Friday(9)).Ok());
  // A reply without a name keeps the one stored.
  ASSERT_TRUE(store_->SaveFlowHistory("600000", {"", {Day("2026-12-11", 1, 1)}}, Friday(16)).Ok());
  // The 16:00 save carried an empty name, yet the name from 09:00 is what loads.
  EXPECT_EQ(store_->LoadFlowHistory("600000", 5).value.history.name, name);
  // A code never saved loads with an empty name.
  EXPECT_EQ(store_->LoadFlowHistory("000001", 5).value.history.name, "");
}

// The window asks for the newest 250 days of a store that holds more.
TEST_F(Merge, ReloadsTheNewestWindowInDateOrder) {
  live::FlowHistory history;
  // Builds 300 consecutive calendar days from 2025-01-01 across month ends, all valid and in
  // order, with each day's figures equal to its index.
  std::chrono::sys_days day = std::chrono::year_month_day{
      std::chrono::year{2025}, std::chrono::January, std::chrono::day{1}};
  for (int i = 0; i < 300; ++i, day += std::chrono::days{1}) {
    const std::chrono::year_month_day date{day};
    // 16 bytes hold "YYYY-MM-DD" and its terminator with room to spare.
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    history.days.push_back(Day(text, i, i));
  }
  // One save of all 300 days, fetched 2026-12-11 16:00; every date lies before that day, so all of
  // them are closed.
  ASSERT_TRUE(store_->SaveFlowHistory("600000", history, Friday(16)).Ok());
  const struct {
    const char* name;
    int maxDays;
    std::size_t count;
  } cases[] = {{"250 of 300", 250, 250}, {"more than stored", 400, 300}, {"none", 0, 0}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const auto loaded = store_->LoadFlowHistory("600000", row.maxDays);
    ASSERT_TRUE(loaded.status.Ok());
    // The expected slice is the last count saved days, so 250 of 300 gives indices 50 to 299,
    // still oldest first: the window drops the oldest days, not the newest.
    const std::vector<live::FlowDay> expected(history.days.end() - static_cast<long>(row.count),
                                              history.days.end());
    EXPECT_EQ(loaded.value.history.days, expected);
    // Independent of maxDays, even 0: the newest closed day is the last saved date, 2025-10-27
    // (index 299).
    EXPECT_EQ(loaded.value.newestClosedDay, history.days.back().date);
  }
}

// Holder count reports merge per end date: a newer fetch overwrites that date, an older fetch
// leaves it, and a report with an unusable date is dropped.
TEST_F(Merge, HolderCountsNewestFetchWins) {
  // Only the date and the count vary; the change and the average shares are fixed, so equality
  // turns on those two.
  const auto report = [](const char* date, double count) {
    live::HolderCountReport r;
    r.endDate = date;
    r.holderCount = count;
    r.holderCountChange = 10;
    r.averageShares = 5000;
    return r;
  };
  ASSERT_TRUE(store_
                  ->SaveHolderCounts(
                      "600000", {report("2026-09-30", 100), report("2026-06-30", 90)}, Friday(9))
                  .Ok());
  // The 10:00 fetch raises 2026-09-30 from 100 to 101, adds 2026-12-10 and carries "bad", which
  // must not load.
  ASSERT_TRUE(store_
                  ->SaveHolderCounts(
                      "600000",
                      {report("2026-12-10", 120), report("2026-09-30", 101), report("bad", 1)},
                      Friday(10))
                  .Ok());
  // Saved late, but fetched earlier: it does not undo the newer figures.
  ASSERT_TRUE(store_->SaveHolderCounts("600000", {report("2026-09-30", 7)}, Friday(8)).Ok());

  const auto loaded = store_->LoadHolderCounts("600000", 20);
  ASSERT_TRUE(loaded.status.Ok());
  // Reports load newest end date first, unlike flow days, which load oldest first.
  EXPECT_EQ(loaded.value.reports,
            (std::vector<live::HolderCountReport>{
                report("2026-12-10", 120), report("2026-09-30", 101), report("2026-06-30", 90)}));
  // The stamp is 10:00, the newest fetch, not the 08:00 of the last save.
  EXPECT_EQ(loaded.value.fetchedAt, Friday(10));
  // A limit of 2 keeps the first two reports in that newest-first order.
  EXPECT_EQ(store_->LoadHolderCounts("600000", 2).value.reports.size(), 2u);
  // report() never sets the percent, so it must stay empty after the round trip.
  EXPECT_FALSE(loaded.value.reports[0].holderCountChangePercent.has_value());
}

// Scores are kept per code and trading date; within one date the newest fetch wins.
TEST_F(Merge, StockScoresKeepEachTradingDay) {
  // focus defaults to 60; passing nullopt checks that an absent focus survives the round trip.
  const auto score = [](const char* date, double cost, std::optional<double> focus = 60) {
    live::StockScore s;
    s.tradeDate = date;
    s.primeCost = cost;
    s.totalScore = 70;
    s.focus = focus;
    return s;
  };
  // The service sends one day at a time, with a time of day after the date.
  ASSERT_TRUE(
      store_->SaveStockScores("600000", {score("2026-12-09 00:00:00", 8.1)}, Friday(9)).Ok());
  // The 2026-12-10 score has no focus and must load without one.
  ASSERT_TRUE(
      store_
          ->SaveStockScores("600000", {score("2026-12-10 00:00:00", 8.2, std::nullopt)}, Friday(10))
          .Ok());
  // A later fetch of a day wins; one fetched earlier but saved late does not undo it.
  ASSERT_TRUE(store_->SaveStockScores("600000", {score("2026-12-11", 8.3)}, Friday(16)).Ok());
  // Fetched at 11:00, before the 16:00 fetch already stored for 2026-12-11, so 9.9 is dropped and
  // 8.3 stays.
  ASSERT_TRUE(store_->SaveStockScores("600000", {score("2026-12-11", 9.9)}, Friday(11)).Ok());
  // Dates no trading day can have are not kept.
  ASSERT_TRUE(store_
                  ->SaveStockScores("600000",
                                    {score("2026-12-12", 1), score("2026-02-30", 1), score("", 1),
                                     score("1980-01-02", 1)},
                                    Friday(16))
                  .Ok());
  // A second code, so the load below also shows that scores stay separate per code.
  ASSERT_TRUE(store_->SaveStockScores("600519", {score("2026-12-11", 1700)}, Friday(16)).Ok());

  const auto loaded = store_->LoadStockScores("600000", 5);
  ASSERT_TRUE(loaded.status.Ok());
  // Dates load without the time of day and newest first: "2026-12-09 00:00:00" comes back as
  // "2026-12-09". None of the four rejected dates appears.
  EXPECT_EQ(loaded.value.days, (std::vector<live::StockScore>{
                                   score("2026-12-11", 8.3), score("2026-12-10", 8.2, std::nullopt),
                                   score("2026-12-09", 8.1)}));
  EXPECT_EQ(store_->LoadStockScores("600000", 2).value.days.size(), 2u);
  // A code with no scores gives an empty list, not an error.
  EXPECT_TRUE(store_->LoadStockScores("000001", 2).value.days.empty());
}

// Holder class rows are grouped by report date, and a refetch of a report replaces all of its
// rows.
TEST_F(Merge, HolderClassesOfTheNewestReportReplaceEachOther) {
  const auto row = [](const char* date, const char* code, double percent) {
    live::HolderClassRow r;
    r.reportDate = date;
    r.classCode = code;
    r.organisationCount = 3;
    r.sharesPercent = percent;
    return r;
  };
  // The first fetch holds two reports: 2026-06-30 with class 01, and 2026-09-30 with classes 01
  // and 07.
  ASSERT_TRUE(store_
                  ->SaveHolderClasses("600000",
                                      {row("2026-06-30", "01", 1), row("2026-09-30", "01", 2),
                                       row("2026-09-30", "07", 3)},
                                      Friday(9))
                  .Ok());
  // The refetch of the newest report lacks class 07: the report is replaced whole.
  ASSERT_TRUE(store_
                  ->SaveHolderClasses("600000",
                                      {row("2026-09-30", "02", 4), row("2026-09-30", "01", 5)},
                                      Friday(10))
                  .Ok());
  const auto loaded = store_->LoadHolderClasses("600000");
  ASSERT_TRUE(loaded.status.Ok());
  // Only the newest report's rows load, ordered by class code, so 01 comes before 02 although 02
  // was saved first. Class 07 is gone because the refetch replaced the report whole.
  EXPECT_EQ(loaded.value.rows, (std::vector<live::HolderClassRow>{row("2026-09-30", "01", 5),
                                                                  row("2026-09-30", "02", 4)}));
  // The stamp is that of the refetch.
  EXPECT_EQ(loaded.value.fetchedAt, Friday(10));
  EXPECT_TRUE(store_->LoadHolderClasses("000001").value.rows.empty());
}

// The ranking is stored per day; a later fetch of a day replaces that day's whole list.
TEST_F(Merge, SectorRankingKeepsEachDaysLastFetch) {
  // Every field but name and mainNet is fixed, so each board is told apart by name alone.
  const auto board = [](const char* name, std::optional<double> mainNet) {
    live::SectorFlowRow r;
    r.boardCode = "BK0475";
    r.name = name;
    r.mainNet = mainNet;
    r.leaderName = "\xC6\xD6\xB7\xA2";
    r.leaderCode = "600000";
    r.time = 1765000000;
    return r;
  };
  ASSERT_TRUE(store_->SaveSectorRanking("2026-12-10", {board("a", 1)}, Friday(9)).Ok());
  ASSERT_TRUE(store_
                  ->SaveSectorRanking("2026-12-11",
                                      {board("b", 3), board("c", std::nullopt), board("d", 1)},
                                      Friday(10))
                  .Ok());
  // The 11:00 refetch of 2026-12-11 drops c and d and gives b a new figure.
  ASSERT_TRUE(
      store_->SaveSectorRanking("2026-12-11", {board("e", 9), board("b", 2)}, Friday(11)).Ok());

  // Without an argument the newest stored day loads.
  const auto newest = store_->LoadSectorRanking();
  ASSERT_TRUE(newest.status.Ok());
  EXPECT_EQ(newest.value.day, "2026-12-11");
  // Rows come back in the order of the 11:00 save, e before b; c, with no mainNet, left with the
  // replaced list.
  EXPECT_EQ(newest.value.rows, (std::vector<live::SectorFlowRow>{board("e", 9), board("b", 2)}));
  EXPECT_EQ(newest.value.fetchedAt, Friday(11));
  // An older day can still be loaded by naming it.
  EXPECT_EQ(store_->LoadSectorRanking("2026-12-10").value.rows,
            std::vector<live::SectorFlowRow>{board("a", 1)});
  // A day never saved loads with an Ok status and an empty day and rows, not as a failure.
  const auto missing = store_->LoadSectorRanking("2026-12-09");
  EXPECT_TRUE(missing.status.Ok());
  EXPECT_TRUE(missing.value.day.empty());
  EXPECT_TRUE(missing.value.rows.empty());
}

// The list is replaced whole by each non-empty save, with duplicate codes collapsed to one entry,
// and an empty save changes nothing.
TEST_F(Merge, SecurityListIsReplacedWholeAndNeverByNothing) {
  const live::Security moutai{"600519", "\xB9\xF3\xD6\xDD\xC3\xA9\xCC\xA8", Exchange::kShanghai};
  const live::Security pingan{"000001", "\xC6\xBD\xB0\xB2", Exchange::kShenzhen};
  const live::Security beijing{"920001", "b", Exchange::kBeijing};
  // Before any save the optional stamp is empty, so it tests false.
  EXPECT_FALSE(store_->LoadSecurityList().value.fetchedAt);

  ASSERT_TRUE(store_->SaveSecurityList({moutai, pingan}, Friday(9)).Ok());
  // pingan twice in one reply must be stored once.
  ASSERT_TRUE(store_->SaveSecurityList({beijing, pingan, pingan}, Friday(10)).Ok());
  ASSERT_TRUE(store_->SaveSecurityList({}, Friday(11)).Ok());

  const auto stored = store_->LoadSecurityList();
  ASSERT_TRUE(stored.status.Ok());
  // moutai, absent from the 10:00 list, is gone; the loaded order is ascending code, not the saved
  // order.
  EXPECT_EQ(stored.value.securities, (std::vector<live::Security>{pingan, beijing}));
  // The stamp stays at 10:00 because the empty save at 11:00 was not applied.
  EXPECT_EQ(stored.value.fetchedAt, Friday(10));
}

// One bad reply must not leave a day that tops the grid for good, nor a time stamp in 2099.
TEST_F(Merge, ReportsAndRankingsKeepOnlyBelievableDates) {
  // Only the count and the class code are set, so the date is the sole thing that can make these
  // rows unwanted.
  live::HolderCountReport report;
  report.holderCount = 5;
  live::HolderClassRow holderClass;
  holderClass.classCode = "01";
  // Covers a malformed date, the day after the fetch, a 31st of a 30-day month and 1970-01-01;
  // each save still reports Ok, so the rows are dropped silently.
  for (const char* bad : {"9999-99-99", "2026-12-12", "2026-04-31", "1970-01-01"}) {
    SCOPED_TRACE(bad);
    report.endDate = bad;
    holderClass.reportDate = bad;
    EXPECT_TRUE(store_->SaveHolderCounts("600000", {report}, Friday(10)).Ok());
    EXPECT_TRUE(store_->SaveHolderClasses("600000", {holderClass}, Friday(10)).Ok());
    EXPECT_TRUE(store_->SaveSectorRanking(bad, {live::SectorFlowRow{}}, Friday(10)).Ok());
    // Checked after each save, so each bad date on its own must leave every table empty.
    EXPECT_TRUE(store_->LoadHolderCounts("600000", 5).value.reports.empty());
    EXPECT_TRUE(store_->LoadHolderClasses("600000").value.rows.empty());
    EXPECT_TRUE(store_->LoadSectorRanking().value.rows.empty());
  }

  live::SectorFlowRow board;
  board.name = "b";
  const struct {
    const char* name;
    // time is the row's own stamp; stored is what must load back, and only a stamp on the fetch's
    // own day is kept.
    long long time;
    std::optional<long long> stored;
  } stamps[] = {
      {"the fetch's own day", Friday(9), Friday(9)},
      {"2099", 4100000000LL, std::nullopt},
      {"the next day", Friday(10) + 24 * 3600, std::nullopt},
      {"1989", 600000000, std::nullopt},
  };
  // Every round saves one row for 2026-12-11, replacing the last round's list, so exactly one row
  // loads.
  for (const auto& stamp : stamps) {
    SCOPED_TRACE(stamp.name);
    board.time = stamp.time;
    ASSERT_TRUE(store_->SaveSectorRanking("2026-12-11", {board}, Friday(10)).Ok());
    const auto loaded = store_->LoadSectorRanking();
    ASSERT_EQ(loaded.value.rows.size(), 1u);
    // An unbelievable stamp becomes an empty optional while the row itself stays.
    EXPECT_EQ(loaded.value.rows.front().time, stamp.stored);
  }
}

// Stored days outlive the program: a second start sees them.
TEST_F(Merge, AReopenedStoreHasTheDays) {
  ASSERT_TRUE(store_->SaveFlowHistory("600000", {"n", {Day("2026-12-10", 1, 1)}}, Friday(9)).Ok());
  // Destroying the store closes the file before the same path is opened again.
  store_.reset();
  OpenResult again = OpenStore(File("market.sqlite"));
  ASSERT_TRUE(again.status.Ok());
  // The day saved before the close must come back from the new handle.
  EXPECT_EQ(again.store->LoadFlowHistory("600000", 5).value.history.days,
            std::vector<live::FlowDay>{Day("2026-12-10", 1, 1)});
}

}  // namespace
}  // namespace zembrin::store
