// SPDX-License-Identifier: GPL-3.0-or-later
#include "queries/LiveFetch.h"

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>

#include "text/Gbk.h"
#include "web/SiteSettings.h"

namespace zembrin {
namespace {

// A wait is cut into slices this long, so that a superseded or abandoned request and the
// status's countdown are seen promptly.
constexpr LiveMillis kWaitSlice = 250;

// Milliseconds since the steady clock's epoch; only differences matter, and they never go
// backwards.
LiveMillis SteadyNow() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A non-positive wait returns at once. Otherwise a local event loop runs until the single-shot
// timer quits it, so window events, including re-entrant ones, are handled meanwhile.
void NestedWait(LiveMillis millis) {
  if (millis <= 0) return;
  QEventLoop loop;
  QTimer::singleShot(std::chrono::milliseconds(millis), &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace

LiveClock SteadyLiveClock() {
  return LiveClock{&SteadyNow, &NestedWait};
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
  // The seconds are rounded up and never negative: 7001 ms gives 8, 1 ms gives 1, and 0 or less
  // gives 0.
  const LiveMillis seconds = (std::max<LiveMillis>(left, 0) + 999) / 1000;
  return JoinTexts(Gbk(u8"实时源 退避 "), NumberToText(static_cast<int>(seconds)), Gbk(u8" 秒"));
}

const Text& LiveReadingStatus() {
  return Gbk(u8"实时数据源");
}

LiveFetcher::LiveFetcher(live::LiveHosts hosts, LiveClock clock, LiveTransport transport)
    : hosts_(std::move(hosts)), clock_(std::move(clock)), transport_(std::move(transport)) {}

Bytes LiveFetcher::Fetch(live::LiveService service, const std::optional<Text>& url,
                         const std::function<bool()>& superseded) {
  // No URL or an abandoned fetcher returns before a turn is reserved at the pacer.
  if (abandoned_ || !url) return {};
  const Text& host = live::BaseOf(hosts_, service);
  const LiveMillis delay = pacer_.Reserve(host, clock_.now());
  if (!WaitTurn(host, delay, superseded)) return {};
  Request request;
  request.url = *url;
  request.headerLines = live::ServiceHeaderLines(service);
  request.limits.superseded = superseded;
  Reply reply = transport_(request);
  // A request cut short by supersession or abandonment is not a host failure, so the host is not
  // paused.
  if (reply.error == FetchError::kSuperseded || reply.error == FetchError::kAbandoned) return {};
  // A transport error and an empty body both count as failure; the status then shows the new pause
  // length.
  if (reply.error != FetchError::kNone || reply.body.empty()) {
    const LiveMillis now = clock_.now();
    pacer_.RecordFailure(host, now);
    Tell(BackOffStatus(pacer_.BackOffLeft(host, now)));
    return {};
  }
  pacer_.RecordSuccess(host);
  // lastStatus_ is empty until a status was first shown, so a success tells nothing before then.
  // After that, Tell's repeat check means the reading status is sent once, not on every success.
  if (!lastStatus_.empty()) Tell(LiveReadingStatus());
  return std::move(reply.body);
}

// `until` is fixed once at the start, and the wait goes in slices of at most kWaitSlice. A 600 ms
// delay waits 250, 250, then 100 on an exact clock, checking cancellation and refreshing the
// countdown before each slice. A delay of zero or less skips the loop.
bool LiveFetcher::WaitTurn(const Text& host, LiveMillis delay,
                           const std::function<bool()>& superseded) {
  const LiveMillis until = clock_.now() + delay;
  for (LiveMillis now = clock_.now(); now < until; now = clock_.now()) {
    if (abandoned_ || (superseded && superseded())) return false;
    const LiveMillis backOff = pacer_.BackOffLeft(host, now);
    if (backOff > 0) Tell(BackOffStatus(backOff));
    clock_.wait(std::min(until - now, kWaitSlice));
  }
  // Checked again after the loop, so a cancellation during the last slice still counts.
  return !abandoned_ && !(superseded && superseded());
}

void LiveFetcher::Tell(const Text& status) {
  // Repeats are dropped; lastStatus_ is updated even with no sink set.
  if (status == lastStatus_) return;
  lastStatus_ = status;
  if (statusSink_) statusSink_(status);
}

}  // namespace zembrin
