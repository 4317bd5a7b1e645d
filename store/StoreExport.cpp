// SPDX-License-Identifier: GPL-3.0-or-later
// The same bytes as the grid export (UTF-8 with a byte-order mark, CR LF, RFC 4180 quoting),
// times as China time texts, and texts that a spreadsheet would run as a formula made inert.
#include "store/StoreExport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "market/ChinaTime.h"
#include "store/Schema.h"
#include "store/Sqlite.h"
#include "store/StoreFile.h"
#include "store/UserFile.h"
#include "text/Csv.h"
#include "text/Gbk.h"

namespace zembrin::store {
namespace {

// `file` doubles as the table's name once ".csv" is cut off (see `HasTable`). `select` orders by
// the table's primary key, so exports of the same store give the same bytes.
struct Table {
  const char* file;
  const char* select;
};

constexpr Table kTables[] = {
    {"stocks.csv", "SELECT * FROM stocks ORDER BY code"},
    {"flow_days.csv", "SELECT * FROM flow_days ORDER BY code, date"},
    {"holder_counts.csv", "SELECT * FROM holder_counts ORDER BY code, end_date"},
    {"holder_classes.csv", "SELECT * FROM holder_classes ORDER BY code, report_date, class_code"},
    {"sector_rankings.csv", "SELECT * FROM sector_rankings ORDER BY day, rank"},
};

// Integers in these columns are Unix seconds and become China time texts. Other integers such as
// `closed` or `rank` stay plain numbers.
bool IsTimeColumn(const std::string& name) {
  return name == "fetched_at" || name == "history_fetched_at" || name == "time";
}

std::string Shortest(double value) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : std::string();
}

std::string Cell(const Statement& row, int column) {
  // The choice follows the type of the stored value, not the column's declaration. Text and blob
  // bytes both go through GBK conversion; plain ASCII codes come out unchanged.
  switch (row.ColumnType(column)) {
    case SQLITE_NULL:
      return {};
    case SQLITE_INTEGER: {
      const long long value = row.Integer(column).value_or(0);
      if (IsTimeColumn(row.ColumnName(column))) return DateTimeText(ChinaTimeAt(value));
      return std::to_string(value);
    }
    case SQLITE_FLOAT:
      return Shortest(row.Figure(column).value_or(0));
    default:
      return GbkToUtf8(row.Bytes(column));
  }
}

// The whole file's bytes, or the SQLite result that stopped it.
int TableCsv(sqlite3* db, const char* select, std::string& csv) {
  // The header row comes from the prepared statement's own column names, so columns added by
  // `ALTER TABLE` in later steps appear as the store holds them.
  Statement statement(db, select);
  if (!statement.Prepared()) return statement.PrepareCode();
  csv = kUtf8ByteOrderMark;
  std::vector<std::string> cells;
  for (int column = 0; column < statement.ColumnCount(); ++column) {
    cells.push_back(statement.ColumnName(column));
  }
  csv += CsvRecord(cells);
  int result;
  while ((result = statement.Step()) == SQLITE_ROW) {
    cells.clear();
    for (int column = 0; column < statement.ColumnCount(); ++column) {
      cells.push_back(Cell(statement, column));
    }
    csv += CsvRecord(cells);
  }
  // On an error `csv` holds a partial file; the caller then writes nothing.
  return result == SQLITE_DONE ? SQLITE_OK : result;
}

// Opening ------------------------------------------------------------------------------------

struct ReadOnly {
  sqlite3* db = nullptr;
  // Also closes the handle a failed open leaves behind. Closing null does nothing.
  ~ReadOnly() { sqlite3_close_v2(db); }
};

std::string SqliteWords(sqlite3* db, int result) {
  return db ? sqlite3_errmsg(db) : sqlite3_errstr(result);
}

// "file:" and the path with every byte a URI could read otherwise escaped.
std::string FileUri(const std::string& path) {
  // With URI names a `?`, `#` or `%` in a path would be read as query, fragment or escape, e.g.
  // "/a b?.db" becomes "file:/a%20b%3F.db".
  std::string uri = "file:";
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || std::string_view("/-._~").find(c) != std::string_view::npos) {
      uri += c;
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
      uri += escaped;
    }
  }
  return uri;
}

// Empty when the store can be read, else why not.
std::string OpenForReading(const std::string& path, ReadOnly& store) {
  // Only a file with SQLite's header reaches SQLite, so an empty or foreign file is reported and
  // never opened.
  switch (KindOfFile(path)) {
    case FileKind::kAbsent:
      return "no market store at " + path;
    case FileKind::kEmpty:
      return path + " holds no market store yet";
    case FileKind::kNotSqlite:
      return path + " is not an SQLite database; it was left as it is";
    case FileKind::kSqlite:
      break;
  }
  // Read-only: no migration, no change of journal mode, no byte of the file written. A WAL store
  // that no program holds open has no -wal file; SQLite would make one and a -shm beside it even
  // to read, so such a file is read as immutable, without locks.
  std::error_code error;
  // If the check itself fails, `exists` returns false and the file is opened immutable.
  const bool inUse = std::filesystem::exists(path + "-wal", error);
  const std::string name = inUse ? path : FileUri(path) + "?immutable=1";
  int result =
      sqlite3_open_v2(name.c_str(), &store.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  if (result != SQLITE_OK) return "cannot open " + path + ": " + SqliteWords(store.db, result);
  sqlite3_busy_timeout(store.db, 2000);  // a window writing beside us holds its lock briefly
  long long version = 0;
  long long objects = 0;
  // A `user_version` of 0 with schema objects is some other SQLite database; with none it is a
  // file no window has set up yet.
  result = ReadInteger(store.db, "PRAGMA user_version", version);
  if (result == SQLITE_OK) {
    result = ReadInteger(store.db, "SELECT count(*) FROM sqlite_schema", objects);
  }
  if (result != SQLITE_OK) {
    const std::string words = SqliteWords(store.db, result);
    return ConditionOf(result) == StoreCondition::kCorrupt
               ? path + " is damaged (" + words + "); nothing was exported"
               : "cannot read " + path + ": " + words;
  }
  // `NewestSchemaVersion()` is the number of schema steps, so a store whose version is past that
  // count is refused rather than read.
  if (version > NewestSchemaVersion()) return path + " was written by a newer program";
  if (version == 0) {
    return objects > 0 ? path + " is not a market store" : path + " holds no market store yet";
  }
  return {};
}

bool HasTable(sqlite3* db, const char* file) {
  // Cuts the four bytes of ".csv": "flow_days.csv" gives "flow_days".
  const std::string name = std::string(file).substr(0, std::string(file).size() - 4);
  Statement statement(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1");
  statement.BindText(1, name);
  // If the query fails to prepare, `Step()` returns that code, so the table counts as absent and
  // is skipped.
  return statement.Step() == SQLITE_ROW;
}

// Writing --------------------------------------------------------------------------------------

// Empty when `target` may be written, else why not. lstat, so that a link is seen as a link.
std::string Refusal(const std::string& target, bool overwrite) {
  struct stat info {};
  // Any `lstat` failure other than a missing file refuses the target.
  if (::lstat(target.c_str(), &info) != 0) {
    return errno == ENOENT ? std::string() : target + ": " + std::strerror(errno);
  }
  if (S_ISLNK(info.st_mode)) return target + " is a symbolic link; nothing was written";
  // Folders and other non-regular files are refused even with `overwrite`; only a regular file
  // gets the "--overwrite" hint.
  if (!overwrite || !S_ISREG(info.st_mode)) {
    return target + " exists; nothing was written" +
           (S_ISREG(info.st_mode) ? " (--overwrite replaces it)" : "");
  }
  return {};
}

std::string WriteWhole(const std::string& target, const std::string& bytes, bool overwrite) {
  const UserFileWrite written = WriteUserFile(target, bytes, overwrite);
  const std::string words = std::strerror(written.error);
  switch (written.failed) {
    case UserFileWrite::Step::kNone:
      return {};
    case UserFileWrite::Step::kTemporary:
      return "cannot write in " + std::filesystem::path(target).parent_path().string() + ": " +
             words;
    case UserFileWrite::Step::kWrite:
      return "cannot write " + target + ": " + words;
    case UserFileWrite::Step::kName:
      // `EEXIST` here means the name was taken after `Refusal` passed it.
      return written.error == EEXIST ? target + " exists; nothing more was written"
                                     : "cannot write " + target + ": " + words;
  }
  return {};
}

}  // namespace

ExportResult ExportStoreCsv(const std::string& storePath, const std::string& folder,
                            const ExportOptions& options) {
  // Order matters: every table is read into memory first, then every target is checked, and only
  // then are files written. A refused target therefore leaves nothing written, while a write
  // failure leaves the earlier files in `written` with `ok` false.
  ExportResult outcome;
  ReadOnly store;
  if (outcome.problem = OpenForReading(storePath, store); !outcome.problem.empty()) return outcome;

  std::vector<const Table*> tables;
  std::vector<std::string> contents;
  // One transaction gives all the selects a single snapshot, so the files agree even if a window
  // writes between them. A failed `BEGIN` stops the loop before any select.
  int result = Execute(store.db, "BEGIN");
  for (const Table& table : kTables) {
    if (result != SQLITE_OK) break;
    if (!HasTable(store.db, table.file)) continue;
    tables.push_back(&table);
    contents.emplace_back();
    result = TableCsv(store.db, table.select, contents.back());
  }
  if (result == SQLITE_OK) result = Execute(store.db, "COMMIT");
  if (result != SQLITE_OK) {
    const std::string words = SqliteWords(store.db, result);
    outcome.problem = ConditionOf(result) == StoreCondition::kCorrupt
                          ? storePath + " is damaged (" + words + "); nothing was exported"
                          : "cannot read " + storePath + ": " + words;
    return outcome;
  }

  std::error_code error;
  // An existing folder is no error; a plain file at that path is.
  std::filesystem::create_directories(folder, error);
  if (error) {
    outcome.problem = "cannot make " + folder + ": " + error.message();
    return outcome;
  }
  std::vector<std::string> targets;
  for (const Table* table : tables) {
    targets.push_back((std::filesystem::path(folder) / table->file).string());
    if (outcome.problem = Refusal(targets.back(), options.overwrite); !outcome.problem.empty()) {
      return outcome;
    }
  }
  // `contents[i]` belongs to `targets[i]`: both were filled in the same order as `tables`.
  for (std::size_t i = 0; i < targets.size(); ++i) {
    outcome.problem = WriteWhole(targets[i], contents[i], options.overwrite);
    if (!outcome.problem.empty()) return outcome;
    outcome.written.push_back(targets[i]);
  }
  outcome.ok = true;
  return outcome;
}

}  // namespace zembrin::store
