// SPDX-License-Identifier: GPL-3.0-or-later
// Servers on 127.0.0.1 for the web tests: a site with the pages the tests need, and a raw
// socket server that records the exact bytes of every request (or stays silent).
#pragma once

#include <httplib.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/LoopbackServer.h"

namespace zembrin::test {

// Routes: /page (60 KB of GBK text), /big (1 MB of every byte value), /empty, /missing (404),
// /old (302 to /new), /new, /delay?ms=N, /pad?n=N (a header of N bytes), /cookie/set (two
// cookies), /cookie/echo (answers with the Cookie line it got), /cookie/many/one?name=X and
// /cookie/many/echo (the same for one cookie at a time, on a path of their own), /endless (a body
// without end), /drip?n=N (N bytes, one every 100 ms), /hop?n=N (N redirects before "arrived"),
// /to?where=X (a redirect to X).
class SiteServer {
 public:
  std::string Url(const std::string& path) const;
  std::string HostUrl(const std::string& host, const std::string& path) const;
  int Hits() const { return hits_.load(); }

  static std::string Page();
  static std::string BigBody();

 private:
  void Route(httplib::Server& server);

  std::atomic<int> hits_{0};
  zembrin::testing::LoopbackServer server_{[this](httplib::Server& server) { Route(server); }};
};

struct CapturedRequest {
  std::string requestLine;
  std::vector<std::string> headerLines;  // in the order sent
  std::string body;
};

class RawServer {
 public:
  enum class Mode { kAnswer, kSilent };
  explicit RawServer(Mode mode = Mode::kAnswer);
  ~RawServer();
  RawServer(const RawServer&) = delete;
  RawServer& operator=(const RawServer&) = delete;

  int Port() const { return port_; }
  std::string Url(const std::string& path) const;
  std::vector<CapturedRequest> Requests() const;
  int Connections() const { return connections_.load(); }
  // Silent connections that the client has closed since.
  int ClosedByClient() const { return closedByClient_.load(); }

  // What every answered request gets back.
  static constexpr std::string_view kAnswerBody = "raw answer";

 private:
  void Serve();
  void Handle(int connection);
  void NoteClosedConnections();

  Mode mode_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> connections_{0};
  std::atomic<int> closedByClient_{0};
  mutable std::mutex mutex_;
  std::vector<CapturedRequest> requests_;
  std::vector<int> held_;  // silent connections, closed at the end
  std::vector<bool> heldClosed_;
  std::thread thread_;
};

// A port whose accept queue is full and never drained: connecting to it does not complete.
class FullBacklog {
 public:
  FullBacklog();
  ~FullBacklog();
  FullBacklog(const FullBacklog&) = delete;
  FullBacklog& operator=(const FullBacklog&) = delete;

  std::string Url(const std::string& path) const;

 private:
  int listener_ = -1;
  int port_ = 0;
  std::vector<int> fillers_;
};

}  // namespace zembrin::test
