// SPDX-License-Identifier: GPL-3.0-or-later
// A thin owner of SQLite's C handles for this folder only: a connection, a prepared statement
// with bound parameters, and the mapping of SQLite's result codes to what the window can say.
#pragma once

#include <sqlite3.h>

#include <optional>
#include <string>
#include <string_view>

#include "store/StoreStatus.h"

namespace zembrin::store {

class Statement {
 public:
  Statement() = default;
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Prepared() const { return statement_ != nullptr; }
  int PrepareCode() const { return prepareCode_; }

  // Parameters count from 1 as in SQLite. Texts and blobs are copied, so temporaries are safe.
  void BindText(int index, std::string_view text);
  void BindBlob(int index, std::string_view bytes);
  void BindFigure(int index, const std::optional<double>& figure);  // NULL when empty
  void BindInteger(int index, long long value);
  void BindInteger(int index, const std::optional<long long>& value);

  int Step();  // SQLITE_ROW, SQLITE_DONE or an error code
  void Reset();

  // Reading the current row; column indexes count from 0.
  int ColumnCount() const;
  std::string ColumnName(int column) const;
  int ColumnType(int column) const;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, ...
  bool IsNull(int column) const;
  std::string Bytes(int column) const;  // text or blob bytes exactly as stored
  std::optional<double> Figure(int column) const;
  std::optional<long long> Integer(int column) const;

 private:
  sqlite3_stmt* statement_ = nullptr;
  int prepareCode_ = SQLITE_OK;
};

// Runs SQL that takes no parameters and returns no rows (schema steps, transaction control).
int Execute(sqlite3* db, const char* sql);
// The first column of the first row of `sql` (a PRAGMA, a count) into `value`; SQLITE_OK or
// the error that stopped it.
int ReadInteger(sqlite3* db, const char* sql, long long& value);

StoreCondition ConditionOf(int resultCode);
StoreStatus StatusOf(sqlite3* db, int resultCode, const std::string& path);
StoreStatus OkAt(const std::string& path);
StoreStatus ConditionAt(StoreCondition condition, const std::string& path, std::string detail);

}  // namespace zembrin::store
