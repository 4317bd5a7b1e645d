#include "sim/SimServer.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

#include <atomic>
#include <chrono>
#include <thread>

#include <httplib.h>

#include "sim/Calendar.h"
#include "sim/Faults.h"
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

SimRequest ToSimRequest(const httplib::Request& request) {
  SimRequest simRequest;
  simRequest.path = request.path;
  for (const auto& [key, value] : request.params) simRequest.params.emplace(key, value);
  simRequest.hostPort = request.get_header_value("Host");
  if (const auto mark = request.target.find('?'); mark != std::string::npos) {
    simRequest.rawQuery = request.target.substr(mark + 1);
  }
  return simRequest;
}

}  // namespace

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
    SimRequest simRequest = ToSimRequest(request);
    if (simRequest.hostPort.empty()) simRequest.hostPort = hostPort;
    SimAnswer answer;
    if (simRequest.path == kControlPath) {
      answer = ControlFaults(simRequest, faults);
    } else {
      const Site site = SiteOf(simRequest, sites);
      const Fault fault = faults.Take(site);
      if (fault.kind == FaultKind::kReset) {
        ResetConnection(request);
        return;
      }
      if (fault.kind == FaultKind::kDelay) Pause(fault.delayMs);
      const Variant variant = fault.kind == FaultKind::kPage ? fault.variant : Variant::kNormal;
      answer = Answer(simRequest, site, Now(), variant, sites);
      if (fault.kind == FaultKind::kEmpty) answer.body.clear();
    }
    response.status = answer.status;
    response.set_content(answer.body, answer.contentType.c_str());
  }

  SimOptions options;
  std::optional<DayNumber> fixedDate;
  std::optional<int> fixedClock;
  const SiteSettings sites{};
  FaultTable faults;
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
  impl.server.Get(".*", [&impl](const httplib::Request& request, httplib::Response& response) {
    impl.Handle(request, response);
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

}  // namespace zembrin::sim
