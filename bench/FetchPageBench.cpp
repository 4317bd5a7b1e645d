// SPDX-License-Identifier: GPL-3.0-or-later
// What the worker thread and the event-loop wait add to one page fetch: FetchPage against a
// plain blocking libcurl GET of the same 60 KB page from a server on the loopback interface.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <QCoreApplication>

#include <chrono>
#include <string>
#include <thread>

#include "tests/support/LoopbackServer.h"
#include "web/FetchPage.h"
#include "web/HttpRequest.h"

namespace {

constexpr std::size_t kPageBytes = 60 * 1024;

class PageServer {
 public:
  std::string Url() const { return server_.Url("/page.html"); }

 private:
  std::string page_ = std::string(kPageBytes, 'x');
  zembrin::testing::LoopbackServer server_{[this](httplib::Server& server) {
    server.Get("/page.html", [this](const httplib::Request&, httplib::Response& response) {
      response.set_content(page_, "text/html");
    });
  }};
};

PageServer& Server() {
  static PageServer server;
  return server;
}

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

// One handle per GET, as FetchPage makes one per exchange.
void PlainCurlGet(benchmark::State& state) {
  const std::string url = Server().Url();
  for (auto _ : state) {
    std::string body;
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    curl_easy_perform(easy);
    curl_easy_cleanup(easy);
    if (body.size() != kPageBytes) state.SkipWithError("short page");
    benchmark::DoNotOptimize(body);
  }
}

void FetchPageGet(benchmark::State& state) {
  const std::string url = Server().Url();
  for (auto _ : state) {
    const zembrin::Bytes body = QCoro::waitFor(zembrin::FetchPage(url));
    if (body.size() != kPageBytes) state.SkipWithError("short page");
    benchmark::DoNotOptimize(body);
  }
}

// The exchange alone, on the calling thread: splits FetchPage's cost into client and wait.
void HttpRequestOnly(benchmark::State& state) {
  zembrin::Request request;
  request.url = Server().Url();
  for (auto _ : state) {
    const zembrin::Reply reply = zembrin::HttpRequest(request);
    if (reply.body.size() != kPageBytes) state.SkipWithError("short page");
    benchmark::DoNotOptimize(reply);
  }
}

BENCHMARK(PlainCurlGet)->UseRealTime()->Unit(benchmark::kMicrosecond)->Repetitions(30);
BENCHMARK(HttpRequestOnly)->UseRealTime()->Unit(benchmark::kMicrosecond)->Repetitions(30);
BENCHMARK(FetchPageGet)->UseRealTime()->Unit(benchmark::kMicrosecond)->Repetitions(30);

}  // namespace

int main(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_ALL);
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
