// SPDX-License-Identifier: GPL-3.0-or-later
// Ten minutes of live use on a simulated clock: a 500-code watchlist refreshed every five
// seconds, the securities listing walked at the start and every minute after, and a query every
// three seconds (the flow grid with both quote stations, and in turn the sector ranking, the
// holder bars, the retail trend and the clinic), all through the process's one LiveFetcher.
// Every live host is a simulator of its own on loopback, whose request log is stamped on the
// same simulated clock; the figure is the most requests any one host received within any one
// second of it (counter busiest_per_host_second; the services ban above one). The clock moves
// only while no request is in flight, to the earliest moment a waiting request or loop is due,
// so ten minutes take a few seconds of real time and every request keeps its place in time.
#include <benchmark/benchmark.h>

#include <qcoro/qcorotask.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

#include "bench/OffscreenBenchmarks.h"
#include "live/LiveHosts.h"
#include "shell/SecurityList.h"
#include "sim/RequestLog.h"
#include "sim/SimServer.h"
#include "sim/Universe.h"
#include "sources/LiveFetch.h"
#include "sources/LiveMarketSource.h"
#include "sources/WatchSource.h"
#include "web/AsyncWait.h"
#include "web/FetchPage.h"

namespace zembrin {
namespace {

constexpr LiveMillis kSession = 10 * 60 * 1000;
constexpr LiveMillis kWatchEvery = 5 * 1000;
constexpr LiveMillis kListingEvery = 60 * 1000;
constexpr LiveMillis kQueryEvery = 3 * 1000;
constexpr std::size_t kWatched = 500;

// Simulated time: waits register when they are due; the clock jumps to the earliest of them
// once nothing is in flight on the network.
struct SimulatedTime {
  std::atomic<LiveMillis> now{0};
  std::multiset<LiveMillis> due;  // the window's thread only
  int inFlight = 0;

  QCoro::Task<bool> Wait(LiveMillis ms, std::stop_token stop) {
    const LiveMillis deadline = now.load() + std::max<LiveMillis>(ms, 0);
    const auto mine = due.insert(deadline);
    while (now.load() < deadline && !stop.stop_requested()) {
      if (inFlight == 0 && *due.begin() > now.load()) now = *due.begin();
      if (now.load() >= deadline) break;
      // A millisecond of real time: the workers' answers come in meanwhile.
      co_await SleepFor(std::chrono::milliseconds(1), {});
    }
    due.erase(mine);
    co_return !stop.stop_requested();
  }
};

// The hosts a session asks, in the order of LiveHosts' variables, and the simulators behind them.
struct Hosts {
  explicit Hosts(SimulatedTime& time) {
    for (const live::HostVariable& variable : live::kHostVariables) {
      auto server = std::make_unique<sim::SimServer>(
          sim::SimOptions{"2026-12-11", "10:30", [&time] { return time.now.load(); }});
      if (server->Start() <= 0) continue;
      hosts.*variable.base = "http://" + server->HostPort();
      servers.push_back(std::move(server));
    }
  }
  std::vector<sim::LoggedRequest> Log() const {
    std::vector<sim::LoggedRequest> all;
    for (const auto& server : servers) {
      const std::vector<sim::LoggedRequest> log = server->RequestLog();
      all.insert(all.end(), log.begin(), log.end());
    }
    return all;
  }

  live::LiveHosts hosts;
  std::vector<std::unique_ptr<sim::SimServer>> servers;
};

// 500 codes, the simulator's stocks spread among made-up ones so that every batch of a hundred
// holds some it knows.
std::vector<Text> WatchedCodes() {
  std::vector<Text> known;
  for (const sim::Stock& stock : sim::Stocks()) known.push_back(stock.code);
  std::vector<Text> codes;
  for (std::size_t i = 0; codes.size() < kWatched; ++i) {
    if (i % 9 == 0 && i / 9 < known.size()) {
      codes.push_back(known[i / 9]);
    } else {
      codes.push_back(std::to_string(600100 + i));
    }
  }
  return codes;
}

QCoro::Task<> WatchLoop(LiveFetcher& fetcher, SimulatedTime& time, std::vector<Text> codes) {
  while (time.now.load() < kSession) {
    const LiveMillis started = time.now.load();
    co_await FetchLiveWatch(fetcher, nullptr, codes, {});
    co_await time.Wait(std::max<LiveMillis>(started + kWatchEvery - time.now.load(), 0), {});
  }
}

QCoro::Task<> ListingLoop(LiveFetcher& fetcher, SimulatedTime& time) {
  while (time.now.load() < kSession) {
    const LiveMillis started = time.now.load();
    co_await WalkSecurityList(LiveListingPages(fetcher), 0, {});
    co_await time.Wait(std::max<LiveMillis>(started + kListingEvery - time.now.load(), 0), {});
  }
}

// One query of the turn: the flow grid with its quotes, then one other page.
QCoro::Task<> OneQuery(LiveMarketSource& source, int turn, Text code, std::stop_token stop) {
  // Named, not temporaries of the co_await: GCC 12 destroys those twice.
  const FlowQuestion question{code, true, false, 20};
  co_await source.Flow(question, stop);
  co_await source.StationQuoteOf(1, code, code, stop);
  co_await source.StationQuoteOf(2, code, code, stop);
  switch (turn % 4) {
    case 0:
      co_await source.Sectors(stop);
      break;
    case 1:
      co_await source.Holders(code, stop);
      break;
    case 2:
      co_await source.RetailTrend(code, stop);
      break;
    default:
      co_await source.Clinic(code, stop);
      break;
  }
}

QCoro::Task<> QueryLoop(LiveMarketSource& source, SimulatedTime& time, int& queries) {
  const std::vector<Text> codes = {"600000", "600519", "000001", "300750", "000002"};
  std::vector<QCoro::Task<>> running;
  std::stop_source newest;
  for (int turn = 0; time.now.load() < kSession; ++turn) {
    // A newer query stops the one before, as a user who presses Enter again does.
    newest.request_stop();
    newest = std::stop_source();
    running.push_back(OneQuery(source, turn, codes[static_cast<std::size_t>(turn) % codes.size()],
                               newest.get_token()));
    ++queries;
    co_await time.Wait(kQueryEvery, {});
  }
  for (QCoro::Task<>& query : running) co_await query;
}

QCoro::Task<> Session(LiveFetcher& fetcher, SimulatedTime& time, int& queries) {
  LiveMarketSource source(fetcher, nullptr);
  QCoro::Task<> watch = WatchLoop(fetcher, time, WatchedCodes());
  QCoro::Task<> listing = ListingLoop(fetcher, time);
  QCoro::Task<> asking = QueryLoop(source, time, queries);
  co_await watch;
  co_await listing;
  co_await asking;
}

void PoliteSession(benchmark::State& state) {
  for (auto _ : state) {
    SimulatedTime time;
    Hosts hosts(time);
    if (hosts.servers.size() != std::size(live::kHostVariables)) {
      state.SkipWithError("a simulator did not start");
      return;
    }
    LiveClock clock{[&time] { return time.now.load(); },
                    [&time](LiveMillis ms, std::stop_token stop) { return time.Wait(ms, stop); },
                    [&time] { return 1796956200 + time.now.load() / 1000; },  // 10:30 in China
                    [engine = std::make_shared<std::uint32_t>(20261211)] {
                      *engine = *engine * 1664525u + 1013904223u;
                      return static_cast<double>(*engine >> 8) / static_cast<double>(1u << 24);
                    }};
    LiveFetcher fetcher(hosts.hosts, clock,
                        [&time](Request request, ReplyDigest digest) -> QCoro::Task<Reply> {
                          ++time.inFlight;
                          Reply reply = co_await Fetch(std::move(request), std::move(digest));
                          --time.inFlight;
                          co_return reply;
                        });
    int queries = 0;
    QCoro::waitFor(Session(fetcher, time, queries));
    const std::vector<sim::LoggedRequest> log = hosts.Log();
    const sim::BusiestSecond busiest = sim::BusiestSecondOf(log);
    state.counters["busiest_per_host_second"] = busiest.requests;
    state.counters["requests"] = static_cast<double>(log.size());
    state.counters["queries"] = queries;
    state.counters["simulated_s"] = static_cast<double>(time.now.load()) / 1000.0;
    std::set<std::string> asked;
    for (const sim::LoggedRequest& request : log) asked.insert(request.host);
    state.counters["hosts"] = static_cast<double>(asked.size());
  }
}
BENCHMARK(PoliteSession)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zembrin

int main(int argc, char** argv) {
  return zembrin::bench::RunOffscreenBenchmarks(argc, argv);
}
