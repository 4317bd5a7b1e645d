// SPDX-License-Identifier: GPL-3.0-or-later
// What the store says after opening, reading or writing: a condition the window shows once, in
// its own words (StatusMessage), and the details behind it.
#pragma once

#include <string>

#include "text/Text.h"

namespace zembrin::store {

enum class StoreCondition {
  kOk,
  kOff,          // ZEMBRIN_STORE=off, or no home directory to keep it in
  kLocked,       // another program holds the file longer than the store waits
  kReplaced,     // the SQLite file was damaged: moved aside to movedTo, a new one made
  kNewerSchema,  // written by a newer program; left untouched and unused
  kForeign,      // the path holds an SQLite database that is not a store; left untouched
  kNotSqlite,    // the path holds a file that is not an SQLite database; left untouched
  kDiskFull,     // a write did not fit; what was stored before is kept
  kCorrupt,      // damage found after opening; the store stops writing
  kReadOnly,     // the file or its folder cannot be written
  kQueueFull,    // writes came faster than the disk took them; the newest were dropped
  kFailed,       // any other error; detail holds SQLite's or the system's words
};

struct StoreStatus {
  StoreCondition condition = StoreCondition::kOk;
  std::string path;     // the store's file, as the system names it
  std::string movedTo;  // Replaced: where the damaged file now is
  std::string detail;   // SQLite's or the system's own words, for a tooltip or a log

  bool Ok() const { return condition == StoreCondition::kOk; }
};

// The status label's text (GBK) for a condition; empty for Ok.
Text StatusMessage(const StoreStatus& status);

}  // namespace zembrin::store
