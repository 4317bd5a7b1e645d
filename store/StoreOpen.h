// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the market store's file: made when absent, checked, moved aside when damaged, and
// brought up to the newest schema (store/Migration.h) before the window uses it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "store/StorePath.h"
#include "store/StoreStatus.h"

namespace zembrin::store {

class MarketStore;

struct OpenOptions {
  int busyTimeoutMs = 60;  // how long a lock held by another program is waited for
  // How long a file that needs migrating waits for the lock: another window of the same file,
  // started at the same moment after an upgrade, may be migrating it.
  int migrationWaitMs = 5000;
  std::optional<long long> now;  // unix seconds for a damaged file's new name; clock when empty
  std::optional<long long> maxBytes;  // the file never grows past this (a full disk below it)
  // PRAGMA quick_check reads every page; a second connection to a file just checked skips it.
  bool quickCheck = true;
};

struct OpenResult {
  std::unique_ptr<MarketStore> store;  // null when the window must run without the store
  StoreStatus status;                  // Ok, or what to tell the user once (Replaced keeps a store)
};

// Opens (making the folder and the file when absent) and brings the schema up to date. A damaged
// SQLite file (found by SQLite, by PRAGMA quick_check, or marked by an earlier run) is renamed
// to "<file>.corrupt-YYYYMMDD-HHMMSS" (China time) and a new one made; a file that is not an
// SQLite database, a newer program's file or another program's database is left untouched and
// unused.
OpenResult OpenStore(const std::string& path, const OpenOptions& options = {});
OpenResult OpenStore(const StoreLocation& location, const OpenOptions& options = {});

}  // namespace zembrin::store
