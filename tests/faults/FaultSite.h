// SPDX-License-Identifier: GPL-3.0-or-later
// A data site that misbehaves in the ways the simulator cannot: it stands in front of the
// simulator, takes each request and answers it with a spoilt form of the simulator's page (ten
// copies, UTF-8, cut off by a reset) or with an error page, a redirect back to itself or noise.
// Raw sockets, so that a reset can land in the middle of a body.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace zembrin::testing {

enum class SiteMisbehaviour {
  kPassThrough,   // the simulator's page unchanged
  kTenfold,       // the simulator's page ten times over, one answer
  kUtf8,          // the simulator's page re-encoded from GBK to UTF-8
  kNoise,         // a few kilobytes of arbitrary bytes, zero bytes included
  kNotFound,      // 404 with an HTML body
  kServerError,   // 500 with an HTML body
  kRedirectLoop,  // 302 back to the same address, every time
  kResetMidBody,  // the headers and half the page, then a reset
  kSilent,        // reads the request and never answers; the connection stays open
};

class FaultSite {
 public:
  // upstreamPort: the simulator on 127.0.0.1 whose pages are spoilt.
  explicit FaultSite(int upstreamPort);
  ~FaultSite();
  FaultSite(const FaultSite&) = delete;
  FaultSite& operator=(const FaultSite&) = delete;

  void SetMisbehaviour(SiteMisbehaviour misbehaviour) { misbehaviour_ = misbehaviour; }
  std::string HostPort() const;
  int Requests() const { return requests_.load(); }  // of pages, not of the listing

  // A loop that no client bounds is broken off here, so that a test fails instead of hanging.
  static constexpr int kRedirectsBeforeGivingUp = 200;

 private:
  void Serve();
  bool Handle(int connection);  // false: the connection is held open
  std::string UpstreamPage(const std::string& target) const;

  int upstreamPort_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<SiteMisbehaviour> misbehaviour_{SiteMisbehaviour::kPassThrough};
  std::atomic<bool> stopping_{false};
  std::atomic<int> requests_{0};
  std::vector<int> held_;  // silent connections, closed when the site goes
  std::thread thread_;
};

// A loopback port that nothing listens on: connecting is refused at once.
int ClosedPort();

}  // namespace zembrin::testing
