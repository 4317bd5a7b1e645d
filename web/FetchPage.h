// SPDX-License-Identifier: GPL-3.0-or-later
// Fetching a page on a worker thread without holding up the window's thread: a fetch is a
// coroutine that the caller co_awaits, and its answer resumes the caller on the window's thread
// from the application's own event loop. Nothing here runs a nested event loop.
#pragma once

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string_view>

#include "text/Text.h"
#include "web/Request.h"

namespace zembrin {

inline constexpr int kDefaultTimeoutSeconds = 90;

struct FetchOptions {
  Text method;  // empty: GET
  Text proxy;   // empty: direct
  Text userName;
  Text password;
  Text headerLines;  // extra header lines
  Text body;
  // The whole fetch, counted from its start; window events do not extend it. 0 or less also
  // means kDefaultTimeoutSeconds.
  int timeoutSeconds = kDefaultTimeoutSeconds;
  // When set, receives the raw headers of the final response; it must outlive the fetch.
  Text* responseHeaders = nullptr;
  std::stop_token stop;  // as RequestLimits::stop
};

// Runs on the worker thread once the exchange has ended and the answer is still wanted: the
// place to turn the reply's bytes into values, so that the window's thread never parses. It
// may change the reply (a parser that finds nothing can mark it a failure).
using ReplyDigest = std::function<void(Reply& reply)>;

// The whole answer, with the kind of failure when there is one (logged under "zembrin.web").
// Call it on the window's thread. The fetch ends when the worker does, at the deadline, when
// the request's stop token is requested (a newer query of its kind started) or when the
// fetches are abandoned; a worker left behind is told to stop and its late answer is dropped
// without being digested.
QCoro::Task<Reply> Fetch(Request request, ReplyDigest digest = {});

// The body of the answer, empty when the fetch failed, timed out, was superseded or the
// application is quitting; an error page's body, and what arrived before a connection broke,
// are kept.
QCoro::Task<Bytes> FetchPage(Text url, FetchOptions options = {}, ReplyDigest digest = {});

// The body FetchPage gives, read into a value by `read` on the worker thread, so that the
// window's thread never parses a page; a failed fetch is read as an empty body. An answer that
// came after the fetch was stopped is dropped unread.
template <class Value>
QCoro::Task<Value> FetchRead(Text url, FetchOptions options, Value (*read)(std::string_view body)) {
  auto value = std::make_shared<std::optional<Value>>();
  ReplyDigest digest = [value, read](Reply& reply) { *value = read(reply.body); };
  Bytes body = co_await FetchPage(std::move(url), std::move(options), std::move(digest));
  // A failed fetch's body was never the digested one.
  if (body.empty() || !*value) co_return read({});
  co_return std::move(**value);
}

// Where pages come from when not from the network: while a source is set, a fetch hands it the
// URL and answers with what it gives at once, with no worker and no wait (response headers stay
// empty). Programs that feed the queries pages held in memory, such as the fuzz targets, set
// one; an empty function restores the network. Window's thread only.
using PageSource = std::function<Bytes(const Text& url)>;
void SetPageSource(PageSource source);

// Told when a fetch starts and stops waiting for its worker, so that the window can show it is
// busy. Every begin is followed by exactly one end, whichever way the wait ends; waits of
// queries that run side by side overlap. A page source and an abandoned fetch do not wait and
// are not reported. An empty observer (the default) reports nothing. Window's thread only.
struct FetchWaitObserver {
  std::function<void()> waitBegins;
  std::function<void()> waitEnds;
};
void SetFetchWaitObserver(FetchWaitObserver observer);

// For the moment the main window closes: every waiting fetch answers empty at once (its caller
// runs on to its end before this returns) and every later fetch answers empty without starting
// a worker. Workers still running are told to stop and left to end on their own.
void AbandonAllFetches();
// True once AbandonAllFetches has run: the window is going away.
bool FetchesAbandoned();

}  // namespace zembrin
