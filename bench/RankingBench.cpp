// SPDX-License-Identifier: GPL-3.0-or-later
// The ranking page's grid: a ranking of the service's hundred rows applied to the page's model
// and the grid repainted, as the window's thread does after each answer, in the service's order
// and sorted by a column (the proxy then sorts again); and one re-sort of the hundred rows by a
// column, as a click on its header does, to the grid's repaint.
#include <benchmark/benchmark.h>

#include <QTableView>
#include <QWidget>
#include <string>

#include "bench/OffscreenBenchmarks.h"
#include "views/RankingView.h"

namespace zembrin {
namespace {

constexpr long long kNow = 1797231600;  // 2026-12-14 11:00 China time

// A full ranking whose figures move with `step`, so that each answer changes every row; every
// seventh row has the service's "-" figures.
live::StockRanking Ranking(int step) {
  live::StockRanking ranking;
  for (int i = 0; i < live::kMaxRankingRows; ++i) {
    const double wave = static_cast<double>((i * 7919 + step) % 2001);
    live::RankedStock stock;
    stock.code = std::to_string(600000 + i);
    stock.name = "\xB2\xE2\xCA\xD4";  // GBK
    stock.time = kNow + step;
    if (i % 7 != 3) {
      stock.price = 10 + wave / 100;
      stock.changePercent = (wave - 1000) / 100;
      stock.mainNet = (wave - 1000) * 1e5;
      stock.mainPercent = (wave - 1000) / 50;
      stock.superLargeNet = (wave - 900) * 7e4;
      stock.largeNet = (wave - 1100) * 3e4;
      stock.mediumNet = (1000 - wave) * 2e4;
      stock.smallNet = (950 - wave) * 4e4;
    }
    ranking.rows.push_back(std::move(stock));
  }
  return ranking;
}

struct Page {
  Page() : view(&page) {
    page.resize(940, 520);
    page.show();
  }
  QWidget page;
  RankingView view;
  live::StockRanking rankings[2] = {Ranking(1), Ranking(2)};
};

void ApplyRanking(benchmark::State& state) {
  Page page;
  const int sortColumn = static_cast<int>(state.range(0));
  if (sortColumn >= 0) page.view.高级表格_排行->sortByColumn(sortColumn, Qt::DescendingOrder);
  int turn = 0;
  for (auto _ : state) {
    page.view.ShowRanking(page.rankings[turn ^= 1]);
    page.view.高级表格_排行->viewport()->repaint();
  }
  if (page.view.高级表格_排行->model()->rowCount() != live::kMaxRankingRows) {
    state.SkipWithError("the ranking did not reach the grid");
  }
  state.counters["rows"] = live::kMaxRankingRows;
}
BENCHMARK(ApplyRanking)
    ->ArgName("sort_column")
    ->Arg(-1)
    ->Arg(RankingModel::kMainNet)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Each column in turn, each way: the numbers under the sort role, the texts of code and name.
void ResortRanking(benchmark::State& state) {
  Page page;
  page.view.ShowRanking(page.rankings[0]);
  const int column = static_cast<int>(state.range(0));
  bool descending = false;
  for (auto _ : state) {
    descending = !descending;
    page.view.高级表格_排行->sortByColumn(column,
                                          descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    page.view.高级表格_排行->viewport()->repaint();
  }
  state.counters["rows"] = live::kMaxRankingRows;
}
BENCHMARK(ResortRanking)
    ->ArgName("column")
    ->Arg(RankingModel::kRank)
    ->Arg(RankingModel::kName)
    ->Arg(RankingModel::kChangePercent)
    ->Arg(RankingModel::kMainNet)
    ->Arg(RankingModel::kSmallNet)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace zembrin

int main(int argc, char** argv) {
  return zembrin::bench::RunOffscreenBenchmarks(argc, argv);
}
