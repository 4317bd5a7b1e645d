// SPDX-License-Identifier: GPL-3.0-or-later
// Every request to the live services goes through one LiveFetcher for the whole process: the
// service's header lines, at most one request per second per host (queued, never dropped), and
// after a host fails a pause for it that the window's status names. A request waiting for its
// turn is a suspended coroutine: the window's thread goes on meanwhile, and a request whose
// query is superseded gives its turn back at once.
#pragma once

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string_view>
#include <utility>

#include "live/HostPacer.h"
#include "live/LiveHosts.h"
#include "live/ReplyForm.h"
#include "text/Text.h"
#include "web/FetchPage.h"

namespace zembrin {

using LiveMillis = live::HostPacer::Millis;

// Time and waiting, replaceable so that the pacing can be tested without a real clock.
struct LiveClock {
  std::function<LiveMillis()> now;  // a monotonic clock in milliseconds
  // Answers after that long (true), or sooner when `stop` is requested or the window closes
  // (false).
  std::function<QCoro::Task<bool>(LiveMillis, std::stop_token)> wait;
};
// A steady clock, and a wait on a timer of the window's event loop.
LiveClock SteadyLiveClock();

// How a request leaves the process: the web layer's Fetch unless a test puts something else in.
using LiveTransport = std::function<QCoro::Task<Reply>(Request request, ReplyDigest digest)>;

// A live host setting as the base of its services' addresses: "host:port" and "host" are plain
// http to it, an "http://" or "https://" in front is kept, "[v6]:port" as given; nullopt for a
// value the site settings' parser refuses.
std::optional<Text> LiveBaseOf(std::string_view value);

// The status text of a host that is paused for `left` more milliseconds: "实时源 退避 8 秒",
// whole seconds rounded up.
Text BackOffStatus(LiveMillis left);
// What the status says once a paused host answers again.
const Text& LiveReadingStatus();

// What a service answered, read: `arrived` once it sent a body at all, `value` when its reader
// found data in it. A body without the form of the service's replies counts as the host's
// failure all the same.
template <class Value>
struct LiveAnswer {
  bool arrived = false;
  std::optional<Value> value;
};

class LiveFetcher {
 public:
  explicit LiveFetcher(live::LiveHosts hosts, LiveClock clock = SteadyLiveClock(),
                       LiveTransport transport = &::zembrin::Fetch);

  const live::LiveHosts& Hosts() const { return hosts_; }
  // What the address builders of `service` start from.
  const Text& BaseOf(live::LiveService service) const { return live::BaseOf(hosts_, service); }

  // Told each time the window's status should change: how long a host stays paused (counted
  // down in whole seconds), or 0 once a paused host answers again.
  void SetStatusSink(std::function<void(LiveMillis backOffLeft)> sink) {
    statusSink_ = std::move(sink);
  }

  // `url` is built on the base of `service` in Hosts(). The request waits for its host's turn
  // first; once `stop` is requested (or the fetcher was abandoned) it gives its turn back, sends
  // nothing more and the answer is empty. A host that cannot be reached, times out, answers
  // with an error status (a ban or throttle is one), with nothing at all, or with a body that
  // is no reply of the service (live::HasReplyForm) has failed: the host is paused. No address (the
  // builder refused the code: not six digits of a known exchange) asks nothing and gives an empty
  // answer. The reader runs on the fetch's worker thread, never on the window's. A `quiet` read
  // (a load in the background) is paced and backed off as any other but never tells the status.
  template <class Value>
  QCoro::Task<LiveAnswer<Value>> Read(live::LiveService service, std::optional<Text> url,
                                      std::stop_token stop,
                                      std::optional<Value> (*reader)(std::string_view body),
                                      bool quiet = false) {
    auto value = std::make_shared<std::optional<Value>>();
    ReplyDigest digest = [value, reader, service](Reply& reply) {
      if (reply.error != FetchError::kNone || reply.body.empty()) return;
      *value = reader(reply.body);
      if (!*value && !live::HasReplyForm(service, reply.body)) {
        reply.error = FetchError::kUnreadable;
      }
    };
    const bool arrived =
        co_await Exchange(service, std::move(url), std::move(stop), digest, nullptr, quiet);
    co_return LiveAnswer<Value>{arrived, std::move(*value)};
  }

  // The plain body, unread; empty as Read's answer is.
  QCoro::Task<Bytes> Fetch(live::LiveService service, std::optional<Text> url,
                           std::stop_token stop = {});

  // For the moment the window closes: waits end at once and no request is sent any more.
  void Abandon() { abandoned_ = true; }

 private:
  // True when the service sent a body (read by `digest` on the worker, which may mark it
  // unreadable); the body itself, when wanted, goes to `body`.
  QCoro::Task<bool> Exchange(live::LiveService service, std::optional<Text> url,
                             std::stop_token stop, ReplyDigest digest, Bytes* body = nullptr,
                             bool quiet = false);
  // False when the wait was cut short.
  QCoro::Task<bool> WaitTurn(Text host, LiveMillis slot, std::stop_token stop, bool quiet);
  void Tell(LiveMillis backOffLeft);

  live::LiveHosts hosts_;
  LiveClock clock_;
  LiveTransport transport_;
  live::HostPacer pacer_;
  std::function<void(LiveMillis)> statusSink_;
  LiveMillis lastToldSeconds_ = 0;
  bool abandoned_ = false;
};

}  // namespace zembrin
