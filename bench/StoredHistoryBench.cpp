// SPDX-License-Identifier: GPL-3.0-or-later
// A live history query served from the local store: the stored days read, turned into the flow
// grid's table and written into the grid with its summary, as a query does when the store is
// current and no service is asked. Beside it the store read alone, so that the grid's share
// shows. The store file holds a year of one code, on the temporary folder's disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/OffscreenBenchmarks.h"
#include "bench/YearOfDays.h"
#include "components/MainForm.h"
#include "queries/QueryState.h"
#include "sources/StoredLive.h"
#include "sources/WindowStore.h"
#include "tests/support/RecordingDialogs.h"
#include "views/PageViews.h"

namespace zembrin {
namespace {

constexpr const char* kCode = "600000";
constexpr int kDays = 250;                           // a year of trading days in the store
constexpr long long kFetched = 1797238800;           // 2026-12-14 16:20 China time, after the close
constexpr long long kQueried = kFetched + 3 * 3600;  // the same evening: nothing can be missing

struct Ground {
  Ground() {
    std::string pattern =
        std::filesystem::temp_directory_path().string() + "/stored-history-bench-XXXXXX";
    if (mkdtemp(pattern.data())) folder = pattern;
    const std::string file = folder + "/market.sqlite";
    store::OpenStore(file).store->SaveFlowHistory(kCode, bench::YearOfDays(kDays), kFetched);
    WindowStoreOptions options;
    options.now = [] { return kQueried; };
    store = std::make_unique<WindowStore>(store::StoreLocation{true, file, {}}, options);
    form.SetDialogs(&dialogs);
    form.单选框_历史.SetSelected(true);
    form.编辑框_股票代码.SetContent(kCode);
    views.flow.SetupGrids();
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
  PageViews views{form};
};

std::unique_ptr<Ground> theGround;  // ended before the application, which the form needs

Ground& TheGround() {
  if (!theGround) theGround = std::make_unique<Ground>();
  return *theGround;
}

// The answer without a request: the store is current.
HistoryAnswer Served(Ground& ground, benchmark::State& state) {
  const FetchAnswer<live::FlowHistory> unexpected =
      [&state]() -> QCoro::Task<LiveAnswer<live::FlowHistory>> {
    state.SkipWithError("the store was not current: a request was made");
    co_return LiveAnswer<live::FlowHistory>{};
  };
  HistoryAnswer answer = QCoro::waitFor(HistoryThroughStore(ground.store.get(), kCode, unexpected));
  if (answer.origin != StoreOrigin::kStored) state.SkipWithError("not served from the store");
  return answer;
}

void StoredHistoryToGrid(benchmark::State& state) {
  Ground& ground = TheGround();
  const int days = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const FlowTable table = HistoryTableOf(Served(ground, state), days);
    if (!ground.views.flow.ShowRows(table, ground.state.flow)) {
      state.SkipWithError("the grid was not filled");
    }
    ground.views.flow.ShowSummary(ground.state.flow, table);
  }
  if (ground.form.高级表格.CellText(days, 0) != bench::YearOfDays(kDays).days[kDays - days].date) {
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
  return zembrin::bench::RunOffscreenBenchmarks(argc, argv, [] { zembrin::theGround.reset(); });
}
