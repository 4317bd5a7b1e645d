// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <latch>
#include <mutex>
#include <thread>

#include "StoreFixture.h"
#include "store/FetchPolicy.h"
#include "store/MarketStore.h"
#include "store/Migration.h"
#include "store/Schema.h"

namespace zembrin::store {
namespace {

using Migration = TempFolder;

// Friday 16:00; every write in ExpectEveryTableWorks uses this one stamp.
const long long kFetched = ChinaSeconds(2026, 12, 11, 16, 0);

// Friday 2026-12-11 at these hours, China time.
long long Friday(int hour, int minute = 0) {
  return ChinaSeconds(2026, 12, 11, hour, minute);
}

// A file exactly as a program of schema `version` left it, holding one closed flow day.
void MakeFileAtVersion(const std::string& path, int version, bool wal = false) {
  // The file is built through a plain connection rather than OpenStore, so it keeps the old
  // version the test asks for.
  RawConnection db(path);
  // Journal mode is set before any table exists; false keeps SQLite's default rollback journal.
  if (wal) {
    ASSERT_EQ(db.Execute("PRAGMA journal_mode = WAL"), SQLITE_OK);
  }
  // Runs the first version steps in order, step i taking the file from version i to i + 1, so
  // version 0 runs none and leaves no tables.
  for (int step = 0; step < version; ++step) {
    ASSERT_EQ(db.Execute(SchemaSteps()[static_cast<std::size_t>(step)]), SQLITE_OK);
  }
  ASSERT_EQ(db.Execute("PRAGMA user_version = " + std::to_string(version)), SQLITE_OK);
  // Version 0 has no tables, so the sample rows go only into files of version 1 or later; only
  // columns that exist from version 1 are named.
  if (version >= 1) {
    ASSERT_EQ(db.Execute("INSERT INTO stocks (code, name) VALUES ('600000', x'C6D6B7A2')"),
              SQLITE_OK);
    ASSERT_EQ(db.Execute("INSERT INTO flow_days (code, date, closed, main_net, close) "
                         "VALUES ('600000', '2026-12-09', 1, 12.5, 8.4)"),
              SQLITE_OK);
  }
}

// Every table of the newest schema takes a write and gives it back.
void ExpectEveryTableWorks(MarketStore& store) {
  // All four saves come before the loads, so each load expects exactly the one row written to its
  // table.
  EXPECT_TRUE(store.SaveFlowHistory("600000", {"", {Day("2026-12-10", 1, 2)}}, kFetched).Ok());
  live::HolderCountReport report;
  report.endDate = "2026-09-30";
  report.holderCount = 5;
  EXPECT_TRUE(store.SaveHolderCounts("600000", {report}, kFetched).Ok());
  live::HolderClassRow holderClass;
  holderClass.reportDate = "2026-09-30";
  holderClass.classCode = "01";
  EXPECT_TRUE(store.SaveHolderClasses("600000", {holderClass}, kFetched).Ok());
  live::SectorFlowRow board;
  board.name = "b";
  EXPECT_TRUE(store.SaveSectorRanking("2026-12-11", {board}, kFetched).Ok());
  EXPECT_EQ(store.LoadHolderCounts("600000", 5).value.reports.size(), 1u);
  EXPECT_EQ(store.LoadHolderClasses("600000").value.rows.size(), 1u);
  EXPECT_EQ(store.LoadSectorRanking().value.rows.size(), 1u);
  live::StockScore score;
  score.tradeDate = "2026-12-10";
  score.primeCost = 8.2;
  EXPECT_TRUE(store.SaveStockScores("600000", {score}, kFetched).Ok());
  // Scores are saved last and read back at once, with the limit of 2 above the single row.
  EXPECT_EQ(store.LoadStockScores("600000", 2).value.days, std::vector<live::StockScore>{score});
}

// For each older version: build the file, open it through OpenStore, and expect the newest
// version, the one sample day and the stock name to survive.
TEST_F(Migration, FromEveryEarlierVersion) {
  // Stops before the newest version, since a file at that version needs no steps.
  for (int version = 0; version < NewestSchemaVersion(); ++version) {
    SCOPED_TRACE("version " + std::to_string(version));
    // A file per version, so no migration sees another's tables.
    const std::string path = File("v" + std::to_string(version) + ".sqlite");
    MakeFileAtVersion(path, version);
    OpenResult opened = OpenStore(path);
    ASSERT_TRUE(opened.status.Ok()) << opened.status.detail;
    EXPECT_EQ(opened.store->SchemaVersion(), NewestSchemaVersion());
    const auto loaded = opened.store->LoadFlowHistory("600000", 10);
    ASSERT_TRUE(loaded.status.Ok());
    if (version >= 1) {
      live::FlowDay kept;
      kept.date = "2026-12-09";
      kept.mainNet = 12.5;
      kept.close = 8.4;
      ASSERT_FALSE(loaded.value.history.days.empty());
      // kept has only the columns of the sample insert, so anything added by later steps must load
      // as absent.
      EXPECT_EQ(loaded.value.history.days.front(), kept);
      EXPECT_EQ(loaded.value.history.name, "\xC6\xD6\xB7\xA2");
      EXPECT_EQ(loaded.value.newestClosedDay, "2026-12-09");
      EXPECT_FALSE(loaded.value.fetchedAt.has_value());  // kept before fetch times were
    } else {
      EXPECT_TRUE(loaded.value.history.days.empty());
    }
    // The migrated file must then take writes to every table of the newest schema.
    ExpectEveryTableWorks(*opened.store);
  }
}

// An earlier program marked a day closed from 15:00 on, before the final figures were out.
TEST_F(Migration, ADayClosedTooEarlyHealsAtTheNextFetch) {
  // Days with only a date and mainNet, matching the raw rows below, which set no close.
  const auto sparse = [](const char* date, double mainNet) {
    live::FlowDay day;
    day.date = date;
    day.mainNet = mainNet;
    return day;
  };
  const std::string path = File("market.sqlite");
  // Version 2 already has fetched_at on flow_days, since the insert below names that column.
  MakeFileAtVersion(path, 2);
  {
    // The raw connection closes at the end of the block, before OpenStore opens the file.
    RawConnection raw(path);
    // Thursday is closed at its own 16:00; Friday is marked closed at 15:00:30, before 16:00,
    // which is the case under test.
    ASSERT_EQ(
        raw.Execute("INSERT INTO flow_days (code, date, closed, main_net, fetched_at) "
                    "VALUES ('600001', '2026-12-10', 1, 5, " +
                    std::to_string(ChinaSeconds(2026, 12, 10, 16, 0)) +
                    "), ('600001', '2026-12-11', 1, 10, " + std::to_string(Friday(15) + 30) + ")"),
        SQLITE_OK);
  }
  OpenResult opened = OpenStore(path);
  ASSERT_TRUE(opened.status.Ok()) << opened.status.detail;
  MarketStore& store = *opened.store;

  // At 15:40 the window must ask again: Friday's row is not final.
  auto loaded = store.LoadFlowHistory("600001", 5);
  // On load Friday's early row does not count as closed, so the newest closed day stays Thursday.
  EXPECT_EQ(loaded.value.newestClosedDay, "2026-12-10");
  // Called with Thursday and the moments 15:00:30 and 15:40, it must answer that the history needs
  // fetching again.
  EXPECT_TRUE(HistoryNeedsFetch(loaded.value.newestClosedDay, ChinaTimeAt(Friday(15) + 30),
                                ChinaTimeAt(Friday(15, 40))));

  // Every reply sends 99 for Thursday, which is closed and must stay 5; Friday's stored figure
  // follows the table.
  const struct {
    const char* name;
    long long fetchedAt;
    double sent;    // the reply's figure for Friday
    double stored;  // Friday's figure in the store afterwards
    // Becomes Friday only once a fetch from 16:00 on has been saved.
    std::optional<Text> newestClosed;
  } fetches[] = {
      {"15:40 replaces the early row and stays provisional", Friday(15, 40), 20, 20, "2026-12-10"},
      {"16:05 brings the final figures", Friday(16, 5), 30, 30, "2026-12-11"},
      {"from then on Friday never changes", Friday(18), 40, 30, "2026-12-11"},
  };
  // The fetches run in order on one store, so each row starts from what the row before left.
  for (const auto& fetch : fetches) {
    SCOPED_TRACE(fetch.name);
    const live::FlowHistory reply{"", {sparse("2026-12-10", 99), sparse("2026-12-11", fetch.sent)}};
    ASSERT_TRUE(store.SaveFlowHistory("600001", reply, fetch.fetchedAt).Ok());
    loaded = store.LoadFlowHistory("600001", 5);
    EXPECT_EQ(
        loaded.value.history.days,
        (std::vector<live::FlowDay>{sparse("2026-12-10", 5), sparse("2026-12-11", fetch.stored)}));
    EXPECT_EQ(loaded.value.newestClosedDay, fetch.newestClosed);
  }
}

// Junk an earlier program kept from one bad reply goes; every true day stays.
TEST_F(Migration, RowsWithImpossibleDatesAreRemoved) {
  const std::string path = File("market.sqlite");
  // Version 2 already has every table and column the inserts below name.
  MakeFileAtVersion(path, 2);
  const std::string fetched = std::to_string(Friday(16));
  // The stamp the sector test labels 2099, written as a board's time below.
  const std::string late = std::to_string(4100000000LL);
  {
    RawConnection raw(path);
    // Each bad date goes into all four tables in one multi-statement Execute, each row stamped at
    // 16:00.
    for (const char* date : {"9999-99-99", "2026-02-30", "1989-12-29", "2026-12-12"}) {
      const std::string d = date;
      ASSERT_EQ(raw.Execute("INSERT INTO flow_days (code, date, closed, main_net, fetched_at) "
                            "VALUES ('600000', '" +
                            d + "', 1, 1, " + fetched +
                            ");"
                            "INSERT INTO holder_counts VALUES ('600000', '" +
                            d + "', 1, 1, 1, 1, " + fetched +
                            ");"
                            "INSERT INTO holder_classes VALUES ('600000', '" +
                            d + "', x'3031', 1, 1, 1, " + fetched +
                            ");"
                            "INSERT INTO sector_rankings (day, rank, board_code, name, "
                            "leader_name, leader_code, fetched_at) VALUES ('" +
                            d + "', 1, x'', x'', x'', x'', " + fetched + ")"),
                SQLITE_OK);
    }
    // Then one good row for flow_days, holder_counts and sector_rankings, the ranking row carrying
    // the 2099 time; holder_classes gets none.
    ASSERT_EQ(raw.Execute("INSERT INTO flow_days (code, date, closed, main_net, fetched_at) "
                          "VALUES ('600000', '2026-12-11', 1, 2, " +
                          fetched +
                          ");"
                          "INSERT INTO holder_counts VALUES ('600000', '2026-09-30', 1, 1, 1, 1, " +
                          fetched +
                          ");"
                          "INSERT INTO sector_rankings (day, rank, board_code, name, leader_name, "
                          "leader_code, time, fetched_at) VALUES ('2026-12-11', 1, x'', x'62', "
                          "x'', x'', " +
                          late + ", " + fetched + ")"),
              SQLITE_OK);
  }
  OpenResult opened = OpenStore(path);
  ASSERT_TRUE(opened.status.Ok()) << opened.status.detail;
  MarketStore& store = *opened.store;
  // Opening has run the migration, so the loads below see what it left.
  const auto history = store.LoadFlowHistory("600000", 10);
  ASSERT_EQ(history.value.history.days.size(), 2u);  // the 2026-12-09 day of every file, and Friday
  EXPECT_EQ(history.value.history.days.back().date, "2026-12-11");
  const auto counts = store.LoadHolderCounts("600000", 10);
  ASSERT_EQ(counts.value.reports.size(), 1u);
  EXPECT_EQ(counts.value.reports.front().endDate, "2026-09-30");
  // holder_classes held only bad-date rows, so nothing remains.
  EXPECT_TRUE(store.LoadHolderClasses("600000").value.rows.empty());
  const auto ranking = store.LoadSectorRanking();
  // The ranking with an impossible day is gone, so the newest day is the good one.
  EXPECT_EQ(ranking.value.day, "2026-12-11");
  ASSERT_EQ(ranking.value.rows.size(), 1u);
  // The ranking row survives but its 2099 time is cleared.
  EXPECT_FALSE(ranking.value.rows.front().time.has_value());
}

TEST_F(Migration, FromNoFileAndFromAnEmptyFile) {
  // A zero-byte file, which SQLite treats as a new database.
  WriteFileBytes(File("empty.sqlite"), "");
  // The nested path expects OpenStore to succeed even though sub/dir does not exist yet.
  for (const char* name : {"absent.sqlite", "empty.sqlite", "sub/dir/absent.sqlite"}) {
    SCOPED_TRACE(name);
    OpenResult opened = OpenStore(File(name));
    ASSERT_TRUE(opened.status.Ok()) << opened.status.detail;
    EXPECT_EQ(opened.store->SchemaVersion(), NewestSchemaVersion());
    // WAL mode is recorded in the file, so a second, separate connection sees it.
    RawConnection check(File(name));
    EXPECT_EQ(check.Integer("SELECT count(*) FROM pragma_journal_mode WHERE journal_mode='wal'"),
              1);
    // Each store must also take and return writes in every table.
    ExpectEveryTableWorks(*opened.store);
  }
}

// A file the program cannot or must not use is left byte for byte as it was.
TEST_F(Migration, RefusesFilesItDoesNotOwn) {
  const struct {
    const char* name;
    std::string setup;
    // The StoreCondition OpenStore must report.
    StoreCondition condition;
  } cases[] = {
      {"a newer schema",
       "CREATE TABLE future (x); PRAGMA user_version = " +
           std::to_string(NewestSchemaVersion() + 1),
       StoreCondition::kNewerSchema},
      {"another program's database",
       "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('x')", StoreCondition::kForeign},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string path = File(std::string(row.name) + ".sqlite");
    {
      RawConnection db(path);
      ASSERT_EQ(db.Execute(row.setup), SQLITE_OK);
    }
    // The file's bytes are kept so any write by the refused open shows up.
    const std::string before = ReadFileBytes(path);
    OpenResult opened = OpenStore(path);
    // No store is handed out, and the status carries a non-empty message for the user.
    EXPECT_EQ(opened.store, nullptr);
    EXPECT_EQ(opened.status.condition, row.condition);
    EXPECT_FALSE(StatusMessage(opened.status).empty());
    EXPECT_EQ(ReadFileBytes(path), before);
    // No -wal file appears, so the refused open did not switch the journal either.
    EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
  }
}

// Signals once the connection it is installed on finds the lock taken, then waits on.
class LockWait {
 public:
  // Installs Busy as the connection's busy handler; SQLite calls it each time a lock it wants is
  // taken.
  explicit LockWait(sqlite3* db) { sqlite3_busy_handler(db, &LockWait::Busy, this); }
  // Blocks until Busy has run at least once; the predicate covers a notify sent before the wait
  // starts and spurious wakeups.
  void Await() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return waiting_; });
  }

 private:
  // The flag is set under the mutex before the notify, so Await cannot miss it. Returning 1 makes
  // SQLite retry the lock, and the 1 ms sleep keeps the retries from spinning.
  static int Busy(void* self, int) {
    auto* wait = static_cast<LockWait*>(self);
    {
      std::lock_guard lock(wait->mutex_);
      wait->waiting_ = true;
    }
    wait->changed_.notify_all();
    sqlite3_sleep(1);
    return 1;
  }
  std::mutex mutex_;
  std::condition_variable changed_;
  bool waiting_ = false;
};

// Two windows started together after an upgrade: the second waits for the lock while the first
// migrates, and then finds the file at the newest version; running the steps again from the
// version it saw before would fail ("table already exists").
TEST_F(Migration, TheVersionIsReadAgainUnderTheLock) {
  // Covers the first versions, a middle one and the one just before the newest.
  for (const int version : {0, 1, 3, NewestSchemaVersion() - 1}) {
    SCOPED_TRACE("version " + std::to_string(version));
    const std::string path = File("stale" + std::to_string(version) + ".sqlite");
    MakeFileAtVersion(path, version, true);
    RawConnection first(path);
    RawConnection second(path);
    // first takes the write lock and runs every remaining step inside its open transaction, so
    // nothing changes for second until COMMIT.
    ASSERT_EQ(first.Execute("BEGIN IMMEDIATE"), SQLITE_OK);
    for (int step = version; step < NewestSchemaVersion(); ++step) {
      ASSERT_EQ(first.Execute(SchemaSteps()[static_cast<std::size_t>(step)]), SQLITE_OK);
    }
    ASSERT_EQ(first.Execute("PRAGMA user_version = " + std::to_string(NewestSchemaVersion())),
              SQLITE_OK);
    // Installed before the thread starts, so the first busy retry is seen.
    LockWait wait(second.Handle());
    MigrationResult again;
    // MigrateToNewest blocks on the lock, so it runs in its own thread while the test thread
    // commits.
    std::thread window([&] { again = MigrateToNewest(second.Handle()); });
    // Committing only once second is known to be waiting makes the test exercise the wait; an
    // earlier commit would show second the new version at its first look.
    wait.Await();
    ASSERT_EQ(first.Execute("COMMIT"), SQLITE_OK);
    window.join();
    ASSERT_EQ(again.result, SQLITE_OK) << sqlite3_errmsg(second.Handle());
    EXPECT_EQ(again.state, SchemaState::kCurrent);
    EXPECT_EQ(again.version, NewestSchemaVersion());
    // The sample day, written only from version 1 on, is still a single row: the steps were
    // neither repeated nor undone.
    EXPECT_EQ(second.Integer("SELECT count(*) FROM flow_days"), version >= 1 ? 1 : 0);
  }
}

// Another program can change the file between the first look and the lock: what is found
// under the lock decides, and such a file is left as it was.
TEST_F(Migration, AFileChangedBeforeTheLockIsJudgedAsFoundUnderIt) {
  const struct {
    const char* name;
    std::string change;
    SchemaState state;
  } cases[] = {
      {"a newer program migrated it",
       "PRAGMA user_version = " + std::to_string(NewestSchemaVersion() + 1), SchemaState::kNewer},
      {"another program made tables", "CREATE TABLE notes (text TEXT)", SchemaState::kForeign},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string path = File(std::string(row.name) + ".sqlite");
    // A file with no tables, in WAL.
    MakeFileAtVersion(path, 0, true);
    RawConnection window(path);
    // This read is the first look: window sees version 0.
    ASSERT_EQ(window.Integer("PRAGMA user_version"), 0);
    {
      // A separate connection makes the change and closes, between the first look and the
      // migration.
      RawConnection other(path);
      ASSERT_EQ(other.Execute(row.change), SQLITE_OK);
    }
    // Counted before migrating, so any object the migration creates would show.
    const long long objects = window.Integer("SELECT count(*) FROM sqlite_schema");
    const MigrationResult found = MigrateToNewest(window.Handle());
    // A newer or foreign file is not an error result; it comes back as a state.
    ASSERT_EQ(found.result, SQLITE_OK);
    EXPECT_EQ(found.state, row.state);
    EXPECT_EQ(window.Integer("SELECT count(*) FROM sqlite_schema"), objects);
  }
}

// A file still in the rollback journal, while another program holds its write lock for a moment
// (as a second window does while it turns the file to WAL or migrates it): the opening waits for
// the lock instead of giving up at once.
TEST_F(Migration, AWriteLockHeldForAMomentIsWaitedFor) {
  const struct {
    const char* name;
    int version;
  } cases[] = {
      {"a new file", 0},
      {"an old file", 2},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string path = File("held" + std::to_string(row.version) + ".sqlite");
    // The version 0 case prepares no file before the other thread opens the path.
    if (row.version > 0) MakeFileAtVersion(path, row.version);
    // The latch makes OpenStore start only once the other thread holds the write lock.
    std::latch locked(1);
    std::thread other([&] {
      RawConnection holder(path);
      EXPECT_EQ(holder.Execute("BEGIN IMMEDIATE"), SQLITE_OK);
      locked.count_down();
      // The lock is held for 200 ms, so OpenStore must wait that long rather than fail at once.
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      EXPECT_EQ(holder.Execute("COMMIT"), SQLITE_OK);
    });
    locked.wait();
    OpenResult opened = OpenStore(path);
    other.join();
    // Joined first, so both threads' checks finish before the result is judged.
    ASSERT_TRUE(opened.status.Ok()) << StatusMessage(opened.status) << opened.status.detail;
    EXPECT_EQ(opened.store->SchemaVersion(), NewestSchemaVersion());
  }
}

// The whole opening, in two threads at once, as two windows at the first start after an
// upgrade: both run with the store, every round.
TEST_F(Migration, TwoWindowsOpeningAnOldFileTogetherBothGetTheStore) {
  const struct {
    const char* name;
    int version;
    bool wal;
  } cases[] = {
      {"a new file", 0, false},
      {"an old file of the first version", 1, true},
      {"an old file of the version before", NewestSchemaVersion() - 1, true},
      {"an old file in the rollback journal", 2, false},
  };
  // Thread timing differs from round to round, so each case runs six times, each on a fresh file.
  constexpr int kRounds = 6;
  for (const auto& row : cases) {
    for (int round = 0; round < kRounds; ++round) {
      SCOPED_TRACE(testing::Message() << row.name << ", round " << round);
      const std::string path =
          File("race" + std::to_string(row.version) + "-" + std::to_string(round) + ".sqlite");
      // The new-file case prepares nothing, so both windows race to create the file.
      if (row.version > 0 || row.wal) MakeFileAtVersion(path, row.version, row.wal);
      OpenResult opened[2];
      // Both threads wait on the latch and are released together, to make their openings overlap.
      std::latch start(2);
      const auto open = [&](int window) {
        start.arrive_and_wait();
        opened[window] = OpenStore(path);
      };
      // Window 1 opens on a second thread while window 0 opens on the test thread.
      std::thread other(open, 1);
      open(0);
      other.join();
      for (OpenResult& window : opened) {
        ASSERT_TRUE(window.status.Ok()) << StatusMessage(window.status) << window.status.detail;
        EXPECT_EQ(window.store->SchemaVersion(), NewestSchemaVersion());
      }
      const Text code = "600519";
      // A write through one store read back through the other shows both handles share one file.
      EXPECT_TRUE(opened[1].store->AddWatched({&code, 1}, 500).Ok());
      EXPECT_EQ(opened[0].store->LoadWatchList().value, std::vector<Text>{"600519"});
    }
  }
}

}  // namespace
}  // namespace zembrin::store
