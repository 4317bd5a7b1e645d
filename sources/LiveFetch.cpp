// SPDX-License-Identifier: GPL-3.0-or-later
#include "sources/LiveFetch.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "market/ChinaTime.h"
#include "text/Gbk.h"
#include "web/AsyncWait.h"
#include "web/SiteSettings.h"
#include "web/SplitUrl.h"

namespace zembrin {
namespace {

// A wait is cut into slices this long, so that the status's countdown moves while it lasts.
constexpr LiveMillis kWaitSlice = 250;

LiveMillis SteadyNow() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The connection stood and then closed, or stayed silent past its time, without an answer: how
// the services turn away a caller they take for a robot. A name that does not resolve or a
// connection refused is the network's failure, not the host's verdict.
bool Dropped(const Reply& reply) {
  return reply.error == FetchError::kTimedOut ||
         (reply.error == FetchError::kDeadSite && reply.connected && reply.body.empty());
}

Text TwoDigits(int value) {
  const Text digits = NumberToText(value);
  return digits.size() < 2 ? JoinTexts("0", digits) : digits;
}

}  // namespace

LiveClock SteadyLiveClock() {
  auto engine = std::make_shared<std::mt19937_64>(std::random_device{}());
  return LiveClock{&SteadyNow,
                   [](LiveMillis millis, std::stop_token stop) {
                     return SleepFor(std::chrono::milliseconds(millis), std::move(stop));
                   },
                   &::zembrin::UnixNow,
                   [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); }};
}

std::optional<Text> LiveBaseOf(std::string_view value) {
  const std::optional<HostSetting> setting = ParseHostSetting(value);
  if (!setting) return std::nullopt;
  const bool v6 = setting->host.find(':') != std::string::npos;
  Text base = JoinTexts(setting->scheme, "://", v6 ? "[" : "", setting->host, v6 ? "]" : "");
  if (setting->port != 0) base = JoinTexts(base, ":", NumberToText(setting->port));
  return base;
}

Text BackOffStatus(LiveMillis left) {
  const LiveMillis seconds = (std::max<LiveMillis>(left, 0) + 999) / 1000;
  return JoinTexts(Gbk(u8"实时源 退避 "), NumberToText(static_cast<int>(seconds)), Gbk(u8" 秒"));
}

const Text& LiveReadingStatus() {
  return Gbk(u8"实时数据源");
}

Text RestStatus(long long unixSeconds) {
  const ChinaTime at = ChinaTimeAt(unixSeconds);
  return JoinTexts(Gbk(u8"实时源 暂停至 "), TwoDigits(at.hour), ":", TwoDigits(at.minute));
}

LiveFetcher::LiveFetcher(live::LiveHosts hosts, LiveClock clock, LiveTransport transport)
    : hosts_(std::move(hosts)),
      clock_(std::move(clock)),
      transport_(std::move(transport)),
      pacer_(clock_.random) {}

QCoro::Task<Bytes> LiveFetcher::Fetch(live::LiveService service, std::optional<Text> url,
                                      std::stop_token stop) {
  Bytes body;
  if (!url) co_return body;
  const ReplyDigest unread;  // named: GCC 12 destroys a converted temporary in a co_await twice
  co_await Exchange(BaseOf(service), service, *url, std::move(stop), unread, &body);
  co_return body;
}

std::vector<Text> LiveFetcher::BasesToAsk(live::LiveService service, const Text& url) const {
  const Text& own = BaseOf(service);
  const Text* mirror = live::MirrorOf(hosts_, service);
  if (mirror == nullptr || url.compare(0, own.size(), own) != 0) return {own};
  const auto preferred = mirrorFirstUntil_.find(service);
  if (preferred != mirrorFirstUntil_.end() && clock_.now() < preferred->second) {
    return {*mirror, own};
  }
  return {own, *mirror};
}

Text LiveFetcher::OnBase(const Text& url, live::LiveService service, const Text& base) const {
  const Text& own = BaseOf(service);
  if (base == own || url.compare(0, own.size(), own) != 0) return url;
  return JoinTexts(base, std::string_view(url).substr(own.size()));
}

void LiveFetcher::NoteAnsweredInstead(live::LiveService service, const Text& base) {
  if (base == BaseOf(service)) {
    mirrorFirstUntil_.erase(service);
  } else {
    mirrorFirstUntil_[service] = clock_.now() + kMirrorFirstFor;
  }
}

void LiveFetcher::NoteFailed(live::LiveService service, const Text& base) {
  if (base != BaseOf(service)) mirrorFirstUntil_.erase(service);
}

Text LiveFetcher::HeaderLinesFor(live::LiveService service, const Text& url) const {
  Text lines = live::ServiceHeaderLines(service);
  // The value was checked to hold no line break when the file was read.
  if (const std::optional<Text> cookie = cookies_.For(UrlHost(url, false))) {
    lines = JoinTexts(lines, "Cookie: ", *cookie, "\r\n");
  }
  return lines;
}

long long LiveFetcher::UnixNow() const {
  return clock_.unixNow ? clock_.unixNow() : ::zembrin::UnixNow();
}

QCoro::Task<bool> LiveFetcher::Exchange(Text base, live::LiveService service, Text url,
                                        std::stop_token stop, ReplyDigest digest, Bytes* body,
                                        bool quiet) {
  if (abandoned_ || stop.stop_requested()) co_return false;
  const LiveMillis now = clock_.now();
  if (pacer_.RestLeft(base, now) > 0) {
    if (!quiet) {
      lastRestEnd_ = -1;  // told again: the status may have been reset since
      TellRest(now);
    }
    co_return false;
  }
  const LiveMillis slot = now + pacer_.Reserve(base, now);
  if (!co_await WaitTurn(base, slot, stop, quiet)) {
    if (!quiet) TellRest(clock_.now());
    co_return false;
  }
  Request request;
  request.headerLines = HeaderLinesFor(service, url);
  request.url = std::move(url);
  request.limits.stop = stop;
  request.limits.bodyCap = live::ReplyCapOf(service);
  pacer_.MarkSent(base, clock_.now());
  Reply reply = co_await transport_(std::move(request), std::move(digest));
  if (reply.error == FetchError::kSuperseded || reply.error == FetchError::kAbandoned) {
    co_return false;
  }
  const bool unreadable = reply.error == FetchError::kUnreadable;
  const bool arrived = (reply.error == FetchError::kNone || unreadable) && !reply.body.empty();
  const LiveMillis after = clock_.now();
  if (!arrived || unreadable) {
    if (Dropped(reply)) {
      pacer_.RecordDrop(base, after);
    } else {
      pacer_.RecordFailure(base, after);
    }
    if (!quiet) Tell(pacer_.BackOffLeft(base, after));
  } else {
    pacer_.RecordSuccess(base);
    if (!quiet) Tell(0);
  }
  if (!quiet) TellRest(after);
  if (!arrived) co_return false;
  if (body != nullptr) *body = std::move(reply.body);
  co_return true;
}

QCoro::Task<bool> LiveFetcher::WaitTurn(Text host, LiveMillis slot, std::stop_token stop,
                                        bool quiet) {
  // Superseded while it waits, the request gives its slot back at once, before the newer query
  // books its own: a user who keeps pressing Enter is never queued behind his own old queries.
  bool released = false;
  const std::stop_callback giveBack(stop, [this, &host, slot, &released] {
    pacer_.Release(host, slot);
    released = true;
  });
  bool cut = false;
  bool resting = false;
  for (;;) {
    const LiveMillis now = clock_.now();
    if (abandoned_ || released) break;
    if (pacer_.RestLeft(host, now) > 0) {
      resting = true;
      break;
    }
    // The slot's time, and a second after the request sent last: one resumed late may have gone
    // out later than its own slot.
    const LiveMillis left = std::max(slot - now, pacer_.SendableIn(host, now));
    if (left <= 0) break;
    const LiveMillis backOff = pacer_.BackOffLeft(host, now);
    if (backOff > 0 && !quiet) Tell(backOff);
    if (!co_await clock_.wait(std::min(left, kWaitSlice), stop)) {
      cut = true;
      break;
    }
  }
  const bool go = !abandoned_ && !released && !resting && !cut;
  if (!go && !released) pacer_.Release(host, slot);
  co_return go;
}

void LiveFetcher::Tell(LiveMillis backOffLeft) {
  const LiveMillis seconds = (std::max<LiveMillis>(backOffLeft, 0) + 999) / 1000;
  if (seconds == lastToldSeconds_) return;
  lastToldSeconds_ = seconds;
  if (statusSink_) statusSink_(backOffLeft);
}

void LiveFetcher::TellRest(LiveMillis now) {
  const LiveMillis end = pacer_.LatestRestEnd(now);
  if (end == lastRestEnd_) return;
  lastRestEnd_ = end;
  if (!restSink_) return;
  if (end == 0) {
    restSink_(std::nullopt);
  } else {
    restSink_(UnixNow() + (end - now + 999) / 1000);
  }
}

}  // namespace zembrin
