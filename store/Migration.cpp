// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/Migration.h"

#include <string>

#include "store/Schema.h"

namespace zembrin::store {
namespace {

// Runs each schema step from index `from` on, stopping at the first one that fails, and then sets
// user_version to the number of steps. For example, from 2 with five steps it runs steps 2, 3 and
// 4 and writes version 5, so a file's version is always the count of steps applied to it.
int RunSteps(sqlite3* db, long long from) {
  const auto steps = SchemaSteps();
  for (auto step = static_cast<std::size_t>(from); step < steps.size(); ++step) {
    if (const int result = Execute(db, steps[step]); result != SQLITE_OK) return result;
  }
  // PRAGMA takes no parameters; the number is the program's own constant.
  const std::string setVersion = "PRAGMA user_version = " + std::to_string(steps.size());
  return Execute(db, setVersion.c_str());
}

SchemaState StateOf(long long version, long long objects) {
  if (version > NewestSchemaVersion()) return SchemaState::kNewer;
  // A version of 0 alongside existing schema objects means tables that no step of ours made. An
  // empty file at version 0 counts as current and gets every step.
  if (version == 0 && objects > 0) return SchemaState::kForeign;
  return SchemaState::kCurrent;
}

}  // namespace

MigrationResult MigrateToNewest(sqlite3* db) {
  MigrationResult migration;
  int& result = migration.result;
  if ((result = Execute(db, "BEGIN IMMEDIATE")) != SQLITE_OK) return migration;
  long long objects = 0;
  result = ReadInteger(db, "PRAGMA user_version", migration.version);
  if (result == SQLITE_OK) result = ReadInteger(db, "SELECT count(*) FROM sqlite_schema", objects);
  if (result == SQLITE_OK) migration.state = StateOf(migration.version, objects);
  // Only a current file below the newest version is migrated. Newer or foreign files, and failed
  // reads, are left untouched.
  const bool migrating = result == SQLITE_OK && migration.state == SchemaState::kCurrent &&
                         migration.version < NewestSchemaVersion();
  if (migrating) result = RunSteps(db, migration.version);
  if (migrating && result == SQLITE_OK) result = Execute(db, "COMMIT");
  // A transaction still open here is rolled back, whether a read, step or commit failed or nothing
  // needed migrating. This leaves nothing partial and releases the write lock.
  if (!sqlite3_get_autocommit(db)) Execute(db, "ROLLBACK");
  return migration;
}

}  // namespace zembrin::store
