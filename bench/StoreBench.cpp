// SPDX-License-Identifier: GPL-3.0-or-later
// The local market store on a disk file: a 250-day history read back into values (what a
// history query shows at once), the writes a fetch makes, opening, and the file's size after a
// year of 50 codes, from which the bytes per stored row are reported as counters.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/YearOfDays.h"
#include "store/MarketStore.h"

namespace zembrin::store {
namespace {

constexpr int kCodes = 50;
constexpr int kDays = 250;
const long long kFetched = 1797238800;  // 2026-12-14 16:20 China time, after the close

// One temporary folder for the whole run, removed when the program ends.
struct BenchFolder {
  BenchFolder() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/store-bench-XXXXXX";
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~BenchFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};

const std::string& Folder() {
  static const BenchFolder folder;
  return folder.path;
}

std::string CodeOf(int i) {
  char code[8];
  std::snprintf(code, sizeof code, "%06d", 600000 + i);
  return code;
}

std::vector<live::HolderCountReport> HolderCounts() {
  std::vector<live::HolderCountReport> reports;
  for (int i = 0; i < 40; ++i) {  // ten years of quarterly reports
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-30", 2026 - i / 4, 3 * (4 - i % 4));
    reports.push_back({date, 123456.0 + i, -1234.0, -1.01, 45678.9});
  }
  return reports;
}

std::vector<live::HolderClassRow> HolderClasses() {
  std::vector<live::HolderClassRow> rows;
  for (const char* date : {"2026-09-30", "2026-06-30", "2026-03-31", "2025-12-31"}) {
    for (const char* code : {"01", "02", "03", "04", "05", "06", "07"}) {
      rows.push_back({date, code, 321.0, 12.34, -0.56});
    }
  }
  return rows;
}

std::vector<live::SectorFlowRow> Ranking() {
  std::vector<live::SectorFlowRow> rows;
  for (int i = 0; i < 100; ++i) {
    rows.push_back({"BK0" + std::to_string(400 + i), "\xD2\xF8\xD0\xD0\xB0\xE5\xBF\xE9", 1.23,
                    123456789.0, 2.34, 98765432.0, 1.11, 24691357.0, 1.23, -12345678.0, -0.45,
                    -111111111.0, -1.9, "\xC6\xD6\xB7\xA2\xD2\xF8\xD0\xD0", "600000",
                    1797238800LL});
  }
  return rows;
}

long long FileBytes(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  std::error_code error;
  return static_cast<long long>(std::filesystem::file_size(path, error));
}

// A year of 50 codes: what the read benchmarks read and what the size counters measure.
const std::string& YearStore() {
  static const std::string path = [] {
    const std::string file = Folder() + "/year.sqlite";
    OpenResult opened = OpenStore(file);
    for (int i = 0; i < kCodes; ++i) {
      opened.store->SaveFlowHistory(CodeOf(i), bench::YearOfDays(kDays, i), kFetched);
    }
    return file;
  }();
  return path;
}

void BM_LoadFlowHistory250(benchmark::State& state) {
  OpenResult opened = OpenStore(YearStore());
  int code = 0;
  for (auto _ : state) {
    auto loaded = opened.store->LoadFlowHistory(CodeOf(code++ % kCodes), kDays);
    benchmark::DoNotOptimize(loaded.value.history.days.data());
    if (loaded.value.history.days.size() != kDays) state.SkipWithError("short history");
  }
}
BENCHMARK(BM_LoadFlowHistory250)->Unit(benchmark::kMicrosecond);

// A fetch after the close: 120 days of which 119 are stored already, one new.
void BM_SaveFetchedHistory120(benchmark::State& state) {
  const std::string file = Folder() + "/save.sqlite";
  OpenResult opened = OpenStore(file);
  live::FlowHistory year = bench::YearOfDays(kDays, 1);
  live::FlowHistory fetched{year.name, {year.days.end() - 120, year.days.end()}};
  live::FlowHistory stored{year.name, {year.days.begin(), year.days.end() - 1}};
  for (auto _ : state) {
    state.PauseTiming();
    opened.store.reset();
    std::filesystem::remove(file);
    opened = OpenStore(file);
    opened.store->SaveFlowHistory("600000", stored, kFetched);
    state.ResumeTiming();
    const StoreStatus status = opened.store->SaveFlowHistory("600000", fetched, kFetched);
    if (!status.Ok()) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveFetchedHistory120)->Unit(benchmark::kMicrosecond);

void BM_OpenExistingStore(benchmark::State& state) {
  const std::string& file = YearStore();
  for (auto _ : state) {
    OpenResult opened = OpenStore(file);
    benchmark::DoNotOptimize(opened.store.get());
  }
}
BENCHMARK(BM_OpenExistingStore)->Unit(benchmark::kMicrosecond);

// What the window waits when another program holds the write lock: the busy wait, then Locked.
void BM_OpenLockedStore(benchmark::State& state) {
  const std::string& file = YearStore();
  sqlite3* other = nullptr;
  sqlite3_open(file.c_str(), &other);
  sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
  for (auto _ : state) {
    OpenResult opened = OpenStore(file);
    if (opened.status.condition != StoreCondition::kLocked) state.SkipWithError("not locked");
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
}
BENCHMARK(BM_OpenLockedStore)->Unit(benchmark::kMillisecond);

// Sizes, not times: one pass that fills a store table by table and measures the file.
void BM_YearOfFiftyCodesSize(benchmark::State& state) {
  for (auto _ : state) {
    const std::string file = Folder() + "/size.sqlite";
    std::filesystem::remove(file);
    OpenResult opened = OpenStore(file);
    const long long empty = FileBytes(file);
    for (int i = 0; i < kCodes; ++i) {
      opened.store->SaveFlowHistory(CodeOf(i), bench::YearOfDays(kDays, i), kFetched);
    }
    const long long flow = FileBytes(file);
    for (int i = 0; i < kCodes; ++i) {
      opened.store->SaveHolderCounts(CodeOf(i), HolderCounts(), kFetched);
      opened.store->SaveHolderClasses(CodeOf(i), HolderClasses(), kFetched);
    }
    const long long holders = FileBytes(file);
    const auto ranking = Ranking();
    for (int day = 0; day < kDays; ++day) {
      char date[16];
      std::snprintf(date, sizeof date, "2026-%02d-%02d", 1 + day / 28, 1 + day % 28);
      opened.store->SaveSectorRanking(date, ranking, kFetched);
    }
    const long long all = FileBytes(file);
    state.counters["flow_bytes_per_row"] = static_cast<double>(flow - empty) / (kCodes * kDays);
    state.counters["holder_bytes_per_code"] = static_cast<double>(holders - flow) / kCodes;
    state.counters["sector_bytes_per_day"] = static_cast<double>(all - holders) / kDays;
    state.counters["flow_only_MB"] = static_cast<double>(flow) / 1e6;
    state.counters["with_holders_MB"] = static_cast<double>(holders) / 1e6;
    state.counters["with_sectors_MB"] = static_cast<double>(all) / 1e6;
  }
}
BENCHMARK(BM_YearOfFiftyCodesSize)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zembrin::store

BENCHMARK_MAIN();
