// SPDX-License-Identifier: GPL-3.0-or-later
// The store's file as the file system sees it, before and beside SQLite: whether it is an SQLite
// database at all, moving a damaged one aside with its WAL companions, and the mark that damage
// found while the window ran leaves for the next start.
#pragma once

#include <string>

namespace zembrin::store {

enum class FileKind {
  kAbsent,     // nothing there yet
  kEmpty,      // zero bytes: SQLite makes a new database in it
  kSqlite,     // begins with SQLite's 16-byte header
  kNotSqlite,  // anything else: the user's own file, never renamed or written
};

FileKind KindOfFile(const std::string& path);

// Whether the file's header says it is kept in WAL. A new, empty or rollback-journal file is not:
// another window may be making it or turning it to WAL right now.
bool IsWalFile(const std::string& path);

// "<file>.corrupt-20261213-213329" (China time), with "-2", "-3" ... when that name is taken.
std::string AsideName(const std::string& path, long long now);

// Renames the damaged file and its WAL companions (stale frames must never reach the new file).
// Nothing is deleted. False with the system's words in `error` when the file could not be moved.
bool MoveAside(const std::string& path, const std::string& aside, std::string& error);

// "<file>.damaged": SQLite said the file is corrupt while it was in use; the next start moves it
// aside. The mark holds SQLite's words, for whoever looks.
std::string DamageMarkOf(const std::string& path);
void MarkDamaged(const std::string& path, const std::string& why);
bool IsMarkedDamaged(const std::string& path);
void ClearDamageMark(const std::string& path);

}  // namespace zembrin::store
