// SPDX-License-Identifier: GPL-3.0-or-later
// Every page of one stock from the simulator over loopback (one keep-alive client), and the
// generation of the same pages without the network.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <string>
#include <vector>

#include "sim/Calendar.h"
#include "sim/Pages.h"
#include "sim/SimServer.h"
#include "sim/Universe.h"
#include "web/SiteSettings.h"

namespace {

using zembrin::sim::SimOptions;
using zembrin::sim::SimServer;

// The list is built once. The blog paths take the uin and blog ids from default SiteSettings. The
// ten entries are the ten indices that DenseRange(0, 9) passes to BM_PageOverLoopback.
const std::vector<std::string>& Paths() {
  static const std::vector<std::string> paths = [] {
    const zembrin::SiteSettings sites;
    const std::string blog = "/cgi-bin/blognew/blog_output_data?uin=" + sites.blogUin +
                             "&mode=2&numperpage=15&property=GoRE&blogid=";
    return std::vector<std::string>{
        "/history/600000/60/1.html",
        "/now/600000.html",
        "/board.html",
        "/N_StockQuote.aspx?StockCode=600000&StockMarket=1",
        "/scripts/quoteISAPI.dll?MFCISAPICommand=dghq&code=shag600000",
        "/quote/html/zj/600000.html",
        "/stockxview.aspx?stockcode=600000",
        blog + sites.accountBlogId,
        blog + sites.updateBlogId,
        sites.forumBoard + "/msgview-1001700-6.html",
    };
  }();
  return paths;
}

// The server and its port are function-local statics, so Start runs once, on the first call, and
// every benchmark shares one simulator.
SimServer& Server() {
  static SimServer server(SimOptions{"2026-12-11", "15:30"});
  static const int port = server.Start();
  (void)port;
  return server;
}

void BM_PageOverLoopback(benchmark::State& state) {
  const std::string& path = Paths()[static_cast<std::size_t>(state.range(0))];
  // Each run opens its own client. Keep-alive lets the iterations reuse one connection, and
  // disabling Nagle's delay sends each small request at once.
  httplib::Client client("127.0.0.1", Server().Port());
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto result = client.Get(path.c_str());
    // A missing reply or any status other than 200 ends the run with an error.
    if (!result || result->status != 200) {
      state.SkipWithError("no answer");
      break;
    }
    bytes = result->body.size();
  }
  // The label keeps the first 40 characters of the path and the size of the last body received.
  state.SetLabel(path.substr(0, 40) + " (" + std::to_string(bytes) + " bytes)");
}
BENCHMARK(BM_PageOverLoopback)->DenseRange(0, 9)->Unit(benchmark::kMicrosecond);

void BM_AllPagesOfOneStock(benchmark::State& state) {
  httplib::Client client("127.0.0.1", Server().Port());
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  for (auto _ : state) {
    // The replies are not inspected here; only the round trips of all ten pages are timed.
    for (const std::string& path : Paths()) benchmark::DoNotOptimize(client.Get(path.c_str()));
  }
}
BENCHMARK(BM_AllPagesOfOneStock)->Unit(benchmark::kMillisecond);

void BM_GenerateHistory60(benchmark::State& state) {
  // This is the same fixed moment the server was given, so the generated pages match those served
  // over loopback.
  const auto moment = zembrin::sim::MomentAt(*zembrin::sim::ParseDate("2026-12-11"), 15 * 60 + 30);
  const auto& stock = *zembrin::sim::FindStock("600000");
  for (auto _ : state) benchmark::DoNotOptimize(zembrin::sim::HistoryPage(stock, moment, 60));
}
BENCHMARK(BM_GenerateHistory60)->Unit(benchmark::kMicrosecond);

void BM_GenerateRealtime(benchmark::State& state) {
  const auto moment = zembrin::sim::MomentAt(*zembrin::sim::ParseDate("2026-12-11"), 15 * 60 + 30);
  const auto& stock = *zembrin::sim::FindStock("600000");
  for (auto _ : state) benchmark::DoNotOptimize(zembrin::sim::RealtimePage(stock, moment));
}
BENCHMARK(BM_GenerateRealtime)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
