// SPDX-License-Identifier: GPL-3.0-or-later
// A live history query served from the local store: the stored days read, turned into the flow
// grid's table and written into the grid with its summary, as a query does when the store is
// current and no service is asked. Beside it the store read alone, so that the grid's share
// shows. The store file holds a year of one code, on the temporary folder's disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "components/MainForm.h"
#include "queries/CapitalFlow.h"
#include "queries/FlowGrids.h"
#include "queries/QueryState.h"
#include "queries/StoredLive.h"
#include "queries/WindowStore.h"
#include "tests/support/RecordingDialogs.h"

namespace zembrin {
namespace {

constexpr const char* kCode = "600000";
constexpr long long kFetched = 1797238800;           // 2026-12-14 16:20 China time, after the close
constexpr long long kQueried = kFetched + 3 * 3600;  // the same evening: nothing can be missing

// 250 weekdays ending 2026-12-14, oldest first, every figure present.
live::FlowHistory YearOfDays() {
  live::FlowHistory history{"\xC6\xD6\xB7\xA2\xD2\xF8\xD0\xD0", {}};
  std::chrono::sys_days day = std::chrono::year_month_day{
      std::chrono::year{2026}, std::chrono::December, std::chrono::day{14}};
  for (int i = 0; history.days.size() < 250; ++i, day -= std::chrono::days{1}) {
    if (const std::chrono::weekday w{day}; w == std::chrono::Saturday || w == std::chrono::Sunday) {
      continue;
    }
    const std::chrono::year_month_day ymd{day};
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    const double v = (i * 104729) % 100000000 - 50000000.0 + 0.5;
    history.days.push_back({date, v, -v * 0.8, -v * 0.2, v * 0.3, v * 0.7, -9.72, 7.99, 1.73, -2.23,
                            -7.49, 8.41 + i * 0.01, -0.94});
  }
  std::reverse(history.days.begin(), history.days.end());
  return history;
}

struct Ground {
  Ground() {
    std::string pattern =
        std::filesystem::temp_directory_path().string() + "/stored-history-bench-XXXXXX";
    if (mkdtemp(pattern.data())) folder = pattern;
    const std::string file = folder + "/market.sqlite";
    store::OpenStore(file).store->SaveFlowHistory(kCode, YearOfDays(), kFetched);
    WindowStoreOptions options;
    options.now = [] { return kQueried; };
    store = std::make_unique<WindowStore>(store::StoreLocation{true, file, {}}, options);
    form.SetDialogs(&dialogs);
    form.单选框_历史.SetSelected(true);
    form.编辑框_股票代码.SetContent(kCode);
    SetupFlowGrids(form);
  }
  ~Ground() {
    form.SetDialogs(nullptr);
    store.reset();
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
  }

  std::string folder;
  std::unique_ptr<WindowStore> store;
  testing::RecordingDialogs dialogs;
  QueryState state;
  MainForm form;
};

std::unique_ptr<Ground> theGround;  // ended before the application, which the form needs

Ground& TheGround() {
  if (!theGround) theGround = std::make_unique<Ground>();
  return *theGround;
}

// The answer without a request: the store is current.
HistoryAnswer Served(Ground& ground, benchmark::State& state) {
  HistoryAnswer answer = HistoryThroughStore(ground.store.get(), kCode, [&state] {
    state.SkipWithError("the store was not current: a request was made");
    return Bytes();
  });
  if (answer.origin != StoreOrigin::kStored) state.SkipWithError("not served from the store");
  return answer;
}

void StoredHistoryToGrid(benchmark::State& state) {
  Ground& ground = TheGround();
  const int days = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const LiveFlowTable table = HistoryTableOf(Served(ground, state), days);
    if (!ShowFlowPage(ground.form, ground.state, table.page)) {
      state.SkipWithError("the grid was not filled");
    }
    ShowFlowSummary(ground.form, ground.state.flow);
  }
  if (ground.form.高级表格.CellText(days, 0) != YearOfDays().days[250 - days].date) {
    state.SkipWithError("the grid's oldest row is not the store's");
  }
  state.counters["rows"] = days;
}
BENCHMARK(StoredHistoryToGrid)->Arg(60)->Arg(250)->Unit(benchmark::kMillisecond)->UseRealTime();

void StoredHistoryReadOnly(benchmark::State& state) {
  Ground& ground = TheGround();
  for (auto _ : state) benchmark::DoNotOptimize(Served(ground, state));
}
BENCHMARK(StoredHistoryReadOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zembrin

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  zembrin::theGround.reset();
  return 0;
}
