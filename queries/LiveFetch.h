// SPDX-License-Identifier: GPL-3.0-or-later
// Every request to the live services goes through one LiveFetcher for the whole process: the
// service's header lines, at most one request per second per host (queued, never dropped), and
// after a host fails a pause for it that the window's status names. The waiting is a nested
// wait, so the window stays alive while a request waits for its turn.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "live/HostPacer.h"
#include "live/LiveHosts.h"
#include "text/Text.h"
#include "web/FetchPage.h"

namespace zembrin {

using LiveMillis = live::HostPacer::Millis;

// Time and waiting, replaceable so that the pacing can be tested without a real clock.
struct LiveClock {
  std::function<LiveMillis()> now;       // a monotonic clock in milliseconds
  std::function<void(LiveMillis)> wait;  // returns after that long, the window alive meanwhile
};
// A steady clock, and a wait in a nested event loop that a timer ends.
LiveClock SteadyLiveClock();

// How a request leaves the process: the web layer's Fetch unless a test puts something else in.
using LiveTransport = std::function<Reply(const Request& request)>;

// A live host setting as the base of its services' addresses: "host:port" and "host" are plain
// http to it, an "http://" or "https://" in front is kept, "[v6]:port" as given; nullopt for a
// value the site settings' parser refuses.
std::optional<Text> LiveBaseOf(std::string_view value);

// The status text of a host that is paused for `left` more milliseconds: "实时源 退避 8 秒",
// whole seconds rounded up.
Text BackOffStatus(LiveMillis left);
// What the status says once a paused host answers again.
const Text& LiveReadingStatus();

class LiveFetcher {
 public:
  explicit LiveFetcher(live::LiveHosts hosts, LiveClock clock = SteadyLiveClock(),
                       LiveTransport transport = &::zembrin::Fetch);

  const live::LiveHosts& Hosts() const { return hosts_; }
  // What the address builders of `service` start from.
  const Text& BaseOf(live::LiveService service) const { return live::BaseOf(hosts_, service); }

  // Told each time the window's status should change: a pause ahead, or its end.
  void SetStatusSink(std::function<void(const Text&)> sink) { statusSink_ = std::move(sink); }

  // `url` is built on the base of `service` in Hosts(). The request waits for its host's turn
  // first; `superseded` is asked while it waits and while it is under way, and once it says yes
  // (or the fetcher was abandoned) the body is empty. A host that cannot be reached, times out,
  // answers with an error status (a ban or throttle is one) or with nothing at all has failed:
  // the body is empty and the host is paused. No address (the builder refused the code: not six
  // digits of a known exchange) asks nothing and gives an empty body.
  Bytes Fetch(live::LiveService service, const std::optional<Text>& url,
              const std::function<bool()>& superseded = {});

  // For the moment the window closes: waits end at once and no request is sent any more.
  void Abandon() { abandoned_ = true; }

 private:
  // False when the wait was cut short.
  bool WaitTurn(const Text& host, LiveMillis delay, const std::function<bool()>& superseded);
  void Tell(const Text& status);

  live::LiveHosts hosts_;
  LiveClock clock_;
  LiveTransport transport_;
  live::HostPacer pacer_;
  std::function<void(const Text&)> statusSink_;
  Text lastStatus_;
  bool abandoned_ = false;
};

}  // namespace zembrin
