// SPDX-License-Identifier: GPL-3.0-or-later
// The price-and-flow chart: one whole paint of a year of candles with their flow bars, volume,
// averages and marks at a workspace's size; one crosshair step and the repaint of the chart
// widget it causes (its picture kept, the crosshair drawn over it); and a year of stored candles
// and flow days read and joined as the page gets them when the store is current (no request).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/OffscreenBenchmarks.h"
#include "bench/YearOfDays.h"
#include "drawing/KlinePainter.h"
#include "sources/StoredCandles.h"
#include "sources/StoredLive.h"
#include "sources/WindowStore.h"
#include "store/StoreOpen.h"

namespace zembrin {
namespace {

constexpr const char* kCode = "600000";
constexpr int kDays = 250;
constexpr long long kFetched = 1797238800;           // 2026-12-14 16:20 China time, after the close
constexpr long long kQueried = kFetched + 3 * 3600;  // the same evening: nothing can be missing
constexpr int kWidth = 1000, kHeight = 600;          // the workspace's page, about

// A year of candles on the dates of bench::YearOfDays, wandering as prices do.
live::CandleHistory YearOfCandles(const live::FlowHistory& flow) {
  live::CandleHistory history;
  double close = 10.0;
  for (std::size_t i = 0; i < flow.days.size(); ++i) {
    live::DailyCandle day;
    day.date = flow.days[i].date;
    day.open = close;
    close = std::max(1.0, close * (1.0 + 0.03 * std::sin(static_cast<double>(i) * 0.7)));
    day.close = close;
    day.high = std::max(day.open, day.close) * 1.01;
    day.low = std::min(day.open, day.close) * 0.99;
    day.volume = 1e5 + 5e4 * std::cos(static_cast<double>(i));
    day.changePercent = (day.close / day.open - 1) * 100;
    history.days.push_back(day);
  }
  return history;
}

struct Ground {
  Ground() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/kline-bench-XXXXXX";
    if (mkdtemp(pattern.data())) folder = pattern;
    const std::string file = folder + "/market.sqlite";
    const live::FlowHistory flow = bench::YearOfDays(kDays);
    const live::CandleHistory candles = YearOfCandles(flow);
    {
      store::OpenResult opened = store::OpenStore(file);
      opened.store->SaveFlowHistory(kCode, flow, kFetched);
      opened.store->SaveCandles(kCode, live::PriceAdjust::kForward, candles.days, kFetched);
    }
    WindowStoreOptions options;
    options.now = [] { return kQueried; };
    store = std::make_unique<WindowStore>(store::StoreLocation{true, file, {}}, options);
    chart.resize(kWidth, kHeight);
    chart.SetDays(JoinCandlesWithFlow(candles, flow).days);
    chart.SetShownCount(kDays);
  }
  ~Ground() {
    store.reset();
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
  }

  std::string folder;
  std::unique_ptr<WindowStore> store;
  KlineChartWidget chart;
  QImage surface{kWidth, kHeight, QImage::Format_ARGB32_Premultiplied};
};

std::unique_ptr<Ground> theGround;  // ended before the application, which the widget needs

Ground& TheGround() {
  if (!theGround) theGround = std::make_unique<Ground>();
  return *theGround;
}

void KlinePaintYear(benchmark::State& state) {
  Ground& ground = TheGround();
  const std::vector<ChartDay> days = ChartDaysOf(ground.chart.Days());
  const KlineBands bands = KlineBandsFor(kWidth, kHeight);
  std::size_t candles = 0;
  for (auto _ : state) {
    // The whole picture as the widget draws it when its days or view change: the averages and
    // marks of the year, then every band.
    std::vector<std::vector<std::optional<double>>> averages;
    for (const int window : kAverageWindows) averages.push_back(MovingAverage(days, window));
    const std::vector<Divergence> marks = DivergenceMarks(days);
    ground.surface.fill(Qt::black);
    QPainter painter(&ground.surface);
    candles = PaintKline(painter, days, averages, marks, bands).candles.size();
  }
  if (candles != kDays) state.SkipWithError("not a year painted");
  state.counters["candles"] = static_cast<double>(candles);
}
BENCHMARK(KlinePaintYear)->Unit(benchmark::kMillisecond)->UseRealTime();

void KlineCrosshairStep(benchmark::State& state) {
  Ground& ground = TheGround();
  int step = -1;
  for (auto _ : state) {
    ground.chart.MoveCrosshair(step);
    ground.chart.render(&ground.surface);
    benchmark::DoNotOptimize(ground.surface.constBits());
    // Back and forth over the newest days, so that the view never scrolls.
    const int at = ground.chart.Crosshair().value_or(0);
    if (at <= kDays - 20 || at >= kDays - 1) step = -step;
  }
  ground.chart.ClearCrosshair();
}
BENCHMARK(KlineCrosshairStep)->Unit(benchmark::kMillisecond)->UseRealTime();

void KlineStoredYear(benchmark::State& state) {
  Ground& ground = TheGround();
  const CandleFetch noCandles = [&state](int) -> QCoro::Task<LiveAnswer<live::CandleHistory>> {
    state.SkipWithError("the store was not current: candles were asked for");
    co_return LiveAnswer<live::CandleHistory>{};
  };
  const FetchAnswer<live::FlowHistory> noFlow =
      [&state]() -> QCoro::Task<LiveAnswer<live::FlowHistory>> {
    state.SkipWithError("the store was not current: flow was asked for");
    co_return LiveAnswer<live::FlowHistory>{};
  };
  std::size_t days = 0;
  for (auto _ : state) {
    const CandleAnswer candles = QCoro::waitFor(
        CandlesThroughStore(ground.store.get(), kCode, live::PriceAdjust::kForward, noCandles));
    const HistoryAnswer flow =
        QCoro::waitFor(HistoryThroughStore(ground.store.get(), kCode, noFlow));
    const KlineChart chart = JoinCandlesWithFlow(candles.history, flow.history);
    days = chart.days.size();
    benchmark::DoNotOptimize(chart);
  }
  if (days != kDays) state.SkipWithError("not a year of days read");
  state.counters["days"] = static_cast<double>(days);
}
BENCHMARK(KlineStoredYear)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zembrin

int main(int argc, char** argv) {
  return zembrin::bench::RunOffscreenBenchmarks(argc, argv, [] { zembrin::theGround.reset(); });
}
