// SPDX-License-Identifier: GPL-3.0-or-later
// Every request to the live services goes through one LiveFetcher for the whole process: the
// service's header lines (and the user's cookie for that host), at most one request per second
// per host (queued, never dropped, each gap a little longer by chance), after a host fails a
// pause for it that the window's status names, and a rest of minutes once the host keeps
// dropping the connection (a ban): a resting host is not asked at all. An answer of the right
// form without the data asked for is taken to the service's mirror once. A request waiting for
// its turn is a suspended coroutine: the window's thread goes on meanwhile, and a request whose
// query is superseded gives its turn back at once.
#pragma once

#include <qcoro/qcorotask.h>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string_view>
#include <utility>
#include <vector>

#include "live/HostPacer.h"
#include "live/LiveCookies.h"
#include "live/LiveHosts.h"
#include "live/ReplyForm.h"
#include "text/Text.h"
#include "web/FetchPage.h"

namespace zembrin {

using LiveMillis = live::HostPacer::Millis;

// Time, waiting and chance, replaceable so that the pacing can be tested without a real clock.
struct LiveClock {
  std::function<LiveMillis()> now;  // a monotonic clock in milliseconds
  // Answers after that long (true), or sooner when `stop` is requested or the window closes
  // (false).
  std::function<QCoro::Task<bool>(LiveMillis, std::stop_token)> wait;
  // The time of day in unix seconds, for the hour a resting host is asked again; empty: the
  // system's clock.
  std::function<long long()> unixNow = {};
  // A number in [0, 1), the jitter of gaps and rests; empty: none, every gap exactly a second.
  std::function<double()> random = {};
};
// A steady clock, a wait on a timer of the window's event loop, the system's time of day and a
// seeded random source.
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
// "实时源 暂停至 11:42": the China time, to the minute, a resting host is asked again.
Text RestStatus(long long unixSeconds);

// After the mirror gave the data its service's own host did not, it is asked first for that
// service for this long.
inline constexpr LiveMillis kMirrorFirstFor = 10 * 60 * 1000;

// The rows a reader's value holds, for telling an answer without data from one with: the days,
// boards or securities of a page, the elements of a list; a value without rows counts as one.
template <class Value>
std::size_t RowsOf(const Value& value) {
  if constexpr (requires { value.days.size(); }) {
    return value.days.size();
  } else if constexpr (requires { value.rows.size(); }) {
    return value.rows.size();
  } else if constexpr (requires { value.size(); }) {
    return value.size();
  } else {
    return 1;
  }
}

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
  // Told when the latest rest of any host changes: the unix second it ends, or nothing once no
  // host rests any more.
  void SetRestSink(std::function<void(std::optional<long long> restedUntil)> sink) {
    restSink_ = std::move(sink);
  }
  // The user's cookies; each is sent only to the host it names (and `*`'s to the others).
  void SetCookies(live::LiveCookies cookies) { cookies_ = std::move(cookies); }

  // `url` is built on the base of `service` in Hosts(). The request waits for its host's turn
  // first; once `stop` is requested (or the fetcher was abandoned) it gives its turn back, sends
  // nothing more and the answer is empty. A host that cannot be reached, times out, answers
  // with an error status (a ban or throttle is one), with nothing at all, or with a body that
  // is no reply of the service (live::HasReplyForm) has failed: the host is paused. A resting
  // host is not asked: the answer is empty at once. No address (the builder refused the code:
  // not six digits of a known exchange) asks nothing and gives an empty answer. The reader runs
  // on the fetch's worker thread, never on the window's.
  //
  // A service with a mirror (live::MirrorOf) whose host answers in form but without the data
  // (`data` null, `rc` other than 0, no rows where rows are expected) is asked once more on the
  // mirror; when the mirror has the data, that is the answer, and the mirror is asked first for
  // the next kMirrorFirstFor. When neither has data, the first answer stands (the page's "no
  // data"). An answer without data is no failure: it pauses nothing. A `quiet` read (a load in
  // the background) is paced, backed off and rested as any other but never tells the status.
  template <class Value>
  QCoro::Task<LiveAnswer<Value>> Read(live::LiveService service, std::optional<Text> url,
                                      std::stop_token stop,
                                      std::optional<Value> (*reader)(std::string_view body),
                                      bool quiet = false) {
    LiveAnswer<Value> first;
    if (!url) co_return first;
    const std::vector<Text> bases = BasesToAsk(service, *url);
    const bool judged = bases.size() > 1;
    for (std::size_t i = 0; i < bases.size(); ++i) {
      auto value = std::make_shared<std::optional<Value>>();
      auto outcome = std::make_shared<ReadOutcome>(ReadOutcome::kData);
      ReplyDigest digest = [value, outcome, reader, service, judged](Reply& reply) {
        if (reply.error != FetchError::kNone || reply.body.empty()) return;
        *value = reader(reply.body);
        if (!*value && !live::HasReplyForm(service, reply.body)) {
          reply.error = FetchError::kUnreadable;
          *outcome = ReadOutcome::kGarbage;
        } else if (judged && (!*value || (live::RowsExpected(service) && RowsOf(**value) == 0) ||
                              live::RefusedByService(reply.body))) {
          *outcome = ReadOutcome::kEmpty;
        }
      };
      const Text onBase = OnBase(*url, service, bases[i]);
      const bool arrived =
          co_await Exchange(bases[i], service, onBase, stop, digest, nullptr, quiet);
      if (i == 0) first = LiveAnswer<Value>{arrived, *value};
      if (!arrived || *outcome == ReadOutcome::kGarbage) {
        if (i == 0) NoteFailed(service, bases[i]);
        break;
      }
      if (*outcome == ReadOutcome::kData) {
        if (i > 0) NoteAnsweredInstead(service, bases[i]);
        co_return LiveAnswer<Value>{true, std::move(*value)};
      }
      if (stop.stop_requested()) break;
    }
    co_return first;
  }

  // The plain body, unread; empty as Read's answer is.
  QCoro::Task<Bytes> Fetch(live::LiveService service, std::optional<Text> url,
                           std::stop_token stop = {});

  // For the moment the window closes: waits end at once and no request is sent any more.
  void Abandon() { abandoned_ = true; }

 private:
  // What a reply held, as the reader and the form checks saw it on the worker.
  enum class ReadOutcome { kData, kEmpty, kGarbage };

  // True when the host at `base` sent a body (read by `digest` on the worker, which may mark it
  // unreadable); the body itself, when wanted, goes to `body`.
  QCoro::Task<bool> Exchange(Text base, live::LiveService service, Text url, std::stop_token stop,
                             ReplyDigest digest, Bytes* body = nullptr, bool quiet = false);
  // False when the wait was cut short, or the host began to rest meanwhile.
  QCoro::Task<bool> WaitTurn(Text host, LiveMillis slot, std::stop_token stop, bool quiet);
  void Tell(LiveMillis backOffLeft);
  void TellRest(LiveMillis now);
  long long UnixNow() const;

  // The hosts to ask, in order: the service's own, then its mirror if it has one; the mirror
  // first while it is preferred. An address not built on the service's own base has no mirror.
  std::vector<Text> BasesToAsk(live::LiveService service, const Text& url) const;
  // `url` (built on the service's own base) moved to `base`.
  Text OnBase(const Text& url, live::LiveService service, const Text& base) const;
  void NoteAnsweredInstead(live::LiveService service, const Text& base);
  void NoteFailed(live::LiveService service, const Text& base);
  Text HeaderLinesFor(live::LiveService service, const Text& url) const;

  live::LiveHosts hosts_;
  LiveClock clock_;
  LiveTransport transport_;
  live::HostPacer pacer_;
  live::LiveCookies cookies_;
  std::function<void(LiveMillis)> statusSink_;
  std::function<void(std::optional<long long>)> restSink_;
  LiveMillis lastToldSeconds_ = 0;
  LiveMillis lastRestEnd_ = 0;
  std::map<live::LiveService, LiveMillis> mirrorFirstUntil_;
  bool abandoned_ = false;
};

}  // namespace zembrin
