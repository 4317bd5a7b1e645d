// SPDX-License-Identifier: GPL-3.0-or-later
#include "sources/LiveFetch.h"

#include <algorithm>
#include <chrono>

#include "text/Gbk.h"
#include "web/AsyncWait.h"
#include "web/SiteSettings.h"

namespace zembrin {
namespace {

// A wait is cut into slices this long, so that the status's countdown moves while it lasts.
constexpr LiveMillis kWaitSlice = 250;

LiveMillis SteadyNow() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

LiveClock SteadyLiveClock() {
  return LiveClock{&SteadyNow, [](LiveMillis millis, std::stop_token stop) {
                     return SleepFor(std::chrono::milliseconds(millis), std::move(stop));
                   }};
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

LiveFetcher::LiveFetcher(live::LiveHosts hosts, LiveClock clock, LiveTransport transport)
    : hosts_(std::move(hosts)), clock_(std::move(clock)), transport_(std::move(transport)) {}

QCoro::Task<Bytes> LiveFetcher::Fetch(live::LiveService service, std::optional<Text> url,
                                      std::stop_token stop) {
  Bytes body;
  const ReplyDigest unread;  // named: GCC 12 destroys a converted temporary in a co_await twice
  co_await Exchange(service, std::move(url), std::move(stop), unread, &body);
  co_return body;
}

QCoro::Task<bool> LiveFetcher::Exchange(live::LiveService service, std::optional<Text> url,
                                        std::stop_token stop, ReplyDigest digest, Bytes* body,
                                        bool quiet) {
  if (abandoned_ || !url || stop.stop_requested()) co_return false;
  const Text host = live::BaseOf(hosts_, service);
  const LiveMillis now = clock_.now();
  const LiveMillis slot = now + pacer_.Reserve(host, now);
  if (!co_await WaitTurn(host, slot, stop, quiet)) co_return false;
  Request request;
  request.url = *url;
  request.headerLines = live::ServiceHeaderLines(service);
  request.limits.stop = stop;
  request.limits.bodyCap = live::ReplyCapOf(service);
  Reply reply = co_await transport_(std::move(request), std::move(digest));
  if (reply.error == FetchError::kSuperseded || reply.error == FetchError::kAbandoned) {
    co_return false;
  }
  const bool unreadable = reply.error == FetchError::kUnreadable;
  const bool arrived = (reply.error == FetchError::kNone || unreadable) && !reply.body.empty();
  if (!arrived || unreadable) {
    const LiveMillis failedAt = clock_.now();
    pacer_.RecordFailure(host, failedAt);
    if (!quiet) Tell(pacer_.BackOffLeft(host, failedAt));
  } else {
    pacer_.RecordSuccess(host);
    if (!quiet) Tell(0);
  }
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
  for (LiveMillis now = clock_.now(); now < slot; now = clock_.now()) {
    if (abandoned_ || released) break;
    const LiveMillis backOff = pacer_.BackOffLeft(host, now);
    if (backOff > 0 && !quiet) Tell(backOff);
    if (!co_await clock_.wait(std::min(slot - now, kWaitSlice), stop)) break;
  }
  if (abandoned_ && !released) pacer_.Release(host, slot);
  co_return !abandoned_ && !released;
}

void LiveFetcher::Tell(LiveMillis backOffLeft) {
  const LiveMillis seconds = (std::max<LiveMillis>(backOffLeft, 0) + 999) / 1000;
  if (seconds == lastToldSeconds_) return;
  lastToldSeconds_ = seconds;
  if (statusSink_) statusSink_(backOffLeft);
}

}  // namespace zembrin
