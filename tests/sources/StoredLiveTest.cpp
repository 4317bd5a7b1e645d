// SPDX-License-Identifier: GPL-3.0-or-later
// The live pages through the local store: how stored and fetched days merge, when a history is
// asked for at all, what stands in when a service fails, and that a window without the store
// runs as before. The clock is fixed per case; the store is a file in a temporary folder.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <filesystem>

#include "queries/SourceNote.h"
#include "sim/SimServer.h"
#include "sources/LiveMarketSource.h"
#include "sources/StoredLive.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/FormFixture.h"
#include "tests/support/LiveHostsAt.h"
#include "tests/support/SteppedClock.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

using store::ChinaSeconds;

live::FlowDay Day(const char* date, double mainNet) {
  live::FlowDay day;
  day.date = date;
  day.mainNet = mainNet;
  return day;
}

std::vector<Text> Dates(const live::FlowHistory& history) {
  std::vector<Text> dates;
  for (const live::FlowDay& day : history.days) dates.push_back(day.date);
  return dates;
}

// A missing main net maps to -1, so a missing figure cannot pass for a stored one in the
// comparison.
std::vector<double> MainNets(const live::FlowHistory& history) {
  std::vector<double> nets;
  for (const live::FlowDay& day : history.days) nets.push_back(day.mainNet.value_or(-1));
  return nets;
}

// The stored days up to newestClosed win over fetched days of the same date; fetched days after it
// win. In the first case the stored 1, 2 and 3 stay over the fetched 20 and 30, and only the new
// 40 is added. A stored day newer than newestClosed is still open and gives way, so 4 becomes 44.
// With no newestClosed every fetched day wins. A gap keeps both runs in date order, and maxDays
// keeps only the newest, so 3 of the 4 days remain.
TEST(MergeFlowHistory, KeepsClosedDaysAndLetsTheNewestFetchHaveTheOpenOne) {
  const struct {
    const char* name;
    live::FlowHistory stored;
    std::optional<Text> newestClosed;
    live::FlowHistory fetched;
    int maxDays;
    std::vector<Text> dates;
    std::vector<double> nets;
  } cases[] = {
      {"overlap: stored closed days stay",
       {"", {Day("2026-12-08", 1), Day("2026-12-09", 2), Day("2026-12-10", 3)}},
       "2026-12-10",
       {"", {Day("2026-12-09", 20), Day("2026-12-10", 30), Day("2026-12-11", 40)}},
       250,
       {"2026-12-08", "2026-12-09", "2026-12-10", "2026-12-11"},
       {1, 2, 3, 40}},
      {"today's open day gives way",
       {"", {Day("2026-12-10", 3), Day("2026-12-11", 4)}},
       "2026-12-10",
       {"", {Day("2026-12-10", 30), Day("2026-12-11", 44)}},
       250,
       {"2026-12-10", "2026-12-11"},
       {3, 44}},
      {"nothing closed stored: all fetched days win",
       {"", {Day("2026-12-11", 4)}},
       std::nullopt,
       {"", {Day("2026-12-11", 44)}},
       250,
       {"2026-12-11"},
       {44}},
      {"a gap between stored and fetched days",
       {"", {Day("2026-06-01", 1), Day("2026-06-02", 2)}},
       "2026-06-02",
       {"", {Day("2026-12-10", 3), Day("2026-12-11", 4)}},
       250,
       {"2026-06-01", "2026-06-02", "2026-12-10", "2026-12-11"},
       {1, 2, 3, 4}},
      {"the newest days only",
       {"", {Day("2026-12-08", 1), Day("2026-12-09", 2)}},
       "2026-12-09",
       {"", {Day("2026-12-10", 3), Day("2026-12-11", 4)}},
       3,
       {"2026-12-09", "2026-12-10", "2026-12-11"},
       {2, 3, 4}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const live::FlowHistory merged =
        MergeFlowHistory(row.stored, row.newestClosed, row.fetched, row.maxDays);
    EXPECT_EQ(Dates(merged), row.dates);
    EXPECT_EQ(MainNets(merged), row.nets);
  }
}

// The fetched name replaces the stored one unless the fetched name is empty.
TEST(MergeFlowHistory, TheFetchedNameWinsUnlessEmpty) {
  const live::FlowHistory stored{"old", {Day("2026-12-10", 1)}};
  EXPECT_EQ(MergeFlowHistory(stored, {}, {"new", {}}, 250).name, "new");
  EXPECT_EQ(MergeFlowHistory(stored, {}, {"", {}}, 250).name, "old");
}

// The history service's reply for `days`, each with its main net flow in yuan.
Bytes HistoryReply(const std::vector<std::pair<const char*, double>>& days) {
  // Each day becomes one quoted record: the date, the net formatted by std::to_string, and fixed
  // figures after it. The records are joined with commas.
  std::string klines;
  for (const auto& [date, net] : days) {
    if (!klines.empty()) klines += ",";
    klines += "\"" + std::string(date) + "," + std::to_string(net) +
              ",1.0,2.0,3.0,4.0,-9.72,7.99,1.73,-2.23,-7.49,8.41,-0.94,0.00,0.00\"";
  }
  // The records go into a klines array under data, next to a fixed code and a name given as raw
  // bytes.
  return "{\"data\":{\"code\":\"600000\",\"name\":"
         "\"\xE6\xB5\xA6\xE5\x8F\x91\xE9\x93\xB6\xE8\xA1\x8C\","
         "\"klines\":[" +
         klines + "]}}";
}

class StoredHistory : public store::TempFolder {
 protected:
  // The store's clock reads through the pointer, so each test moves time by assigning to its own
  // local variable. The name lets one case keep a file apart from the others.
  std::unique_ptr<WindowStore> Open(long long* clock, const char* name = "market.sqlite") {
    WindowStoreOptions options;
    options.now = [clock] { return *clock; };
    return std::make_unique<WindowStore>(store::StoreLocation{true, File(name), {}},
                                         std::move(options));
  }
  // A fetch that answers `reply` (nothing arrived when empty) and counts its calls.
  FetchAnswer<live::FlowHistory> Answering(const Bytes& reply) {
    // Every call is counted, failures too. An empty reply returns the default answer, meaning
    // nothing arrived, while any other reply counts as arrived and is parsed by ReadFlowHistory.
    return [this, reply]() -> QCoro::Task<LiveAnswer<live::FlowHistory>> {
      ++fetches;
      if (reply.empty()) co_return LiveAnswer<live::FlowHistory>{};
      co_return LiveAnswer<live::FlowHistory>{true, live::ReadFlowHistory(reply)};
    };
  }
  int fetches = 0;
};

// The clock starts on a Friday at 16:00, after the close, so the first query fetches and stores
// both days.
TEST_F(StoredHistory, ShowsStoredDaysWithoutAskingUntilADayCanBeMissing) {
  long long now = ChinaSeconds(2026, 12, 11, 16, 0);  // Friday after the close
  auto store = Open(&now);
  const Bytes reply = HistoryReply({{"2026-12-10", 1e6}, {"2026-12-11", 2e6}});

  const HistoryAnswer first =
      QCoro::waitFor(HistoryThroughStore(store.get(), "600000", Answering(reply)));
  EXPECT_EQ(first.origin, StoreOrigin::kFetched);
  EXPECT_EQ(Dates(first.history), (std::vector<Text>{"2026-12-10", "2026-12-11"}));
  store->Flush();

  // Friday's close is stored: nothing more can have closed until Monday.
  for (const long long later :
       {ChinaSeconds(2026, 12, 11, 20, 0), ChinaSeconds(2026, 12, 13, 10, 0)}) {
    now = later;
    const HistoryAnswer stored =
        QCoro::waitFor(HistoryThroughStore(store.get(), "600000", Answering(reply)));
    EXPECT_EQ(stored.origin, StoreOrigin::kStored);
    EXPECT_EQ(stored.history, first.history);
    EXPECT_EQ(stored.mark.day, "2026-12-11");
    EXPECT_EQ(stored.mark.fetchedAt, ChinaSeconds(2026, 12, 11, 16, 0));
  }
  // Two stored answers with a single fetch means both later queries were served by the store
  // without asking.
  EXPECT_EQ(fetches, 1);

  // Monday after its close a day can be missing: the service is asked, the days merged.
  now = ChinaSeconds(2026, 12, 14, 15, 30);
  // Monday's reply has Friday at 9e6, but Friday is closed in the store, so the stored 2e6 is what
  // the merge keeps.
  const HistoryAnswer monday = QCoro::waitFor(HistoryThroughStore(
      store.get(), "600000", Answering(HistoryReply({{"2026-12-11", 9e6}, {"2026-12-14", 3e6}}))));
  EXPECT_EQ(fetches, 2);
  EXPECT_EQ(monday.origin, StoreOrigin::kFetched);
  EXPECT_EQ(Dates(monday.history), (std::vector<Text>{"2026-12-10", "2026-12-11", "2026-12-14"}));
  EXPECT_EQ(MainNets(monday.history), (std::vector<double>{1e6, 2e6, 3e6}));  // Friday is final
}

// Each case starts from a fresh file during the session. It may store two days first, then queries
// 600 seconds later against a failing reply. With stored days, any failure stands in the stored
// rows, marked with the earlier fetch. With nothing stored, a dead service is kLinkFailed, while a
// reply of data null counts as a fetch that found no data.
TEST_F(StoredHistory, WhatStandsInWhenTheServiceFails) {
  const struct {
    const char* name;
    bool storedFirst;
    Bytes failure;
    StoreOrigin origin;
    bool noData;  // the table says "no data" rather than "link failed"
  } cases[] = {
      {"stored days, a dead service", true, "", StoreOrigin::kOffline, false},
      {"stored days, a reply that is no history", true, "<html>busy</html>", StoreOrigin::kOffline,
       false},
      {"stored days, the service has none", true, "{\"data\":null}", StoreOrigin::kOffline, false},
      {"nothing stored, a dead service", false, "", StoreOrigin::kLinkFailed, false},
      {"nothing stored, the service has none", false, "{\"data\":null}", StoreOrigin::kFetched,
       true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // The file is removed first so that no case sees what an earlier case stored.
    std::filesystem::remove(File("market.sqlite"));
    long long now = ChinaSeconds(2026, 12, 11, 14, 0);  // in session: always asks
    auto store = Open(&now);
    if (row.storedFirst) {
      QCoro::waitFor(
          HistoryThroughStore(store.get(), "600000",
                              Answering(HistoryReply({{"2026-12-10", 1e6}, {"2026-12-11", 2e6}}))));
      store->Flush();
    }
    // The time moves on so that the mark's fetchedAt can be seen to be the earlier fetch, not the
    // current clock.
    now += 600;
    const HistoryAnswer answer =
        QCoro::waitFor(HistoryThroughStore(store.get(), "600000", Answering(row.failure)));
    EXPECT_EQ(answer.origin, row.origin);
    const FlowTable table = HistoryTableOf(answer, 5);
    EXPECT_EQ(table.noData, row.noData);
    if (row.origin == StoreOrigin::kOffline) {
      EXPECT_EQ(table.rows.size(), 2u);
      EXPECT_EQ(answer.mark.day, "2026-12-11");
      EXPECT_EQ(answer.mark.fetchedAt, ChinaSeconds(2026, 12, 11, 14, 0));
    } else {
      EXPECT_TRUE(table.rows.empty());
      if (!row.noData) {
        // keepsFirstRow false means the link-failed message clears the whole grid.
        EXPECT_FALSE(table.keepsFirstRow);  // the link-failed message, the grid cleared
      }
    }
  }
}

TEST_F(StoredHistory, WithoutAStoreEveryQueryAsksAndNothingIsWritten) {
  // The environment lookup returns "off" for ZEMBRIN_STORE, so the store is switched off: it has
  // no reader and no message.
  WindowStore off(store::LocateStore([](const std::string& name) -> std::optional<std::string> {
    if (name == "ZEMBRIN_STORE") return "off";
    return std::nullopt;
  }));
  EXPECT_EQ(off.Reader(), nullptr);
  EXPECT_EQ(off.TakeMessage(), "");
  const Bytes reply = HistoryReply({{"2026-12-11", 2e6}});
  // Without a store nothing is kept, so each of the two queries fetches again and reports
  // kFetched.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(QCoro::waitFor(HistoryThroughStore(&off, "600000", Answering(reply))).origin,
              StoreOrigin::kFetched);
  }
  EXPECT_EQ(fetches, 2);
  EXPECT_EQ(QCoro::waitFor(HistoryThroughStore(&off, "600000", Answering(""))).origin,
            StoreOrigin::kLinkFailed);
  // A null store pointer is accepted and behaves like the switched-off store.
  EXPECT_EQ(
      QCoro::waitFor(HistoryThroughStore(nullptr, "600000", Answering(reply))).history.days.size(),
      1u);
  // The temporary folder stays empty, which shows that no file was created.
  EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

// Friday 2026-12-11 is a trading day for one reply and a weekday holiday for the other: only
// the fetched days tell them apart.
TEST_F(StoredHistory, AWeekdayHolidayIsReadFromTheFetchedDays) {
  // Both cases fetch at 10:00 and query again at 10:30, 13:30 and 15:30. When the reply carries
  // today's row, that row is provisional and moves, so every later query asks again, giving 2, 3
  // and 4 fetches. When the 10:00 reply had no row for today, today is taken as a holiday and the
  // count stays at 1.
  const struct {
    const char* name;
    const char* file;
    Bytes reply;
    std::vector<int> fetchesAfter;  // at 10:30, 13:30 and 15:30
  } cases[] = {
      {"a trading day: the provisional row moves, asked each time",
       "trading.sqlite",
       HistoryReply({{"2026-12-10", 1e6}, {"2026-12-11", 2e6}}),
       {2, 3, 4}},
      {"a holiday: the 10:00 fetch had no row of today, nothing more to ask",
       "holiday.sqlite",
       HistoryReply({{"2026-12-09", 5e5}, {"2026-12-10", 1e6}}),
       {1, 1, 1}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // Each case resets the counter and uses its own file, so neither case sees the other's stored
    // days.
    fetches = 0;
    long long now = ChinaSeconds(2026, 12, 11, 10, 0);
    auto store = Open(&now, row.file);
    QCoro::waitFor(HistoryThroughStore(store.get(), "600000", Answering(row.reply)));
    store->Flush();
    std::vector<int> seen;
    for (const int hour : {10, 13, 15}) {
      now = ChinaSeconds(2026, 12, 11, hour, 30);
      const HistoryAnswer answer =
          QCoro::waitFor(HistoryThroughStore(store.get(), "600000", Answering(row.reply)));
      store->Flush();
      EXPECT_FALSE(answer.history.days.empty());
      seen.push_back(fetches);
    }
    EXPECT_EQ(seen, row.fetchesAfter);
  }
}

live::StockScore Score(const char* date, double cost) {
  live::StockScore score;
  score.tradeDate = date;
  score.primeCost = cost;
  return score;
}

// The result is the service's newest day, followed by the newest stored day strictly before it.
// Days compare by date, so a stored day with the bare date matches a fetched stamp of the same day
// and is skipped. A stored day after the service's day is never used. When the service sends two
// days, the older one becomes the day before. When the service sends none, the result is empty.
TEST(ScoresWithDayBefore, PairsTheServicesDayWithTheNewestEarlierOne) {
  struct Case {
    const char* name;
    std::vector<live::StockScore> fetched, stored;
    std::vector<Text> days;
  };
  const std::vector<Case> cases = {
      {"nothing stored yet", {Score("2026-12-11 00:00:00", 8)}, {}, {"2026-12-11 00:00:00"}},
      {"the day before stored",
       {Score("2026-12-11 00:00:00", 8)},
       {Score("2026-12-10", 7)},
       {"2026-12-11 00:00:00", "2026-12-10"}},
      {"today stored already",
       {Score("2026-12-11 00:00:00", 8)},
       {Score("2026-12-11", 8), Score("2026-12-10", 7)},
       {"2026-12-11 00:00:00", "2026-12-10"}},
      {"a stored day after the service's is not the day before",
       {Score("2026-12-10", 8)},
       {Score("2026-12-11", 9)},
       {"2026-12-10"}},
      {"the service sends two days",
       {Score("2026-12-10", 7), Score("2026-12-11", 8)},
       {},
       {"2026-12-11", "2026-12-10"}},
      {"a gap in the store leaves the newest earlier day, dated",
       {Score("2026-12-11", 8)},
       {Score("2026-12-04", 6), Score("2026-12-01", 5)},
       {"2026-12-11", "2026-12-04"}},
      {"the service sends none", {}, {Score("2026-12-10", 7)}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Text> days;
    for (const live::StockScore& score : ScoresWithDayBefore(c.fetched, c.stored)) {
      days.push_back(score.tradeDate);
    }
    EXPECT_EQ(days, c.days);
  }
}

// A ranking served from a list of pages: nullopt in the list is a page that broke off.
SectorPageFetch ServedPages(std::vector<std::optional<live::SectorFlowPage>> pages,
                            std::vector<int>& asked) {
  // Pages are numbered from 1. Every request is recorded in asked, which is captured by reference
  // and so must outlive the fetch. A page number past the list, or a nullopt entry, returns the
  // default answer, meaning nothing arrived.
  return [pages = std::move(pages), &asked](int page,
                                            int) -> QCoro::Task<LiveAnswer<live::SectorFlowPage>> {
    asked.push_back(page);
    const auto at = static_cast<std::size_t>(page - 1);
    LiveAnswer<live::SectorFlowPage> answer;
    if (at < pages.size() && pages[at]) answer = {true, pages[at]};
    co_return answer;
  };
}

// Board codes come from 1000 + i, so pages with different first indices never share a code, while
// a page built twice with the same first index repeats its codes exactly. The main net is -i *
// 1e6.
live::SectorFlowPage BoardsPage(int first, int count, std::optional<long long> total) {
  live::SectorFlowPage page;
  page.total = total;
  for (int i = first; i < first + count; ++i) {
    live::SectorFlowRow board;
    board.boardCode = JoinTexts("BK", NumberToText(1000 + i));
    board.name = board.boardCode;
    board.mainNet = -i * 1e6;
    page.rows.push_back(std::move(board));
  }
  return page;
}

// With pages of 100 and a total of 250, the walk reads pages 1 to 3. A page that breaks off stops
// the walk, keeps the rows read so far and marks the result partial. A total of 20,000 or -5 is
// not followed: only page 1 is read, and the count is recorded as 0. A repeated page ends the walk
// after page 2, keeping 100 rows.
TEST(SectorWalk, ReadsPagesUntilTheCountAndKeepsWhatAPageThatBreaksOffLeaves) {
  struct Case {
    const char* name;
    std::vector<std::optional<live::SectorFlowPage>> pages;
    std::size_t rows;
    std::vector<int> asked;
    bool partial;
    long long counted;
  };
  const std::vector<Case> cases = {
      {"three pages to the count",
       {BoardsPage(0, 100, 250), BoardsPage(100, 100, 250), BoardsPage(200, 50, 250)},
       250,
       {1, 2, 3},
       false,
       250},
      {"the second page breaks off",
       {BoardsPage(0, 100, 250), std::nullopt, BoardsPage(200, 50, 250)},
       100,
       {1, 2},
       true,
       250},
      {"an absurd count is not followed",
       {BoardsPage(0, 100, 20'000), BoardsPage(100, 100, 250)},
       100,
       {1},
       true,
       0},
      {"a negative count is not followed",
       {BoardsPage(0, 100, -5), BoardsPage(100, 100, 250)},
       100,
       {1},
       true,
       0},
      {"a page sent twice ends the walk",
       {BoardsPage(0, 100, 250), BoardsPage(0, 100, 250)},
       100,
       {1, 2},
       true,
       250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> asked;
    const Sourced<SectorTable> answer =
        QCoro::waitFor(SectorsThroughStore(nullptr, SectorChoice{}, ServedPages(c.pages, asked)));
    EXPECT_EQ(answer.note.origin, StoreOrigin::kFetched);
    EXPECT_EQ(answer.value.page.status, SectorPageStatus::kOk);
    EXPECT_EQ(answer.value.page.rows.size(), c.rows);
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(answer.value.partial, c.partial);
    EXPECT_EQ(answer.value.boardsCounted, c.counted);
  }
}

// A ranking that lost more than half the boards of the stored one is the service's drift: it is
// marked partial against the stored count and does not replace the stored list.
TEST_F(StoredHistory, ARankingOfFewerThanHalfTheStoredBoardsIsPartialAndNotKept) {
  // The clock is fixed after the close, and each step serves a single page of the given size. A
  // list is kept only if it holds at least half the stored count under integer halving: 40 and 44
  // fall below 90 / 2 = 45, while 45 is believed. After that, 30 sets the measure, and 14 falls
  // below 15.
  long long now = ChinaSeconds(2026, 12, 11, 15, 30);
  auto store = Open(&now);
  const struct {
    const char* name;
    int boards;
    bool partial;
    long long counted;
    std::size_t storedAfter;
  } steps[] = {
      {"the first whole list is kept", 90, false, 90, 90},
      {"40 of 90: partial, the 90 stay", 40, true, 90, 90},
      {"44 of 90 is still fewer than half", 44, true, 90, 90},
      {"45 of 90 is half: believed and kept", 45, false, 45, 45},
      {"and now measures the next", 30, false, 30, 30},
      {"14 of 30 is fewer than half again", 14, true, 30, 30},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    std::vector<int> asked;
    const Sourced<SectorTable> answer = QCoro::waitFor(
        SectorsThroughStore(store.get(), SectorChoice{},
                            ServedPages({BoardsPage(0, step.boards, step.boards)}, asked)));
    store->Flush();
    // The partial list is still shown in full; being partial only keeps it out of the store.
    EXPECT_EQ(answer.value.page.rows.size(), static_cast<std::size_t>(step.boards));
    EXPECT_EQ(answer.value.partial, step.partial);
    EXPECT_EQ(answer.value.boardsCounted, step.counted);
    // Reading the stored ranking back shows whether this step replaced the stored list.
    EXPECT_EQ(store->Reader()->LoadSectorRanking().value.rows.size(), step.storedAfter);
  }
}

// When even the first page fails, there are no rows to keep, so the result is a link failure and
// not a partial list.
TEST(SectorWalk, AFirstPageThatFailsIsTheLinksFailure) {
  std::vector<int> asked;
  const Sourced<SectorTable> answer = QCoro::waitFor(
      SectorsThroughStore(nullptr, SectorChoice{}, ServedPages({std::nullopt}, asked)));
  EXPECT_EQ(asked, std::vector<int>{1});
  EXPECT_EQ(answer.note.origin, StoreOrigin::kLinkFailed);
  EXPECT_EQ(answer.value.page.status, SectorPageStatus::kNoTableBody);
  EXPECT_FALSE(answer.value.partial);
}

// A window's form, the in-process simulator speaking the live formats, a fetcher whose pacing
// clock moves only when it waits, and a store file of the test's own.
class StoredLiveWindow : public testing::FormWithSimulator {
 protected:
  // mkdtemp turns the XXXXXX template into a new, unique folder, writing the name back into
  // pattern. The fetcher is aimed at the simulator's port, and its pacing clock reads pace, which
  // the tests advance by hand.
  void SetUp() override {
    FormWithSimulator::SetUp();
    std::string pattern = ::testing::TempDir() + "zembrin-window-store-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    fetcher.emplace(testing::LiveHostsAt(simulator.HostPort()), testing::SteppedClock(pace));
  }
  void TearDown() override {
    FormWithSimulator::TearDown();
    std::error_code ignored;
    // Errors are ignored through the error_code, so a folder that is already gone does not fail
    // the teardown.
    std::filesystem::remove_all(folder, ignored);
  }

  std::string StorePath() const { return folder + "/market.sqlite"; }
  // The store's clock reads the fixture's now. open passes store options through to the store.
  std::unique_ptr<WindowStore> OpenStore(store::OpenOptions open = {}) {
    WindowStoreOptions options;
    options.now = [this] { return now; };
    options.open = open;
    return std::make_unique<WindowStore>(store::StoreLocation{true, StorePath(), {}}, options);
  }
  // The named simulator site is set to answer "empty", and the test fails at once if the simulator
  // does not know that site.
  void Fault(const char* site) { ASSERT_TRUE(simulator.SetFault(site, "empty")) << site; }

  std::string folder;
  LiveMillis pace = 0;
  long long now = ChinaSeconds(2026, 12, 11, 14, 0);  // in session: the history is always asked
  std::optional<LiveFetcher> fetcher;
  PageViews views{form};

  // What a query shows once its page is on screen, from the live source over `store`.
  void ShowNote(WindowStore* store, SourceNote note) {
    LiveMarketSource source(*fetcher, store);
    ShowSourceNote(views, state, source, note);
  }
  // This shows an empty note, so whatever appears comes from the store itself; the start tests
  // call it twice to check that a problem is told only once.
  void TellStoreNews(WindowStore* store) { ShowNote(store, {}); }
};

// The table's cells as texts, row by row.
std::vector<std::vector<Text>> CellsOf(const std::vector<FlowRow>& rows) {
  std::vector<std::vector<Text>> cells;
  for (const FlowRow& row : rows) {
    std::vector<Text>& texts = cells.emplace_back();
    for (const FlowCell& cell : row) texts.push_back(CellText(cell));
  }
  return cells;
}

// This builds the table for the given number of days and returns its cells as texts, so two
// answers can be compared cell by cell.
std::vector<std::vector<Text>> RowsOf(const HistoryAnswer& answer, int days) {
  return CellsOf(HistoryTableOf(answer, days).rows);
}

// The first query fetches from the simulator and stores the history. After the simulator stops, a
// query 300 seconds later must return the same rows as kOffline, with the newest row on the
// fixture's date.
TEST_F(StoredLiveWindow, AStoppedSimulatorLeavesTheStoredHistoryMarkedOffline) {
  std::vector<std::vector<Text>> fetchedRows;
  {
    auto store = OpenStore();
    const HistoryAnswer fetched =
        QCoro::waitFor(FetchStoredHistory(*fetcher, store.get(), "600000"));
    ASSERT_EQ(fetched.origin, StoreOrigin::kFetched);
    fetchedRows = RowsOf(fetched, 250);
    ASSERT_GE(fetchedRows.size(), 100u);  // the service's window of about 120 days
    store->Flush();

    simulator.Stop();
    now += 300;
    const HistoryAnswer offline =
        QCoro::waitFor(FetchStoredHistory(*fetcher, store.get(), "600000"));
    ASSERT_EQ(offline.origin, StoreOrigin::kOffline);
    EXPECT_EQ(RowsOf(offline, 250), fetchedRows);
    EXPECT_EQ(RowsOf(offline, 5).front()[0], testing::kFixtureDate);

    // The grid is filled as from a fetch, and the status label says what it is.
    TypeCode("600000");
    // ShowRows returning true means the grid took the offline table as it would a fetched one.
    ASSERT_TRUE(views.flow.ShowRows(HistoryTableOf(offline, 250), state.flow));
    EXPECT_EQ(form.高级表格.CellText(1, 0), testing::kFixtureDate);
    // Grid rows are counted from 1 with the newest on top, so the oldest day is the row whose
    // number equals the count of rows.
    const int oldest = static_cast<int>(fetchedRows.size());
    EXPECT_EQ(form.高级表格.CellText(oldest, 0), fetchedRows.back()[0]);
    EXPECT_EQ(form.高级表格.CellText(oldest, 9), fetchedRows.back()[9]);
    ShowNote(store.get(), {offline.origin, offline.mark});
    EXPECT_EQ(form.标签_通道显示.Caption(), Gbk(u8"离线 截至 2026-12-11"));
    EXPECT_EQ(form.标签_通道显示.ToolTip(), Gbk(u8"数据获取于 2026-12-11 14:00:00"));
    // Being offline shows only in the status label and raises no dialog.
    EXPECT_TRUE(dialogs.messages.empty());

    // Back online, the mark goes with the tooltip; the caption is the query's again.
    ShowNote(store.get(), {StoreOrigin::kFetched, {}});
    EXPECT_EQ(form.标签_通道显示.ToolTip(), "");
  }
  // A restarted window reads the same file.
  auto restarted = OpenStore();
  const HistoryAnswer again =
      QCoro::waitFor(FetchStoredHistory(*fetcher, restarted.get(), "600000"));
  // The simulator is still stopped, so the new store over the same file can only answer from what
  // the first store saved.
  EXPECT_EQ(again.origin, StoreOrigin::kOffline);
  EXPECT_EQ(RowsOf(again, 250), fetchedRows);

  // A code never stored gets the link-failed message, as without a store.
  const HistoryAnswer never =
      QCoro::waitFor(FetchStoredHistory(*fetcher, restarted.get(), "600519"));
  // A code that was never stored has nothing to stand in, so ShowRows refuses the table and
  // exactly one link-failed dialog appears.
  EXPECT_EQ(never.origin, StoreOrigin::kLinkFailed);
  EXPECT_FALSE(views.flow.ShowRows(HistoryTableOf(never, 5), state.flow));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, Gbk(u8"数据链接失败,请稍后重试"));
}

// With nothing stored, every cell of the earlier-day column is blank, and row 6 holds the trade
// date. The fetched day is saved for the next query.
TEST_F(StoredLiveWindow, TheClinicShowsTheStoredDayBeforeAndNeverAnInventedOne) {
  auto store = OpenStore();
  const ClinicTable first = QCoro::waitFor(FetchStoredClinic(*fetcher, store.get(), "600000"));
  ASSERT_TRUE(first.found);
  EXPECT_EQ(first.cells[6][0], Text(testing::kFixtureDate));
  for (const auto& row : first.cells) EXPECT_EQ(row[1], Text()) << "nothing stored: blank";
  store->Flush();
  const auto saved = store->Reader()->LoadStockScores("600000", 5);
  ASSERT_EQ(saved.value.days.size(), 1u);
  EXPECT_EQ(saved.value.days[0].tradeDate, testing::kFixtureDate);

  // The day before, as an earlier run of the window kept it.
  ASSERT_TRUE(store->Reader()
                  ->SaveStockScores("600000", {Score("2026-12-10", 7.77)},
                                    ChinaSeconds(2026, 12, 10, 17, 0))
                  .Ok());
  const ClinicTable second = QCoro::waitFor(FetchStoredClinic(*fetcher, store.get(), "600000"));
  EXPECT_EQ(second.cells[0][0], first.cells[0][0]);
  EXPECT_EQ(second.cells[0][1], Text("7.77"));
  EXPECT_EQ(second.cells[6][1], Text("2026-12-10"));
  // Row 2's figure was never set on the saved day, so it stays blank rather than becoming a
  // number.
  EXPECT_EQ(second.cells[2][1], Text()) << "a figure the day lacks stays blank";
  // In the grid the stored day's cost appears in column 2, and state.clinicCosts keeps it at index
  // 1.
  ClinicView(form).Show(second, "PF", state.clinicCosts);
  EXPECT_EQ(form.高级表格_个股门诊.CellText(0, 2), "7.77");
  EXPECT_EQ(state.clinicCosts[1], "7.77");
}

TEST_F(StoredLiveWindow, HolderAndSectorPagesAreSavedAndStandInOffline) {
  // The three pages are fetched first and stored. Then the three simulator sites are set to fail,
  // so the same queries must stand in what was stored, marked kOffline.
  auto store = OpenStore();
  const HolderCountsAnswer counts =
      QCoro::waitFor(FetchStoredHolderCounts(*fetcher, store.get(), "600000"));
  const Sourced<HolderBarsTable> holders =
      QCoro::waitFor(FetchStoredHolders(*fetcher, store.get(), "600000"));
  const Sourced<SectorTable> sectors = QCoro::waitFor(FetchStoredSectors(*fetcher, store.get()));
  ASSERT_EQ(counts.origin, StoreOrigin::kFetched);
  ASSERT_EQ(holders.note.origin, StoreOrigin::kFetched);
  ASSERT_EQ(sectors.note.origin, StoreOrigin::kFetched);
  ASSERT_TRUE(counts.reports && !counts.reports->empty());
  ASSERT_TRUE(holders.value.complete);
  ASSERT_FALSE(sectors.value.page.rows.empty());
  store->Flush();

  Fault("livereports");
  Fault("livef10");
  Fault("livepush");
  pace += 120'000;  // past the pause that follows each failure

  const HolderCountsAnswer storedCounts =
      QCoro::waitFor(FetchStoredHolderCounts(*fetcher, store.get(), "600000"));
  EXPECT_EQ(storedCounts.origin, StoreOrigin::kOffline);
  EXPECT_EQ(storedCounts.reports, counts.reports);
  // The mark's day is the end date of the first report in the stored counts.
  EXPECT_EQ(storedCounts.mark.day, counts.reports->front().endDate);

  const Sourced<HolderBarsTable> storedHolders =
      QCoro::waitFor(FetchStoredHolders(*fetcher, store.get(), "600000"));
  ASSERT_EQ(storedHolders.note.origin, StoreOrigin::kOffline);
  ASSERT_TRUE(storedHolders.value.complete);
  EXPECT_EQ(storedHolders.value.dateCaption, holders.value.dateCaption);
  // The stored holders' caption is rebuilt from the mark's day and matches the caption of the
  // fetched page.
  EXPECT_EQ(JoinTexts(Gbk(u8"报告日期："), storedHolders.note.mark.day), holders.value.dateCaption);
  for (std::size_t i = 0; i < holders.value.bars.size(); ++i) {
    EXPECT_EQ(storedHolders.value.bars[i].value, holders.value.bars[i].value) << i;
    EXPECT_EQ(storedHolders.value.bars[i].caption, holders.value.bars[i].caption) << i;
  }

  const Sourced<SectorTable> storedSectors =
      QCoro::waitFor(FetchStoredSectors(*fetcher, store.get()));
  EXPECT_EQ(storedSectors.note.origin, StoreOrigin::kOffline);
  ASSERT_EQ(storedSectors.value.page.rows.size(), sectors.value.page.rows.size());
  for (std::size_t i = 0; i < sectors.value.page.rows.size(); ++i) {
    for (int column = 0; column < kSectorColumns; ++column) {
      const auto at = static_cast<std::size_t>(column);
      EXPECT_EQ(CellText(storedSectors.value.page.rows[i][at]),
                CellText(sectors.value.page.rows[i][at]))
          << i << " " << column;
    }
  }
  EXPECT_EQ(storedSectors.note.mark.day, testing::kFixtureDate);

  // The store keeps the classic board's list only: another choice has nothing to stand in.
  const SectorChoice concepts{live::BoardKind::kConcept, live::FlowPeriod::kToday};
  // The store keeps only the list for the default choice, so asking for concept boards while
  // offline stays a link failure.
  EXPECT_EQ(QCoro::waitFor(FetchStoredSectors(*fetcher, store.get(), {}, concepts)).note.origin,
            StoreOrigin::kLinkFailed);

  // Another code has nothing stored: the failure stands.
  EXPECT_EQ(QCoro::waitFor(FetchStoredHolderCounts(*fetcher, store.get(), "600519")).origin,
            StoreOrigin::kLinkFailed);
  EXPECT_FALSE(QCoro::waitFor(FetchStoredHolders(*fetcher, store.get(), "600519")).value.complete);
}

TEST_F(StoredLiveWindow, TheStartsProblemsAreToldOnce) {
  // Each case damages the file before the store opens. A file that starts with the SQLite header
  // but is broken is set aside, its new path carrying ".corrupt-", and the store then works. A
  // file that is not SQLite at all is left alone, and the window runs without a store. A healthy
  // file raises no message.
  const struct {
    const char* name;
    std::function<void(const std::string& path)> damage;  // before the window opens the store
    bool storeWorks;
    const char* said;  // a part of the message
  } cases[] = {
      {"a damaged SQLite file",
       [](const std::string& path) {
         // The string of 16 characters includes the terminating NUL of the header text. With 8176
         // filler bytes the file is 8192 bytes long.
         store::WriteFileBytes(path,
                               std::string("SQLite format 3", 16) + std::string(8176, '\x7F'));
       },
       true, ".corrupt-"},
      {"a file that is not SQLite is left as it is",
       [](const std::string& path) { store::WriteFileBytes(path, std::string(8192, '\x7F')); },
       false, "SQLite"},
      {"a healthy file", [](const std::string&) {}, true, nullptr},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove(StorePath());
    row.damage(StorePath());
    dialogs.messages.clear();
    auto store = OpenStore();
    EXPECT_EQ(store->Reader() != nullptr, row.storeWorks);
    // The news is told twice, and exactly one message must result.
    TellStoreNews(store.get());
    TellStoreNews(store.get());
    if (!row.said) {
      EXPECT_TRUE(dialogs.messages.empty());
      continue;
    }
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].text.find(row.said), Text::npos);
    // The damaged file is kept where the message says.
    const Text& text = dialogs.messages[0].text;
    // The kept file's path starts at the test folder and runs to the full-width comma. That file
    // must still exist on disk.
    const std::size_t at = text.find(folder);
    ASSERT_NE(at, Text::npos);
    const std::size_t end = text.find(Gbk(u8"，"), at);
    EXPECT_TRUE(std::filesystem::exists(text.substr(at, end - at)));
  }
}

TEST_F(StoredLiveWindow, ALockedFileLeavesTheWindowWithoutTheStoreAndSaysSo) {
  { ASSERT_TRUE(store::OpenStore(StorePath()).status.Ok()); }
  // The file is created first. A second connection then holds an exclusive transaction on it, so
  // the window's store cannot use the file.
  store::RawConnection other(StorePath());
  ASSERT_EQ(other.Execute("BEGIN EXCLUSIVE"), SQLITE_OK);
  auto store = OpenStore();
  EXPECT_EQ(store->Reader(), nullptr);
  TellStoreNews(store.get());
  TellStoreNews(store.get());
  // The lock message is shown once, however often the news is told.
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, Gbk(u8"本地数据库被另一程序占用，本次不使用本地存储"));
  // The window goes on as without a store.
  const HistoryAnswer answer = QCoro::waitFor(FetchStoredHistory(*fetcher, store.get(), "600000"));
  EXPECT_EQ(answer.origin, StoreOrigin::kFetched);
  EXPECT_FALSE(answer.history.days.empty());
  // Rolling back releases the lock before the connection closes.
  other.Execute("ROLLBACK");
}

TEST_F(StoredLiveWindow, LongDayWindowsAreOfferedInLiveModeOnly) {
  // This reads every item's text and value from the combo box, so the lists before and after can
  // be compared whole.
  const auto items = [this] {
    std::vector<std::pair<Text, int>> all;
    for (int i = 0; i < form.组合框1.ItemCount(); ++i) {
      all.emplace_back(form.组合框1.ItemText(i), form.组合框1.ItemValue(i));
    }
    return all;
  };
  // The classic list has six items. Live mode appends the 120 and 250 day items and leaves the
  // first six unchanged.
  const auto classic = items();
  ASSERT_EQ(classic.size(), 6u);
  views.flow.ShowDayRanges(true);
  views.flow.ShowDayRanges(true);  // twice is once
  auto live = items();
  ASSERT_EQ(live.size(), 8u);
  EXPECT_EQ(live[6], (std::pair<Text, int>{Gbk(u8"120日流向"), 120}));
  EXPECT_EQ(live[7], (std::pair<Text, int>{Gbk(u8"250日流向"), 250}));
  live.resize(6);
  EXPECT_EQ(live, classic);

  // Item 7 is the 250 day one. After live mode is switched off, the list is the classic six again,
  // and the selection lands on the item with value 60.
  form.组合框1.SetCurrentSelection(7);
  views.flow.ShowDayRanges(false);
  EXPECT_EQ(items(), classic);
  EXPECT_EQ(form.组合框1.ItemValue(form.组合框1.CurrentSelection()), 60);
}

}  // namespace
}  // namespace zembrin
