// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/StoreOpen.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "store/FetchPolicy.h"
#include "store/MarketStore.h"
#include "store/Migration.h"
#include "store/Schema.h"
#include "store/Sqlite.h"
#include "store/StoreFile.h"

namespace zembrin::store {
namespace {

struct Attempt {
  sqlite3* db = nullptr;
  StoreStatus status;
};

void Close(sqlite3*& db) {
  sqlite3_close_v2(db);
  db = nullptr;
}

Attempt Failure(sqlite3*& db, int resultCode, const std::string& path) {
  Attempt attempt;
  attempt.status = StatusOf(db, resultCode, path);
  Close(db);
  return attempt;
}

Attempt Refused(sqlite3*& db, StoreCondition condition, const std::string& path,
                std::string detail) {
  Close(db);
  return {nullptr, ConditionAt(condition, path, std::move(detail))};
}

// PRAGMA quick_check reads every page, so damage past the first one is found before anything
// is written on top of it; a year of 50 codes takes a few milliseconds.
int QuickCheck(sqlite3* db, std::string& problem) {
  Statement check(db, "PRAGMA quick_check(1)");
  const int result = check.Step();
  if (result != SQLITE_ROW) return result;
  const std::string verdict = check.Bytes(0);
  if (verdict != "ok") problem = verdict;
  return SQLITE_OK;
}

void KeepBelow(sqlite3* db, long long maxBytes) {
  long long pageSize = 4096;
  ReadInteger(db, "PRAGMA page_size", pageSize);
  const long long pages = std::max(1LL, maxBytes / std::max(1LL, pageSize));
  const std::string limit = "PRAGMA max_page_count = " + std::to_string(pages);
  Statement(db, limit).Step();
}

// Migrating takes the write lock; otherwise taking it once tells a file that another program
// keeps locked (it could never be written) from one that is free. A file that needs migrating
// waits longer: the lock may be another window's migrating the same file.
MigrationResult Migrated(sqlite3* db, long long versionSeen, const OpenOptions& options) {
  const bool behind = versionSeen < NewestSchemaVersion();
  if (behind) sqlite3_busy_timeout(db, std::max(options.busyTimeoutMs, options.migrationWaitMs));
  MigrationResult migration = MigrateToNewest(db);
  if (behind) sqlite3_busy_timeout(db, options.busyTimeoutMs);
  return migration;
}

// Turning a rollback-journal file to WAL reads its first page and then writes it. SQLite does not
// wait for a lock it upgrades to (two windows doing that at once would deadlock), so a window
// that meets another one turning or migrating the same file is told "busy" at once: ask again,
// with growing pauses, until the wait is spent.
int TurnToWal(sqlite3* db, int waitMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  for (int pauseMs = 1;; pauseMs = std::min(pauseMs * 2, 50)) {
    Statement journal(db, "PRAGMA journal_mode = WAL");
    const int result = journal.Step();
    if (result == SQLITE_ROW) return SQLITE_OK;
    if ((result & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() >= deadline) {
      return result;
    }
    sqlite3_sleep(pauseMs);
  }
}

int ReadVersionAndObjects(sqlite3* db, long long& version, long long& objects) {
  int result = Execute(db, "BEGIN");
  if (result == SQLITE_OK) result = ReadInteger(db, "PRAGMA user_version", version);
  if (result == SQLITE_OK) result = ReadInteger(db, "SELECT count(*) FROM sqlite_schema", objects);
  if (!sqlite3_get_autocommit(db)) Execute(db, result == SQLITE_OK ? "COMMIT" : "ROLLBACK");
  return result;
}

Attempt TryOpen(const std::string& path, const OpenOptions& options) {
  // SQLite must not even open the user's own file: it could take a leftover WAL beside it for
  // its own and delete it on closing.
  if (KindOfFile(path) == FileKind::kNotSqlite) {
    return {nullptr, ConditionAt(StoreCondition::kNotSqlite, path, "not an SQLite database")};
  }
  sqlite3* db = nullptr;
  int result =
      sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (result != SQLITE_OK) return Failure(db, result, path);
  sqlite3_extended_result_codes(db, 1);
  // Under WAL a reader never waits for a writer. A file not yet in WAL may be another window's,
  // which holds it locked while it makes the file or turns it to WAL: the first look waits for
  // that as long as for a migration.
  sqlite3_busy_timeout(db, IsWalFile(path)
                               ? options.busyTimeoutMs
                               : std::max(options.busyTimeoutMs, options.migrationWaitMs));

  // The version first, before anything can write: a newer program's file stays as it was.
  // Both from one snapshot: another window may be creating the file's tables right now, and a
  // version read before its commit beside tables counted after it would look like a foreign file.
  long long version = 0;
  long long objects = 0;
  if ((result = ReadVersionAndObjects(db, version, objects)) != SQLITE_OK) {
    return Failure(db, result, path);
  }
  if (version > NewestSchemaVersion()) {
    return Refused(db, StoreCondition::kNewerSchema, path,
                   "schema version " + std::to_string(version));
  }
  if (version == 0 && objects > 0) {
    return Refused(db, StoreCondition::kForeign, path, "tables without a store version");
  }
  if (objects > 0 && options.quickCheck) {
    std::string problem;
    if ((result = QuickCheck(db, problem)) != SQLITE_OK) return Failure(db, result, path);
    if (!problem.empty()) return Refused(db, StoreCondition::kCorrupt, path, problem);
  }

  // Turning a file to WAL takes its lock too, which another window migrating it may hold.
  const int lockWaitMs = version < NewestSchemaVersion()
                             ? std::max(options.busyTimeoutMs, options.migrationWaitMs)
                             : options.busyTimeoutMs;
  sqlite3_busy_timeout(db, lockWaitMs);
  if ((result = TurnToWal(db, lockWaitMs)) != SQLITE_OK) return Failure(db, result, path);
  if ((result = Execute(db, "PRAGMA synchronous = NORMAL")) != SQLITE_OK) {
    return Failure(db, result, path);
  }
  if (options.maxBytes) KeepBelow(db, *options.maxBytes);

  const MigrationResult migration = Migrated(db, version, options);
  if (migration.result != SQLITE_OK) return Failure(db, migration.result, path);
  switch (migration.state) {
    case SchemaState::kNewer:
      return Refused(db, StoreCondition::kNewerSchema, path,
                     "schema version " + std::to_string(migration.version));
    case SchemaState::kForeign:
      return Refused(db, StoreCondition::kForeign, path, "tables without a store version");
    case SchemaState::kCurrent:
      break;
  }
  return {db, OkAt(path)};
}

}  // namespace

OpenResult OpenStore(const StoreLocation& location, const OpenOptions& options) {
  if (!location.enabled) {
    OpenResult result;
    result.status.condition = StoreCondition::kOff;
    result.status.detail = location.reason;
    return result;
  }
  return OpenStore(location.path, options);
}

OpenResult OpenStore(const std::string& path, const OpenOptions& options) {
  OpenResult result;
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, error);
  if (error) {
    result.status = ConditionAt(StoreCondition::kReadOnly, path, error.message());
    return result;
  }

  // Damage seen while an earlier run used the file counts as damage found now.
  const bool marked = IsMarkedDamaged(path) && KindOfFile(path) == FileKind::kSqlite;
  Attempt attempt = marked ? Attempt{nullptr, ConditionAt(StoreCondition::kCorrupt, path,
                                                          "damage found while in use")}
                           : TryOpen(path, options);
  std::string movedTo;
  if (attempt.status.condition == StoreCondition::kCorrupt) {
    movedTo = AsideName(path, options.now.value_or(UnixNow()));
    std::string why;
    if (!MoveAside(path, movedTo, why)) {
      result.status =
          ConditionAt(StoreCondition::kFailed, path, "cannot move the damaged file: " + why);
      return result;
    }
    ClearDamageMark(path);
    attempt = TryOpen(path, options);
  }
  if (!attempt.db) {
    result.status = attempt.status;
    return result;
  }
  std::unique_ptr<MarketStore> store(new MarketStore(attempt.db, path));
  if (!store->Prepare()) {
    result.status = StatusOf(attempt.db, sqlite3_errcode(attempt.db), path);
    return result;
  }
  result.store = std::move(store);
  result.status = OkAt(path);
  if (!movedTo.empty()) {
    result.status.condition = StoreCondition::kReplaced;
    result.status.movedTo = movedTo;
  }
  return result;
}

}  // namespace zembrin::store
