// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/SimServer.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <httplib.h>

#include "sim/Calendar.h"
#include "sim/Faults.h"
#include "sim/Levers.h"
#include "sim/Router.h"
#include "web/SiteSettings.h"

namespace zembrin::sim {

namespace {

std::string AddressOf(const sockaddr_storage& address) {
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
  } else if (address.ss_family == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text,
              sizeof text);
  }
  return text;
}

int PortOf(const sockaddr_storage& address) {
  if (address.ss_family == AF_INET) {
    return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
  }
  if (address.ss_family == AF_INET6) {
    return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
  }
  return -1;
}

// The library does not hand its socket to a handler; the connection being served is the one
// socket of this process whose two ends have the request's ports and the client's address.
int FindConnection(const httplib::Request& request) {
  DIR* directory = opendir("/proc/self/fd");
  if (directory == nullptr) return -1;
  int found = -1;
  while (const dirent* entry = readdir(directory)) {
    char* end = nullptr;
    const long fd = std::strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0' || fd == dirfd(directory)) continue;
    sockaddr_storage peer{};
    sockaddr_storage local{};
    socklen_t peerSize = sizeof peer;
    socklen_t localSize = sizeof local;
    const int sock = static_cast<int>(fd);
    if (getpeername(sock, reinterpret_cast<sockaddr*>(&peer), &peerSize) == 0 &&
        getsockname(sock, reinterpret_cast<sockaddr*>(&local), &localSize) == 0 &&
        PortOf(peer) == request.remote_port && PortOf(local) == request.local_port &&
        AddressOf(peer) == request.remote_addr) {
      found = sock;
      break;
    }
  }
  closedir(directory);
  return found;
}

// Aborts the connection with a reset. The socket number is then pointed at /dev/null, so that
// the library's own writes go nowhere and its close releases that instead; nothing reaches
// the client but the reset.
void ResetConnection(const httplib::Request& request) {
  const int sock = FindConnection(request);
  if (sock < 0) return;
  const linger abort{1, 0};
  setsockopt(sock, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  const int sink = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (sink < 0) {
    shutdown(sock, SHUT_RDWR);
    return;
  }
  dup2(sink, sock);  // closes the socket, which sends the reset
  close(sink);
}

// "[v6]:port", "name:port" or "name": the name alone, in lower case.
std::string HostName(std::string header) {
  if (!header.empty() && header.front() == '[') {
    header.resize(std::min(header.size(), header.find(']') + 1));
  } else if (const std::size_t colon = header.find(':'); colon != std::string::npos) {
    header.resize(colon);
  }
  for (char& c : header) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return header;
}

// The links a page makes back to this simulator name the address it was started on: the Host
// header is the client's to choose and ends up inside pages.
SimRequest ToSimRequest(const httplib::Request& request, const std::string& hostPort) {
  SimRequest simRequest;
  simRequest.path = request.path;
  for (const auto& [key, value] : request.params) simRequest.params.emplace(key, value);
  simRequest.hostPort = hostPort;
  simRequest.host = HostName(request.get_header_value("Host"));
  if (const auto mark = request.target.find('?'); mark != std::string::npos) {
    simRequest.rawQuery = request.target.substr(mark + 1);
  }
  return simRequest;
}

void Send(httplib::Response& response, const SimAnswer& answer) {
  response.status = answer.status;
  response.set_content(answer.body, answer.contentType.c_str());
}

void PlainAnswer(httplib::Response& response, int status, const std::string& text) {
  response.status = status;
  response.set_content(text + "\n", "text/plain; charset=us-ascii");
}

// Connections go to the page workers while one of them is free, else to a few spare threads, so
// that the fault switch still answers while every page worker waits out a delay fault. A page
// worker that comes free also takes what waits for the spare threads.
class SimWorkers : public httplib::TaskQueue {
 public:
  SimWorkers() {
    for (int i = 0; i < kPageWorkers; ++i) threads_.emplace_back([this] { Work(false); });
    for (int i = 0; i < kSpareWorkers; ++i) threads_.emplace_back([this] { Work(true); });
  }

  void enqueue(std::function<void()> job) override {
    {
      const std::lock_guard lock(mutex_);
      auto& jobs = idlePageWorkers_ > pageJobs_.size() ? pageJobs_ : spareJobs_;
      jobs.push_back(std::move(job));
    }
    wake_.notify_all();
  }

  void shutdown() override {
    {
      const std::lock_guard lock(mutex_);
      shutdown_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

 private:
  std::function<void()> Next(bool spare) {
    std::unique_lock lock(mutex_);
    if (!spare) ++idlePageWorkers_;
    wake_.wait(lock,
               [&] { return shutdown_ || !spareJobs_.empty() || (!spare && !pageJobs_.empty()); });
    if (!spare) --idlePageWorkers_;
    auto& jobs = !spare && !pageJobs_.empty() ? pageJobs_ : spareJobs_;
    if (jobs.empty()) return {};  // shutting down with nothing left
    std::function<void()> job = std::move(jobs.front());
    jobs.pop_front();
    return job;
  }

  void Work(bool spare) {
    while (std::function<void()> job = Next(spare)) job();
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> pageJobs_;
  std::deque<std::function<void()>> spareJobs_;
  std::size_t idlePageWorkers_ = 0;
  bool shutdown_ = false;
  std::vector<std::thread> threads_;
};

// The body of a POST, read only up to the cap; nothing when it is longer or cannot be read.
std::optional<std::string> CappedBody(const httplib::ContentReader& reader) {
  std::string body;
  bool tooLong = false;
  // The library itself skips a body whose announced length passes the cap, and reports false.
  const bool read = reader([&](const char* data, std::size_t length) {
    if (body.size() + length > kMaxRequestBody) {
      tooLong = true;
      return false;
    }
    body.append(data, length);
    return true;
  });
  if (tooLong || !read) return std::nullopt;
  return body;
}

}  // namespace

bool IsLoopbackHost(const std::string& host) {
  if (host == "localhost" || host == "::1" || host == "[::1]") return true;
  in_addr address{};
  return inet_pton(AF_INET, host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

struct SimServer::Impl {
  explicit Impl(SimOptions simOptions) : options(std::move(simOptions)) {}

  bool ReadOptions() {
    if (!options.date.empty()) {
      fixedDate = ParseDate(options.date);
      if (!fixedDate) return false;
    }
    if (!options.time.empty()) {
      fixedClock = ParseClock(options.time);
      if (!fixedClock) return false;
    }
    return true;
  }

  long long Stamp() const {
    if (options.logClock) return options.logClock();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }

  MarketMoment Now() const {
    return MomentAt(fixedDate ? *fixedDate : BeijingToday(),
                    fixedClock ? *fixedClock : BeijingClock());
  }

  // Waits in short steps so that stopping the server never waits for a long delay.
  void Pause(int ms) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!stopping && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  void Handle(const httplib::Request& request, httplib::Response& response) {
    const SimRequest simRequest = ToSimRequest(request, hostPort);
    if (simRequest.path == kControlPath || simRequest.path == kLeverPath) {
      // A page in any browser can make a GET; switching faults takes a deliberate POST.
      response.set_header("Allow", "POST");
      PlainAnswer(response, 405, "the fault switch takes POST");
      return;
    }
    const Site site = SiteOf(simRequest, sites);
    const std::size_t mark = request.target.find('?');
    log.Add({Stamp(), request.get_header_value("Host"), std::string(NameOf(site)), request.path,
             mark == std::string::npos ? std::string() : request.target.substr(mark + 1)});
    const Fault fault = faults.Take(site);
    if (fault.kind == FaultKind::kReset) {
      ResetConnection(request);
      return;
    }
    if (fault.kind == FaultKind::kDelay) Pause(fault.delayMs);
    const Variant variant = fault.kind == FaultKind::kPage ? fault.variant : Variant::kNormal;
    SimAnswer answer = Answer(simRequest, site, Now(), variant, sites, levers.Snapshot());
    if (fault.kind == FaultKind::kEmpty) answer.body.clear();
    Send(response, answer);
  }

  // The switch's keys come in the query, in a form body, or both.
  void HandlePost(const httplib::Request& request, httplib::Response& response,
                  const httplib::ContentReader& reader) {
    if (request.path != kControlPath && request.path != kLeverPath) {
      response.set_header("Allow", "GET");
      PlainAnswer(response, 405, "pages take GET");
      return;
    }
    const std::optional<std::string> body = CappedBody(reader);
    if (!body) {
      response.set_header("Connection", "close");
      PlainAnswer(response, 413, "the body is longer than " + std::to_string(kMaxRequestBody));
      return;
    }
    SimRequest simRequest = ToSimRequest(request, hostPort);
    httplib::Params form;
    httplib::detail::parse_query_text(*body, form);
    for (const auto& [key, value] : form) simRequest.params.emplace(key, value);
    Send(response, request.path == kLeverPath ? ControlLevers(simRequest, levers)
                                              : ControlFaults(simRequest, faults));
  }

  SimOptions options;
  std::optional<DayNumber> fixedDate;
  std::optional<int> fixedClock;
  const SiteSettings sites{};
  FaultTable faults;
  LeverTable levers;
  sim::RequestLog log;
  httplib::Server server;
  std::thread thread;
  std::atomic<bool> stopping{false};
  int port = -1;
  std::string hostPort;
};

SimServer::SimServer(SimOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

SimServer::~SimServer() {
  Stop();
}

int SimServer::Start(int port, const std::string& host) {
  if (impl_->thread.joinable() || !impl_->ReadOptions()) return -1;
  Impl& impl = *impl_;
  impl.server.set_keep_alive_timeout(1);
  impl.server.set_tcp_nodelay(true);
  // The library's default also sets SO_REUSEPORT, which would let a second simulator share the
  // port silently; a taken port must fail instead.
  impl.server.set_socket_options([](socket_t sock) {
    const int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  impl.server.new_task_queue = [] { return new SimWorkers; };
  impl.server.set_payload_max_length(kMaxRequestBody);
  // Anything but GET, HEAD and POST is refused before its body is read.
  // A POST that announces no body has none, and is answered here: the library would wait for
  // the client to close.
  impl.server.set_pre_routing_handler(
      [&impl](const httplib::Request& request, httplib::Response& response) {
        if (request.method == "POST" && !request.has_header("Content-Length") &&
            !request.has_header("Transfer-Encoding")) {
          const httplib::ContentReader none(
              [](httplib::ContentReceiver) { return true; },
              [](httplib::MultipartContentHeader, httplib::ContentReceiver) { return true; });
          impl.HandlePost(request, response, none);
          return httplib::Server::HandlerResponse::Handled;
        }
        if (request.method == "GET" || request.method == "HEAD" || request.method == "POST") {
          return httplib::Server::HandlerResponse::Unhandled;
        }
        response.set_header("Allow", "GET, HEAD, POST");
        response.set_header("Connection", "close");
        PlainAnswer(response, 405, "method not allowed");
        return httplib::Server::HandlerResponse::Handled;
      });
  impl.server.Get(".*", [&impl](const httplib::Request& request, httplib::Response& response) {
    impl.Handle(request, response);
  });
  impl.server.Post(".*", [&impl](const httplib::Request& request, httplib::Response& response,
                                 const httplib::ContentReader& reader) {
    impl.HandlePost(request, response, reader);
  });
  const int bound = port == 0 ? impl.server.bind_to_any_port(host)
                              : (impl.server.bind_to_port(host, port) ? port : -1);
  if (bound <= 0) return -1;
  impl.port = bound;
  impl.hostPort = host + ":" + std::to_string(bound);
  impl.stopping = false;
  impl.thread = std::thread([&impl] { impl.server.listen_after_bind(); });
  // Stopping before the loop runs would leave it running for ever; so wait for it.
  for (int i = 0; i < 500 && !impl.server.is_running(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return bound;
}

void SimServer::Stop() {
  if (!impl_->thread.joinable()) return;
  impl_->stopping = true;
  impl_->server.stop();
  impl_->thread.join();
}

int SimServer::Port() const {
  return impl_->port;
}

std::string SimServer::HostPort() const {
  return impl_->hostPort;
}

bool SimServer::SetFault(const std::string& site, const std::string& kind, int delayMs, int times) {
  const auto named = SiteNamed(site);
  if (!named) return false;
  auto fault = FaultNamed(kind, *named);
  if (!fault) return false;
  if (delayMs >= 0) fault->delayMs = delayMs;
  if (times > 0) fault->remaining = times;
  impl_->faults.Set(*named, *fault);
  return true;
}

void SimServer::ClearFaults() {
  impl_->faults.ClearAll();
}

bool SimServer::SetLever(const std::string& code, std::optional<double> price,
                         std::optional<double> mainNet) {
  const Lever lever{price, mainNet};
  if (LeverRefusal(code, lever)) return false;
  impl_->levers.Set(code, lever);
  return true;
}

void SimServer::ClearLevers() {
  impl_->levers.ClearAll();
}

std::vector<LoggedRequest> SimServer::RequestLog() const {
  return impl_->log.Entries();
}

void SimServer::ClearRequestLog() {
  impl_->log.Clear();
}

}  // namespace zembrin::sim
