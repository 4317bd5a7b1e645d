// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "StoreFixture.h"
#include "store/MarketStore.h"
#include "store/StoreFile.h"
#include "text/Gbk.h"

namespace zembrin::store {
namespace {

using Faults = TempFolder;

// Fetch time used for every save in these tests.
const long long kFetched = ChinaSeconds(2026, 12, 11, 16, 0);

// Seeded with the fixed value 7, so a given size always yields the same bytes and a failure
// repeats the same way.
std::string Garbage(std::size_t size) {
  std::mt19937 random(7);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
  return bytes;
}

// Counts files whose name holds ".corrupt-", the suffix that moved-aside stores carry in the
// replacement test below.
int CountAside(const std::string& folder) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos) ++count;
  }
  return count;
}

// A second connection holds a lock while OpenStore runs. The open must fail as kLocked without
// moving anything aside, then succeed once the lock is released.
TEST_F(Faults, ALockedFileIsWaitedForThenLeftAlone) {
  const struct {
    const char* name;
    bool storeFirst;         // a working store (WAL) rather than an old rollback-journal file
    const char* lockingSql;  // what the second program holds
  } cases[] = {
      {"a second program writing to the store", true, "BEGIN EXCLUSIVE"},
      {"a rollback-journal file held exclusively", false, "BEGIN EXCLUSIVE"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string path = File(std::string(row.name) + ".sqlite");
    if (row.storeFirst) {
      OpenResult first = OpenStore(path);
      ASSERT_TRUE(first.status.Ok());
      ASSERT_TRUE(
          first.store->SaveFlowHistory("600000", {"", {Day("2026-12-10", 1, 1)}}, kFetched).Ok());
    }
    {
      // The file is opened directly, outside the store, to take and hold the lock.
      RawConnection other(path);
      ASSERT_EQ(other.Execute(row.lockingSql), SQLITE_OK);
      OpenResult opened = OpenStore(path);
      EXPECT_EQ(opened.store, nullptr);
      EXPECT_EQ(opened.status.condition, StoreCondition::kLocked);
      EXPECT_FALSE(StatusMessage(opened.status).empty());
      // ROLLBACK releases the lock before the connection goes out of scope.
      other.Execute("ROLLBACK");
    }
    EXPECT_EQ(CountAside(folder_), 0);  // locked is never taken for damaged
    OpenResult later = OpenStore(path);
    ASSERT_TRUE(later.status.Ok()) << later.status.detail;
    // Only the storeFirst case saved a day, so only it finds one after the lock is gone.
    EXPECT_EQ(later.store->LoadFlowHistory("600000", 5).value.history.days.size(),
              row.storeFirst ? 1u : 0u);
  }
}

// BEGIN IMMEDIATE on the other connection takes the write lock. The store's write must come back
// kLocked, while its read still sees the earlier day.
TEST_F(Faults, AWriteWhileAnotherProgramWritesFailsAndKeepsTheStore) {
  OpenResult opened = OpenStore(File("market.sqlite"));
  ASSERT_TRUE(opened.status.Ok());
  MarketStore& store = *opened.store;
  ASSERT_TRUE(store.SaveFlowHistory("600000", {"", {Day("2026-12-09", 1, 1)}}, kFetched).Ok());
  {
    RawConnection other(File("market.sqlite"));
    ASSERT_EQ(other.Execute("BEGIN IMMEDIATE"), SQLITE_OK);
    const StoreStatus refused =
        store.SaveFlowHistory("600000", {"", {Day("2026-12-10", 2, 2)}}, kFetched);
    EXPECT_EQ(refused.condition, StoreCondition::kLocked);
    // Reading goes on under WAL while the other program writes.
    const auto read = store.LoadFlowHistory("600000", 5);
    EXPECT_TRUE(read.status.Ok());
    EXPECT_EQ(read.value.history.days.size(), 1u);
  }
  // The other connection is gone and its open transaction ended with it, so the same save now
  // succeeds and both days are there.
  EXPECT_TRUE(store.SaveFlowHistory("600000", {"", {Day("2026-12-10", 2, 2)}}, kFetched).Ok());
  EXPECT_EQ(store.LoadFlowHistory("600000", 5).value.history.days.size(), 2u);
}

// A store of a few pages with garbage over the page that holds the root of its daily flow: the
// first page, and so the header and the schema, stay whole.
std::string DamagedPastTheFirstPage(const std::string& scratch) {
  {
    OpenResult opened = OpenStore(scratch);
    live::FlowHistory history;
    // 20 codes with 28 days each make flow_days span more than one page.
    for (int day = 1; day <= 28; ++day) {
      char date[16];
      // The month is 1 + day % 11, so day 5 gives "2026-06-05" and day 28 gives "2026-07-28". Days
      // never pass 28, so every date is valid and each day differs.
      std::snprintf(date, sizeof date, "2026-%02d-%02d", 1 + day % 11, day);
      history.days.push_back(Day(date, day, day));
    }
    for (int code = 0; code < 20; ++code) {
      opened.store->SaveFlowHistory(std::to_string(600000 + code), history, kFetched);
    }
  }
  RawConnection db(scratch);
  // TRUNCATE moves the WAL pages into the main file and empties the WAL, so the bytes read below
  // hold all the data.
  db.Execute("PRAGMA wal_checkpoint(TRUNCATE)");
  const long long root = db.Integer("SELECT rootpage FROM sqlite_schema WHERE name = 'flow_days'");
  std::string bytes = ReadFileBytes(scratch);
  // Pages are taken as 4096 bytes; page n starts at (n - 1) * 4096, so root 3 starts at byte 8192.
  const auto at = static_cast<std::size_t>(root - 1) * 4096;
  // The page is overwritten only when the root lies past the first page and the whole page is
  // inside the file; otherwise the bytes come back unchanged.
  if (root > 1 && at + 4096 <= bytes.size()) bytes.replace(at, 4096, Garbage(4096));
  // Only the returned copy is damaged; the caller writes it to another path.
  return bytes;
}

std::string SqliteHeaderThen(const std::string& garbage) {
  // The 16-byte length keeps the NUL after the 15 visible characters, so the string matches the
  // full 16-byte header SQLite expects.
  return std::string("SQLite format 3", 16) + garbage;
}

TEST_F(Faults, ADamagedSqliteFileIsMovedAsideAndANewOneMade) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"an SQLite header followed by garbage", SqliteHeaderThen(Garbage(4080))},
      {"a store damaged past its first page", DamagedPastTheFirstPage(File("scratch.sqlite"))},
  };
  // From this time the moved-aside name gets the suffix ".corrupt-20261213-213329".
  const long long now = ChinaSeconds(2026, 12, 13, 21, 33, 29);
  int index = 0;
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string path = File("m" + std::to_string(++index) + ".sqlite");
    WriteFileBytes(path, row.bytes);
    OpenOptions options;
    options.now = now;
    OpenResult opened = OpenStore(path, options);
    ASSERT_NE(opened.store, nullptr) << opened.status.detail;
    EXPECT_EQ(opened.status.condition, StoreCondition::kReplaced);
    EXPECT_EQ(opened.status.movedTo, path + ".corrupt-20261213-213329");
    // The moved file holds the damaged bytes exactly as they were written.
    EXPECT_EQ(ReadFileBytes(opened.status.movedTo), row.bytes);
    const Text message = StatusMessage(opened.status);
    // The message is Text, so the path is searched for after Utf8ToGbk.
    EXPECT_NE(message.find(Utf8ToGbk(opened.status.movedTo)), Text::npos);
    // A fresh store at the same path must take writes and return them.
    EXPECT_TRUE(
        opened.store->SaveFlowHistory("600000", {"", {Day("2026-12-10", 1, 1)}}, kFetched).Ok());
    EXPECT_EQ(opened.store->LoadFlowHistory("600000", 5).value.history.days.size(), 1u);
  }
}

// ZEMBRIN_STORE=~/notes.txt must never cost the user the notes.
TEST_F(Faults, AFileThatIsNotSqliteIsNeverRenamedOrWritten) {
  // None of these files starts like SQLite, so OpenStore must report kNotSqlite and leave the
  // file's bytes untouched.
  const struct {
    const char* name;
    std::string bytes;
    bool wal;
  } cases[] = {
      {"a short text file", "my notes\n", false},
      {"random bytes", Garbage(8192), false},
      {"random bytes with a file named like a WAL beside them", Garbage(4096), true},
  };
  int index = 0;
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string path = File("notes" + std::to_string(++index) + ".txt");
    WriteFileBytes(path, row.bytes);
    // SQLite treats a file named path + "-wal" as the write-ahead log of path; this one must keep
    // its bytes as well.
    if (row.wal) WriteFileBytes(path + "-wal", "also mine");
    OpenResult opened = OpenStore(path);
    EXPECT_EQ(opened.store, nullptr);
    EXPECT_EQ(opened.status.condition, StoreCondition::kNotSqlite);
    EXPECT_NE(StatusMessage(opened.status).find(Utf8ToGbk(path)), Text::npos);
    EXPECT_EQ(ReadFileBytes(path), row.bytes);
    if (row.wal) {
      EXPECT_EQ(ReadFileBytes(path + "-wal"), "also mine");
    }
  }
  // No case may have moved any file aside.
  EXPECT_EQ(CountAside(folder_), 0);
}

// SQLite finds damage while the window runs; the next start moves the file aside.
TEST_F(Faults, DamageFoundInUseIsMarkedAndHandledAtTheNextStart) {
  const std::string path = File("market.sqlite");
  OpenResult opened = OpenStore(path);
  ASSERT_TRUE(opened.status.Ok());
  MarketStore& store = *opened.store;
  ASSERT_TRUE(store.SaveFlowHistory("600000", {"", {Day("2026-12-10", 1, 1)}}, kFetched).Ok());
  {
    // Another program damages the file under the running window, then writes beside it, so
    // that the window's connection reads the pages again instead of trusting its cache.
    RawConnection other(path);
    // The checkpoint puts the flow_days pages into the main file, so the garbage written below
    // hits the real page.
    ASSERT_EQ(other.Execute("PRAGMA wal_checkpoint(TRUNCATE)"), SQLITE_OK);
    const long long root =
        other.Integer("SELECT rootpage FROM sqlite_schema WHERE name = 'flow_days'");
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    // Overwrites the root page of flow_days at (root - 1) * 4096, assuming 4096-byte pages.
    file.seekp(static_cast<std::streamoff>((root - 1) * 4096));
    file.write(Garbage(4096).data(), 4096);
    file.close();
    ASSERT_EQ(other.Execute("INSERT INTO holder_counts VALUES ('1', '2026-09-30', 1, 1, 1, 1, 1)"),
              SQLITE_OK);
  }
  // Nothing is marked before the store itself meets the damage.
  EXPECT_FALSE(IsMarkedDamaged(path));
  // The read that meets the garbage page returns kCorrupt and leaves a mark on the path. Later
  // writes on the same store also return kCorrupt.
  EXPECT_EQ(store.LoadFlowHistory("600000", 5).status.condition, StoreCondition::kCorrupt);
  EXPECT_TRUE(IsMarkedDamaged(path));
  EXPECT_EQ(store.SaveFlowHistory("600000", {"", {Day("2026-12-11", 1, 1)}}, kFetched).condition,
            StoreCondition::kCorrupt);
  // The store must be closed before the next OpenStore. That open then moves the file aside,
  // clears the mark and starts with an empty store.
  opened.store.reset();

  OpenResult next = OpenStore(path);
  ASSERT_NE(next.store, nullptr) << next.status.detail;
  EXPECT_EQ(next.status.condition, StoreCondition::kReplaced);
  EXPECT_FALSE(IsMarkedDamaged(path));
  EXPECT_TRUE(next.store->LoadFlowHistory("600000", 5).value.history.days.empty());
}

// The mark alone decides, even when the damage is where no check at opening looks.
TEST_F(Faults, AMarkedFileIsMovedAsideEvenWhenItLooksWhole) {
  const std::string path = File("market.sqlite");
  {
    OpenResult opened = OpenStore(path);
    ASSERT_TRUE(opened.status.Ok());
    ASSERT_TRUE(
        opened.store->SaveFlowHistory("600000", {"", {Day("2026-12-10", 1, 1)}}, kFetched).Ok());
  }
  // The file itself is whole; only the mark makes the next open replace it.
  MarkDamaged(path, "database disk image is malformed");
  OpenResult opened = OpenStore(path);
  ASSERT_NE(opened.store, nullptr) << opened.status.detail;
  EXPECT_EQ(opened.status.condition, StoreCondition::kReplaced);
  EXPECT_TRUE(std::filesystem::exists(opened.status.movedTo));
  EXPECT_FALSE(IsMarkedDamaged(path));
  EXPECT_TRUE(opened.store->LoadFlowHistory("600000", 5).value.history.days.empty());

  // A mark beside the user's own file moves nothing either.
  WriteFileBytes(File("notes.txt"), "my notes\n");
  // A mark beside a file that is not SQLite still gives kNotSqlite and leaves the file as it was.
  MarkDamaged(File("notes.txt"), "x");
  EXPECT_EQ(OpenStore(File("notes.txt")).status.condition, StoreCondition::kNotSqlite);
  EXPECT_EQ(ReadFileBytes(File("notes.txt")), "my notes\n");
}

// Both opens use the same now, so the second moved-aside name would repeat the first; it gets "-2"
// appended instead.
TEST_F(Faults, ASecondDamageInTheSameSecondGetsItsOwnName) {
  OpenOptions options;
  options.now = ChinaSeconds(2026, 12, 13, 21, 33, 29);
  const std::string path = File("market.sqlite");
  std::vector<std::string> moved;
  for (const std::string& bytes : {SqliteHeaderThen("first damage"), SqliteHeaderThen("second")}) {
    WriteFileBytes(path, bytes);
    OpenResult opened = OpenStore(path, options);
    ASSERT_EQ(opened.status.condition, StoreCondition::kReplaced);
    moved.push_back(opened.status.movedTo);
    // The new store is closed before its file is overwritten in the next turn.
    opened.store.reset();
  }
  EXPECT_EQ(moved[1], moved[0] + "-2");
  EXPECT_EQ(ReadFileBytes(moved[0]), SqliteHeaderThen("first damage"));
  EXPECT_EQ(ReadFileBytes(moved[1]), SqliteHeaderThen("second"));
}

// SQLite's page cap stands in for a full disk: room for the schema's pages and a little more,
// far less than the days written below.
TEST_F(Faults, AFullDiskFailsTheWriteAndKeepsWhatWasStored) {
  OpenOptions options;
  // A 128 KiB cap on the database size.
  options.maxBytes = 128 * 1024;
  OpenResult opened = OpenStore(File("market.sqlite"), options);
  ASSERT_TRUE(opened.status.Ok()) << opened.status.detail;
  MarketStore& store = *opened.store;
  const live::FlowHistory kept{"\xC6\xD6\xB7\xA2",
                               {Day("2026-12-09", 1, 1), Day("2026-12-10", 2, 2)}};
  ASSERT_TRUE(store.SaveFlowHistory("600000", kept, kFetched).Ok());

  // Real days from 2000 on: the store keeps nothing else.
  live::FlowHistory huge;
  std::chrono::sys_days day = std::chrono::year_month_day{
      std::chrono::year{2000}, std::chrono::January, std::chrono::day{1}};
  // 5000 consecutive days from 2000-01-01, more than 13 years, each with its own date.
  for (int i = 0; i < 5000; ++i, day += std::chrono::days{1}) {
    const std::chrono::year_month_day date{day};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    huge.days.push_back(Day(text, i, i));
  }
  const StoreStatus full = store.SaveFlowHistory("600000", huge, kFetched);
  EXPECT_EQ(full.condition, StoreCondition::kDiskFull);
  EXPECT_FALSE(StatusMessage(full).empty());

  const auto loaded = store.LoadFlowHistory("600000", 10000);
  ASSERT_TRUE(loaded.status.Ok());
  // The failed save must leave nothing behind: the two earlier days and the name are exactly what
  // was stored before.
  EXPECT_EQ(loaded.value.history.days, kept.days);  // nothing of the failed write stayed
  EXPECT_EQ(loaded.value.history.name, kept.name);
  // A small write still fits afterwards.
  EXPECT_TRUE(store.SaveFlowHistory("600001", {"", {Day("2026-12-10", 3, 3)}}, kFetched).Ok());
}

}  // namespace
}  // namespace zembrin::store
