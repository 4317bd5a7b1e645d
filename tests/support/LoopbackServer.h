// SPDX-License-Identifier: GPL-3.0-or-later
// An HTTP server of a test's (or a benchmark's) own: cpp-httplib on a free loopback port,
// answering on its own thread from the end of its construction until its destruction.
#pragma once

#include <httplib.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace zembrin::testing {

class LoopbackServer {
 public:
  // `routes` sets the handlers before the server listens. An owner whose handlers use its other
  // members declares the server after them, so that it stops before they go.
  explicit LoopbackServer(const std::function<void(httplib::Server&)>& routes) {
    routes(server_);
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return;  // no server: every request then fails, as against a dead site
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackServer() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int Port() const { return port_; }
  std::string HostPort() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string Url(std::string_view path) const {
    return "http://" + HostPort() + std::string(path);
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace zembrin::testing
