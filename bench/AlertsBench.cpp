// SPDX-License-Identifier: GPL-3.0-or-later
// The alert rules checked on one watchlist refresh at the list's bound: 500 codes with five
// rules each, as the window's thread checks them after applying the refresh. Each refresh moves
// every figure so that about half the lines are crossed one way or the other; with the usual
// cool-down most crossings rest, with none each one fires and its event is made.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "alerts/AlertBook.h"

namespace zembrin::alerts {
namespace {

constexpr long long kNow = 1797231600;  // 2026-12-14 11:00 China time
constexpr int kRulesPerCode = 5;

std::vector<Text> Codes() {
  std::vector<Text> codes;
  for (std::size_t i = 0; i < kMaxWatchedCodes; ++i) codes.push_back(std::to_string(600000 + i));
  return codes;
}

WatchBatch Refresh(const std::vector<Text>& codes, int step) {
  WatchBatch batch;
  batch.quotes.reserve(codes.size());
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const double wave =
        ((i + static_cast<std::size_t>(step)) % 2 == 0 ? 1 : -1) * static_cast<double>(i % 97 + 1);
    WatchQuote quote;
    quote.code = codes[i];
    quote.name = "\xB2\xE2\xCA\xD4";  // GBK
    quote.price = 10 + wave / 100;
    quote.changePercent = wave / 20;
    quote.mainNet = wave * 1e5;
    quote.mainNet5Day = wave * 3e5;
    quote.time = kNow + step;
    batch.quotes.push_back(std::move(quote));
  }
  return batch;
}

AlertBook BookOf(const std::vector<Text>& codes, long long coolDown) {
  // In the session, as the window's rule says it: every figure of this refresh counts.
  AlertBook book({coolDown, [](long long, long long) { return true; }, {}});
  const AlertKind kinds[kRulesPerCode] = {AlertKind::kPriceAbove, AlertKind::kChangeBelow,
                                          AlertKind::kMainNetAbove, AlertKind::kMainNetTurns,
                                          AlertKind::kMainNet5DayBelow};
  const double lines[kRulesPerCode] = {10, 0, 0, 0, 0};
  for (const Text& code : codes) {
    for (int k = 0; k < kRulesPerCode; ++k) book.Add({0, code, kinds[k], lines[k]});
  }
  return book;
}

void CheckOneRefresh(benchmark::State& state, long long coolDown) {
  const std::vector<Text> codes = Codes();
  const WatchBatch batches[2] = {Refresh(codes, 0), Refresh(codes, 1)};
  AlertBook book = BookOf(codes, coolDown);
  long long now = kNow;
  std::size_t step = 0;
  std::size_t fired = 0;
  for (auto _ : state) {
    now += 10;
    const std::vector<AlertEvent> events =
        book.Check(batches[step++ % 2], codes, now, AlertSource::kLive);
    fired += events.size();
    benchmark::DoNotOptimize(events.data());
  }
  state.counters["rules"] = static_cast<double>(book.Size());
  state.counters["fired_per_refresh"] =
      static_cast<double>(fired) / static_cast<double>(state.iterations());
}

void BM_CheckRefresh_CoolDown30Min(benchmark::State& state) {
  CheckOneRefresh(state, kDefaultCoolDownSeconds);
}
void BM_CheckRefresh_NoCoolDown(benchmark::State& state) {
  CheckOneRefresh(state, 0);
}
BENCHMARK(BM_CheckRefresh_CoolDown30Min)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly();
BENCHMARK(BM_CheckRefresh_NoCoolDown)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly();

}  // namespace
}  // namespace zembrin::alerts

BENCHMARK_MAIN();
