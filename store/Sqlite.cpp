// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/Sqlite.h"

#include <utility>

namespace zembrin::store {

// Prepares only the first statement in `sql`. When preparing fails, the handle is left null and
// the result code is kept, so `Prepared()` is false and `Step()` reports why instead of stepping
// nothing.
Statement::Statement(sqlite3* db, std::string_view sql) {
  prepareCode_ = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                                    SQLITE_PREPARE_PERSISTENT, &statement_, nullptr);
  // `sqlite3_finalize` on a null handle does nothing, so this is harmless even when the prepare
  // left no statement.
  if (prepareCode_ != SQLITE_OK) {
    sqlite3_finalize(statement_);
    statement_ = nullptr;
  }
}

Statement::~Statement() {
  sqlite3_finalize(statement_);
}

// The moved-from object keeps its code but loses the handle, so its destructor finalizes nothing
// and its `Prepared()` turns false.
Statement::Statement(Statement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)), prepareCode_(other.prepareCode_) {}

// The self check matters: without it the statement would be finalized and then taken back as a
// dangling handle.
Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(statement_);
    statement_ = std::exchange(other.statement_, nullptr);
    prepareCode_ = other.prepareCode_;
  }
  return *this;
}

// `SQLITE_TRANSIENT` makes SQLite copy the bytes before returning, which is why a temporary string
// may back the view.
void Statement::BindText(int index, std::string_view text) {
  sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                    SQLITE_TRANSIENT);
}

void Statement::BindBlob(int index, std::string_view bytes) {
  // A zero-length blob would otherwise be bound as NULL when data() is null.
  if (bytes.empty()) {
    // This binds an empty blob rather than NULL, so `NOT NULL` blob columns such as a name still
    // accept an empty value.
    sqlite3_bind_zeroblob(statement_, index, 0);
    return;
  }
  sqlite3_bind_blob(statement_, index, bytes.data(), static_cast<int>(bytes.size()),
                    SQLITE_TRANSIENT);
}

void Statement::BindFigure(int index, const std::optional<double>& figure) {
  if (figure) {
    sqlite3_bind_double(statement_, index, *figure);
  } else {
    sqlite3_bind_null(statement_, index);
  }
}

void Statement::BindInteger(int index, long long value) {
  sqlite3_bind_int64(statement_, index, value);
}

void Statement::BindInteger(int index, const std::optional<long long>& value) {
  if (value) {
    sqlite3_bind_int64(statement_, index, *value);
  } else {
    sqlite3_bind_null(statement_, index);
  }
}

// A statement that failed to prepare answers with its prepare code, e.g. `SQLITE_ERROR` for bad
// SQL, so callers' error paths name the real cause.
int Statement::Step() {
  return statement_ ? sqlite3_step(statement_) : prepareCode_;
}

// Clearing the bindings as well as rewinding means a reused statement never carries the previous
// row's values: a parameter left unbound reads as NULL.
void Statement::Reset() {
  if (!statement_) return;
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

int Statement::ColumnCount() const {
  return sqlite3_column_count(statement_);
}

std::string Statement::ColumnName(int column) const {
  const char* name = sqlite3_column_name(statement_, column);
  return name ? name : "";
}

int Statement::ColumnType(int column) const {
  return sqlite3_column_type(statement_, column);
}

bool Statement::IsNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

// The blob accessor returns text columns' bytes unconverted and without a terminator. A NULL or
// zero-length value gives an empty string.
std::string Statement::Bytes(int column) const {
  const void* data = sqlite3_column_blob(statement_, column);
  const int size = sqlite3_column_bytes(statement_, column);
  if (!data || size <= 0) return {};
  return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// The NULL test comes first because `sqlite3_column_double` gives 0.0 for NULL, which would be
// indistinguishable from a stored zero.
std::optional<double> Statement::Figure(int column) const {
  if (IsNull(column)) return std::nullopt;
  return sqlite3_column_double(statement_, column);
}

std::optional<long long> Statement::Integer(int column) const {
  if (IsNull(column)) return std::nullopt;
  return sqlite3_column_int64(statement_, column);
}

int Execute(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// The statement is finalized on every return. A query yielding no row returns `SQLITE_DONE` and
// leaves `value` untouched, while a NULL first column stores 0.
int ReadInteger(sqlite3* db, const char* sql, long long& value) {
  Statement statement(db, sql);
  if (!statement.Prepared()) return statement.PrepareCode();
  const int result = statement.Step();
  if (result != SQLITE_ROW) return result;
  value = statement.Integer(0).value_or(0);
  return SQLITE_OK;
}

StoreCondition ConditionOf(int resultCode) {
  // The mask keeps the primary code of an extended one: `SQLITE_BUSY_SNAPSHOT` (517) & 0xFF is 5,
  // `SQLITE_BUSY`, so it maps to `kLocked`.
  switch (resultCode & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return StoreCondition::kOk;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return StoreCondition::kLocked;
    case SQLITE_FULL:
      return StoreCondition::kDiskFull;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return StoreCondition::kCorrupt;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
      return StoreCondition::kReadOnly;
    default:
      return StoreCondition::kFailed;
  }
}

StoreStatus StatusOf(sqlite3* db, int resultCode, const std::string& path) {
  StoreStatus status;
  status.condition = ConditionOf(resultCode);
  status.path = path;
  if (status.condition != StoreCondition::kOk) {
    // With a connection, its latest error message is more specific. Without one, only the code's
    // generic text is available.
    status.detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(resultCode);
  }
  return status;
}

StoreStatus OkAt(const std::string& path) {
  StoreStatus status;
  status.path = path;
  return status;
}

StoreStatus ConditionAt(StoreCondition condition, const std::string& path, std::string detail) {
  StoreStatus status;
  status.condition = condition;
  status.path = path;
  status.detail = std::move(detail);
  return status;
}

}  // namespace zembrin::store
