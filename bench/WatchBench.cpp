// SPDX-License-Identifier: GPL-3.0-or-later
// The watchlist page at its bound: a refresh of 500 codes applied to the page's model and the
// grid repainted, as the window's thread does after each refresh, in the list's order and
// sorted by a column (the proxy then sorts again); and what the page adds to resident memory,
// built on a shown workspace window's page, filled and painted, as the counter page_rss_mb; the
// workspace's window opened the first time with its watchlist page, to its first paint; and one
// resize of a workspace holding 500 codes, to its repaint.
// Run that one alone (--benchmark_filter=PageResidentMemory): memory an earlier benchmark freed
// would be counted as reused.
#include <benchmark/benchmark.h>

#include <QSortFilterProxyModel>
#include <QTableView>
#include <QWidget>
#include <fstream>
#include <memory>
#include <string>

#include <QApplication>
#include "bench/OffscreenBenchmarks.h"

#include "components/MainForm.h"
#include "components/QtBridge.h"
#include "components/WorkspaceWindow.h"
#include "views/WatchView.h"

namespace zembrin {
namespace {

constexpr long long kNow = 1797231600;  // 2026-12-14 11:00 China time

std::vector<Text> Codes() {
  std::vector<Text> codes;
  for (std::size_t i = 0; i < kMaxWatchedCodes; ++i) codes.push_back(std::to_string(600000 + i));
  return codes;
}

// Every code answered, its figures moved by `step` so that each refresh changes every row.
WatchBatch Refresh(const std::vector<Text>& codes, int step) {
  WatchBatch batch;
  batch.quotes.reserve(codes.size());
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const double wave = static_cast<double>((i * 7919 + static_cast<std::size_t>(step)) % 2001);
    WatchQuote quote;
    quote.code = codes[i];
    quote.name = "\xB2\xE2\xCA\xD4";  // GBK
    quote.price = 10 + wave / 100;
    quote.changePercent = (wave - 1000) / 100;
    quote.mainNet = (wave - 1000) * 1e5;
    quote.mainPercent = (wave - 1000) / 50;
    quote.superLargeNet = (wave - 900) * 7e4;
    quote.mainNet5Day = (wave - 1100) * 3e5;
    quote.time = kNow + step;
    batch.quotes.push_back(std::move(quote));
  }
  return batch;
}

long ResidentKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

struct Page {
  Page() : view(&page) {
    page.resize(598, 286);
    page.show();
    view.Model().SetCodes(codes);
  }
  QWidget page;
  WatchView view;
  std::vector<Text> codes = Codes();
  WatchBatch batches[2] = {Refresh(codes, 1), Refresh(codes, 2)};
};

void ApplyRefresh(benchmark::State& state) {
  Page page;
  const int sortColumn = static_cast<int>(state.range(0));
  if (sortColumn >= 0) page.view.高级表格_自选->sortByColumn(sortColumn, Qt::DescendingOrder);
  int turn = 0;
  for (auto _ : state) {
    page.view.Model().Apply(page.batches[turn ^= 1], page.codes, kNow);
    page.view.高级表格_自选->viewport()->repaint();
  }
  if (page.view.Model().Rows().back().state != WatchRow::State::kFresh) {
    state.SkipWithError("the refresh did not reach the rows");
  }
  state.counters["rows"] = static_cast<double>(page.codes.size());
}
BENCHMARK(ApplyRefresh)
    ->ArgName("sort_column")
    ->Arg(-1)
    ->Arg(WatchModel::kMainNet)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void PageResidentMemory(benchmark::State& state) {
  // A window is up and painted first: what Qt loads once for any window is not the page's.
  MainForm form;
  form.Show();
  form.窗口.Widget()->repaint();
  WorkspaceWindow window(PlaceKeeping{});
  window.Present();
  QWidget* page = window.AddPage(Utf8ToQString(u8"自选股"));
  for (auto _ : state) {
    const long before = ResidentKb();
    auto view = std::make_unique<WatchView>(page);
    const std::vector<Text> codes = Codes();
    view->Model().SetCodes(codes);
    view->Model().Apply(Refresh(codes, 1), codes, kNow);
    window.repaint();
    state.counters["page_rss_mb"] = static_cast<double>(ResidentKb() - before) / 1024.0;
  }
}
BENCHMARK(PageResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// The workspace's first opening beside a shown main window: its window and the watchlist's page
// built, the kept list (empty here) set, shown and painted once.
void OpenWorkspace(benchmark::State& state) {
  MainForm form;
  form.Show();
  form.窗口.Widget()->repaint();
  for (auto _ : state) {
    WorkspaceWindow window(PlaceKeeping{});
    WatchView view(window.AddPage(Utf8ToQString(u8"自选股")));
    view.Model().SetCodes({});
    window.Present();
    window.repaint();
    state.PauseTiming();
    window.hide();
    QApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(OpenWorkspace)->Unit(benchmark::kMillisecond)->UseRealTime();

// One resize of a workspace holding 500 codes, laid out and repainted.
void ResizeWorkspace(benchmark::State& state) {
  WorkspaceWindow window(PlaceKeeping{});
  WatchView view(window.AddPage(Utf8ToQString(u8"自选股")));
  const std::vector<Text> codes = Codes();
  view.Model().SetCodes(codes);
  view.Model().Apply(Refresh(codes, 1), codes, kNow);
  window.Present();
  window.resize(kWorkspaceWidth, kWorkspaceHeight);
  QApplication::processEvents();
  int turn = 0;
  for (auto _ : state) {
    turn ^= 1;
    window.resize(kWorkspaceWidth - 120 * turn, kWorkspaceHeight - 80 * turn);
    QApplication::sendPostedEvents();
    window.repaint();
  }
  state.counters["rows"] = static_cast<double>(view.Model().rowCount());
}
BENCHMARK(ResizeWorkspace)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zembrin

int main(int argc, char** argv) {
  return zembrin::bench::RunOffscreenBenchmarks(argc, argv);
}
