// SPDX-License-Identifier: GPL-3.0-or-later
// The capital-flow query's own cost: a 60-day history page and a full-day real-time page parsed
// into the flow grid, and the whole query (code to quote strip) against the in-process
// simulator beside the two plain fetches it makes (flow page and quote station 1), whose
// difference is what the query adds.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/OffscreenBenchmarks.h"
#include "components/MainForm.h"
#include "pages/FlowPage.h"
#include "pages/QuoteAnswer.h"
#include "queries/CapitalFlow.h"
#include "sim/SimServer.h"
#include "tests/support/RecordingDialogs.h"
#include "tests/support/WindowQueries.h"
#include "views/FlowView.h"
#include "web/FetchPage.h"
#include "web/SiteSettings.h"

namespace zembrin {
namespace {

constexpr const char* kCode = "600000";

struct Ground {
  Ground() : simulator(sim::SimOptions{"2026-12-11", "15:30"}) {
    simulator.Start();
    sites.siteA = sites.quote1 = sites.quote2 = simulator.HostPort();
    form.SetDialogs(&dialogs);
    form.单选框_历史.SetSelected(true);
    form.组合框1.SetCurrentSelection(1);
    form.编辑框_股票代码.SetContent(kCode);
    SetupFlowGrids(form);
  }
  ~Ground() { form.SetDialogs(nullptr); }

  Text Fetch(const Text& host, const Text& path) const {
    return BytesToText(QCoro::waitFor(FetchPage(SiteSettings::Url(host, path))));
  }

  sim::SimServer simulator;
  SiteSettings sites;
  testing::RecordingDialogs dialogs;
  MainForm form;
  QueryState queries;
};

// Made on first use and ended before the application object, which the form needs.
std::unique_ptr<Ground> theGround;

Ground& TheGround() {
  if (!theGround) {
    theGround = std::make_unique<Ground>();
  }
  return *theGround;
}

void ParseOnly(benchmark::State& state, const Text& page, FlowMode mode) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(ParseFlowPage(page, mode));
  }
}

void History60Parse(benchmark::State& state) {
  ParseOnly(state, TheGround().Fetch(TheGround().sites.siteA, FlowHistoryPath(kCode, 60)),
            FlowMode::kHistory);
}
BENCHMARK(History60Parse)->Unit(benchmark::kMicrosecond);

void ParseIntoGrid(benchmark::State& state, const Text& page, FlowMode mode) {
  Ground& ground = TheGround();
  for (auto _ : state) {
    const FlowPage flow = ParseFlowPage(page, mode);
    benchmark::DoNotOptimize(ShowFlowPage(ground.form, ground.queries, flow));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(page.size()));
}

void History60IntoGrid(benchmark::State& state) {
  const Text page = TheGround().Fetch(TheGround().sites.siteA, FlowHistoryPath(kCode, 60));
  ParseIntoGrid(state, page, FlowMode::kHistory);
}
BENCHMARK(History60IntoGrid)->Unit(benchmark::kMicrosecond);

void RealTimeDayIntoGrid(benchmark::State& state) {
  const Text page = TheGround().Fetch(TheGround().sites.siteA, FlowRealTimePath(kCode));
  ParseIntoGrid(state, page, FlowMode::kRealTime);
}
BENCHMARK(RealTimeDayIntoGrid)->Unit(benchmark::kMicrosecond);

// range(0): the combo item (1: 5 days, 5: 60 days).
void WholeQuery(benchmark::State& state) {
  Ground& ground = TheGround();
  ground.form.组合框1.SetCurrentSelection(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    QCoro::waitFor(QueryCapitalFlow(ground.form, ground.queries, ground.sites));
  }
  if (!ground.dialogs.messages.empty()) {
    state.SkipWithError("the query showed a message");
  }
}
BENCHMARK(WholeQuery)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void TwoPlainFetches(benchmark::State& state) {
  Ground& ground = TheGround();
  const int days = state.range(0) == 5 ? 60 : 5;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ground.Fetch(ground.sites.siteA, FlowHistoryPath(kCode, days)));
    benchmark::DoNotOptimize(ground.Fetch(ground.sites.quote1, QuoteStation1Path(kCode)));
  }
}
BENCHMARK(TwoPlainFetches)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zembrin

int main(int argc, char** argv) {
  return zembrin::bench::RunOffscreenBenchmarks(argc, argv, [] { zembrin::theGround.reset(); });
}
