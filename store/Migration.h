// SPDX-License-Identifier: GPL-3.0-or-later
// Bringing an open store file's schema to the newest version. The version that decides is the
// one read under the write lock: another window of the same file, started at the same moment
// after an upgrade, may have migrated it between this one's first look and its lock.
#pragma once

#include "store/Sqlite.h"

namespace zembrin::store {

enum class SchemaState {
  kCurrent,  // at the newest version, by this call or before it
  kNewer,    // a newer program's file: left as it was
  kForeign,  // tables without a store version: another program's database, left as it was
};

struct MigrationResult {
  int result = SQLITE_OK;  // SQLite's result; the rest counts only when SQLITE_OK
  SchemaState state = SchemaState::kCurrent;
  long long version = 0;  // the version found under the lock
};

// Takes the write lock (waiting as the connection's busy timeout says), reads the version and
// runs the steps from there in one transaction. Nothing stays of a migration that failed.
MigrationResult MigrateToNewest(sqlite3* db);

}  // namespace zembrin::store
