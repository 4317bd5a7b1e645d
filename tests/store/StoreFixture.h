// SPDX-License-Identifier: GPL-3.0-or-later
// A temporary folder per test and the few raw SQLite steps the tests take as "another program".
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "live/Records.h"
#include "store/MarketStore.h"

namespace zembrin::store {

// Unix seconds of a China (UTC+8) wall-clock time.
inline long long ChinaSeconds(int year, int month, int day, int hour, int minute, int second = 0) {
  using namespace std::chrono;
  // The date alone, as days since the Unix epoch, at midnight UTC.
  const sys_days days =
      year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                     std::chrono::day{static_cast<unsigned>(day)}};
  // The wall-clock parts are added as if they were UTC, then eight hours are taken off because
  // China time runs eight hours ahead. For example, 15:30 China time is 07:30 UTC of the same day.
  return duration_cast<seconds>(days.time_since_epoch()).count() + hour * 3600 + minute * 60 +
         second - 8 * 3600;
}

// Binary mode, so the bytes come back exactly as stored.
inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Truncates first, so afterwards the file holds exactly the given bytes.
inline void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Each test gets its own folder under the test temp dir, and TearDown removes it with everything
// in it.
class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the trailing XXXXXX in the buffer itself with a unique suffix. The string
    // must therefore be writable and keep that ending.
    std::string pattern = ::testing::TempDir() + "zembrin-store-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    // Errors are ignored so that cleaning up never fails a test.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  std::string File(const std::string& name) const { return folder_ + "/" + name; }

  std::string folder_;
};

// A store opened in the test's folder, opened again as at a restart.
class StoreInFolder : public TempFolder {
 protected:
  void SetUp() override {
    TempFolder::SetUp();
    Reopen();
  }
  void Reopen() {
    // The old store is released first so its connection is closed before the file is opened again,
    // as after a restart.
    store_.reset();
    OpenResult opened = OpenStore(File("market.sqlite"));
    ASSERT_TRUE(opened.status.Ok()) << opened.status.detail;
    store_ = std::move(opened.store);
  }
  std::unique_ptr<MarketStore> store_;
};

// A raw connection, as a second program would hold one.
class RawConnection {
 public:
  explicit RawConnection(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
  ~RawConnection() { sqlite3_close_v2(db_); }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  sqlite3* Handle() { return db_; }
  // Returns the SQLite result code, which the tests compare with SQLITE_OK.
  int Execute(const std::string& sql) {
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
  }
  // Gives the first column of the first row, or -1 when the statement does not prepare or yields
  // no row.
  long long Integer(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    long long value = -1;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      value = sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
    return value;
  }

 private:
  sqlite3* db_ = nullptr;
};

// The day's parts follow from mainNet: small and medium each give back half, and large and
// super-large split it 1 to 3. For example, mainNet 4 gives -2, -2, 1 and 3. The percentages and
// the change are fixed.
inline live::FlowDay Day(const char* date, double mainNet, double close) {
  live::FlowDay day;
  day.date = date;
  day.mainNet = mainNet;
  day.smallNet = -mainNet / 2;
  day.mediumNet = -mainNet / 2;
  day.largeNet = mainNet / 4;
  day.superLargeNet = mainNet * 3 / 4;
  day.mainPercent = 1.25;
  day.smallPercent = -0.5;
  day.mediumPercent = -0.75;
  day.largePercent = 0.25;
  day.superLargePercent = 1.0;
  day.close = close;
  day.changePercent = -0.94;
  return day;
}

}  // namespace zembrin::store
