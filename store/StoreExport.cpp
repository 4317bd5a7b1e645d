// SPDX-License-Identifier: GPL-3.0-or-later
// The store's tables as CSV files the user can open in a spreadsheet: the same bytes as the
// grid export (UTF-8 with a byte-order mark, CR LF, RFC 4180 quoting), times as China time
// texts, and texts that a spreadsheet would run as a formula made inert.
#include <charconv>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "store/FetchPolicy.h"
#include "store/MarketStore.h"
#include "store/Sqlite.h"
#include "text/Csv.h"
#include "text/Gbk.h"

namespace zembrin::store {
namespace {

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

bool IsTimeColumn(const std::string& name) {
  return name == "fetched_at" || name == "history_fetched_at" || name == "time";
}

std::string Shortest(double value) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : std::string();
}

std::string Cell(const Statement& row, int column) {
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
  return result == SQLITE_DONE ? SQLITE_OK : result;
}

}  // namespace

StoreStatus MarketStore::ExportCsv(const std::string& folder, std::vector<std::string>* written) {
  StoreStatus status;
  status.path = path_;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    status.condition = StoreCondition::kReadOnly;
    status.detail = folder + ": " + error.message();
    return status;
  }
  std::vector<std::string> files;
  std::vector<std::string> contents;
  int result = Execute(db_, "BEGIN");
  for (const Table& table : kTables) {
    if (result != SQLITE_OK) break;
    contents.emplace_back();
    result = TableCsv(db_, table.select, contents.back());
  }
  if (result == SQLITE_OK) result = Execute(db_, "COMMIT");
  if (result != SQLITE_OK) {
    status = StatusOf(db_, result, path_);
    if (!sqlite3_get_autocommit(db_)) Execute(db_, "ROLLBACK");
    return status;
  }
  for (std::size_t i = 0; i < contents.size(); ++i) {
    const std::string file = (std::filesystem::path(folder) / kTables[i].file).string();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(contents[i].data(), static_cast<std::streamsize>(contents[i].size()));
    out.close();
    if (!out) {
      status.condition = StoreCondition::kFailed;
      status.detail = "cannot write " + file;
      break;
    }
    files.push_back(file);
  }
  if (written) *written = std::move(files);
  return status;
}

}  // namespace zembrin::store
