// SPDX-License-Identifier: GPL-3.0-or-later
// How long the window can go without handling an event while a page is on its way: a 1 ms
// precise timer on the user-interface thread notes the largest gap between two of its ticks.
//
// - QuietLoop: the event loop with nothing else to do, for as long as a slow page takes;
//   the machine's own scheduling noise, the floor of every other figure.
// - TricklingPage: FetchPage waits for a 60 KB page that a server sends in 1 KB pieces, one
//   every 15 ms (about 0.9 s in all).
// - LargePage: FetchPage waits for a 2 MB page sent at full speed, 200 ms after the request.
// - HostileJsonReply/1 and /8: a live daily-flow request answered, 200 ms after it, with a
//   JSON object holding nothing but nested brackets, 1 MiB (the JSON services' body cap) or
//   8 MiB (cut off at the cap); the reply is read on the fetch's worker. Its counter
//   peak_rss_growth_mb is the process's peak resident size after the run less before it, so it
//   is meaningful only with the case run alone (--benchmark_filter=HostileJsonReply/8).
// - QueryWithSlowFlowPage: the shown window of the real program, Enter pressed, while the
//   simulator holds the flow page back for 500 ms; the gaps then also hold the query's own
//   work once the page is there (parsing, grids, summary, quote).
//
// Each repetition is one wait; the figure to quote is the median over the repetitions of the
// longest gap (counter longest_gap_ms).
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <sys/resource.h>

#include "bench/OffscreenBenchmarks.h"
#include "bench/SimulatedProgram.h"
#include "live/Readers.h"
#include "live/ServiceUrls.h"
#include "sources/LiveFetch.h"
#include "tests/support/LoopbackServer.h"
#include "web/FetchPage.h"

namespace zembrin {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kPieceBytes = 1024;
constexpr std::size_t kPieces = 60;
constexpr auto kPieceInterval = std::chrono::milliseconds(15);
constexpr int kQuietLoopMs = 900;
constexpr std::size_t kLargePageBytes = 2 * 1024 * 1024;

// Sends /slow.html in kPieces pieces of kPieceBytes, one every kPieceInterval.
void RouteSlowPage(httplib::Server& server) {
  server.Get("/slow.html", [](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider(
        "text/html", [sent = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
          std::this_thread::sleep_for(kPieceInterval);
          const std::string piece(kPieceBytes, 'x');
          if (!sink.write(piece.data(), piece.size())) return false;
          if (++sent == kPieces) sink.done();
          return true;
        });
  });
}

// The pause lets the ticker run before the page arrives, so the gap around its arrival is
// measured between ticks and not from the start.
void RouteLargePage(httplib::Server& server) {
  server.Get("/large.html", [](const httplib::Request&, httplib::Response& response) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    response.set_content(std::string(kLargePageBytes, 'x'), "text/html");
  });
}

// Ticks every millisecond while `wait` runs and reports the largest gap between two ticks (or
// between the start and the first tick, or the last tick and the end).
struct Gaps {
  double longestMs = 0;
  int ticks = 0;
};

Gaps MeasureGaps(const std::function<void()>& wait) {
  Gaps gaps;
  auto last = Clock::now();
  auto note = [&gaps, &last] {
    const auto now = Clock::now();
    gaps.longestMs =
        std::max(gaps.longestMs, std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
  };
  QTimer ticker;
  ticker.setTimerType(Qt::PreciseTimer);
  ticker.setInterval(1);
  QObject::connect(&ticker, &QTimer::timeout, [&gaps, &note] {
    note();
    ++gaps.ticks;
  });
  ticker.start();
  last = Clock::now();
  wait();
  note();
  ticker.stop();
  return gaps;
}

void Report(benchmark::State& state, double longestMs, int ticks, int repetitionsRun) {
  state.counters["longest_gap_ms"] = longestMs / repetitionsRun;
  state.counters["ticks"] = static_cast<double>(ticks) / repetitionsRun;
}

void QuietLoop(benchmark::State& state) {
  double longest = 0;
  int ticks = 0;
  for (auto _ : state) {
    const Gaps gaps = MeasureGaps([] {
      QEventLoop loop;
      QTimer::singleShot(kQuietLoopMs, &loop, &QEventLoop::quit);
      loop.exec();
    });
    longest += gaps.longestMs;
    ticks += gaps.ticks;
  }
  Report(state, longest, ticks, static_cast<int>(state.iterations()));
}

void TricklingPage(benchmark::State& state) {
  static testing::LoopbackServer server(RouteSlowPage);
  const std::string url = server.Url("/slow.html");
  double longest = 0;
  int ticks = 0;
  for (auto _ : state) {
    Bytes body;
    const Gaps gaps = MeasureGaps([&body, &url] { body = QCoro::waitFor(FetchPage(url)); });
    if (body.size() != kPieceBytes * kPieces) state.SkipWithError("the page came short");
    longest += gaps.longestMs;
    ticks += gaps.ticks;
  }
  Report(state, longest, ticks, static_cast<int>(state.iterations()));
}

void LargePage(benchmark::State& state) {
  static testing::LoopbackServer server(RouteLargePage);
  const std::string url = server.Url("/large.html");
  double longest = 0;
  int ticks = 0;
  for (auto _ : state) {
    Bytes body;
    const Gaps gaps = MeasureGaps([&body, &url] { body = QCoro::waitFor(FetchPage(url)); });
    if (body.size() != kLargePageBytes) state.SkipWithError("the page came short");
    longest += gaps.longestMs;
    ticks += gaps.ticks;
  }
  Report(state, longest, ticks, static_cast<int>(state.iterations()));
}

long PeakResidentKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void HostileJsonReply(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * 1024 * 1024;
  const std::string body = "{\"data\":" + std::string(bytes - 8, '[');
  testing::LoopbackServer server([&body](httplib::Server& routes) {
    routes.Get(R"(/api/.*)", [&body](const httplib::Request&, httplib::Response& response) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      response.set_content(body, "application/json");
    });
  });
  live::LiveHosts hosts;
  hosts.history = "http://" + server.HostPort();
  LiveFetcher fetcher(hosts);
  const long before = PeakResidentKb();
  double longest = 0;
  int ticks = 0;
  for (auto _ : state) {
    LiveAnswer<live::FlowHistory> answer;
    const Gaps gaps = MeasureGaps([&fetcher, &answer] {
      answer = QCoro::waitFor(fetcher.Read(
          live::LiveService::kFlowHistory,
          live::FlowHistoryUrl(fetcher.BaseOf(live::LiveService::kFlowHistory), "600000"), {},
          &live::ReadFlowHistory));
    });
    if (answer.value) state.SkipWithError("a hostile reply was read as data");
    longest += gaps.longestMs;
    ticks += gaps.ticks;
  }
  Report(state, longest, ticks, static_cast<int>(state.iterations()));
  state.counters["peak_rss_growth_mb"] = static_cast<double>(PeakResidentKb() - before) / 1024.0;
}

std::unique_ptr<bench::SimulatedProgram> theProgram;

void QueryWithSlowFlowPage(benchmark::State& state) {
  if (!theProgram) theProgram = std::make_unique<bench::SimulatedProgram>("600000");
  bench::SimulatedProgram& program = *theProgram;
  double longest = 0;
  int ticks = 0;
  for (auto _ : state) {
    program.simulator.SetFault("history", "delay", 500, 1);
    const Gaps gaps = MeasureGaps([&program] { program.PressEnter(); });
    longest += gaps.longestMs;
    ticks += gaps.ticks;
  }
  if (!program.dialogs.messages.empty()) state.SkipWithError("the query showed a message");
  Report(state, longest, ticks, static_cast<int>(state.iterations()));
}

void Register(const char* name, void (*function)(benchmark::State&)) {
  benchmark::RegisterBenchmark(name, function)
      ->Iterations(1)
      ->Repetitions(15)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond)
      ->ReportAggregatesOnly(true);
}

}  // namespace
}  // namespace zembrin

int main(int argc, char** argv) {
  zembrin::Register("QuietLoop", zembrin::QuietLoop);
  zembrin::Register("TricklingPage", zembrin::TricklingPage);
  zembrin::Register("LargePage", zembrin::LargePage);
  zembrin::Register("QueryWithSlowFlowPage", zembrin::QueryWithSlowFlowPage);
  for (const int mebibytes : {1, 8}) {
    benchmark::RegisterBenchmark("HostileJsonReply", zembrin::HostileJsonReply)
        ->Arg(mebibytes)
        ->Iterations(1)
        ->Repetitions(5)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->ReportAggregatesOnly(true);
  }
  return zembrin::bench::RunOffscreenBenchmarks(argc, argv, [] { zembrin::theProgram.reset(); });
}
