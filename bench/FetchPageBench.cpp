// What the worker thread and the event-loop wait add to one page fetch: FetchPage against a
// plain blocking libcurl GET of the same 60 KB page from a server on the loopback interface.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <QCoreApplication>

#include <chrono>
#include <string>
#include <thread>

#include "web/FetchPage.h"
#include "web/HttpRequest.h"

namespace {

constexpr std::size_t kPageBytes = 60 * 1024;

class PageServer {
 public:
  PageServer() : page_(kPageBytes, 'x') {
    server_.Get("/page.html", [this](const httplib::Request&, httplib::Response& response) {
      response.set_content(page_, "text/html");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~PageServer() {
    server_.stop();
    thread_.join();
  }
  PageServer(const PageServer&) = delete;
  PageServer& operator=(const PageServer&) = delete;

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/page.html"; }

 private:
  httplib::Server server_;
  std::string page_;
  int port_ = 0;
  std::thread thread_;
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
    const zembrin::Bytes body = zembrin::FetchPage(url);
    if (body.size() != kPageBytes) state.SkipWithError("short page");
    benchmark::DoNotOptimize(body);
  }
}

// The exchange alone, on the calling thread: splits FetchPage's cost into client and wait.
void HttpRequestOnly(benchmark::State& state) {
  const std::string url = Server().Url();
  for (auto _ : state) {
    zembrin::WorkerParams record;
    record.WriteText(zembrin::kRequestMarker);
    record.WriteText(url);
    for (int field = 0; field < 6; ++field) record.WriteText("");
    zembrin::HttpRequest(&record);
    record.Rewind();
    record.ReadText();
    record.ReadText();
    if (record.ReadBytes().size() != kPageBytes) state.SkipWithError("short page");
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
