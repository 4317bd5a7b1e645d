// SPDX-License-Identifier: GPL-3.0-or-later
// Fetching a page on a worker thread while the window stays responsive.
#pragma once

#include <functional>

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
  Text* responseHeaders = nullptr;   // when set, receives the raw headers of the final response
  std::function<bool()> superseded;  // as RequestLimits::superseded
};

// The whole answer, with the kind of failure when there is one (logged under "zembrin.web").
// Runs on the UI thread; window events keep being dispatched while it waits, so handlers may
// run nested inside it. The wait ends when the worker does, at the deadline, when
// limits.superseded says so or when the fetches are abandoned; a worker left behind is told to
// stop and its late answer is dropped.
Reply Fetch(const Request& request);

// The body of the answer, empty when the fetch failed, timed out, was superseded or the
// application is quitting; an error page's body, and what arrived before a connection broke,
// are kept.
Bytes FetchPage(const Text& url, const FetchOptions& options = {});

// Where pages come from when not from the network: while a source is set, FetchPage hands it
// the URL and returns what it gives at once, with no worker and no wait (response headers stay
// empty). Programs that feed the queries pages held in memory, such as the fuzz targets, set
// one; an empty function restores the network. UI thread only.
using PageSource = std::function<Bytes(const Text& url)>;
void SetPageSource(PageSource source);

// Told when the UI thread starts and stops waiting for a worker, so that the window can show it
// is busy. Every begin is followed by exactly one end, whichever way the wait ends; waits nest
// when a handler that runs inside one fetches too. A page source and an abandoned fetch do not
// wait and are not reported. An empty observer (the default) reports nothing. UI thread only.
struct FetchWaitObserver {
  std::function<void()> waitBegins;
  std::function<void()> waitEnds;
};
void SetFetchWaitObserver(FetchWaitObserver observer);

// For the moment the main window closes: every waiting fetch returns an empty body at once and
// every later FetchPage returns empty without starting a worker. Workers still running are
// told to stop and left to end on their own. UI thread only.
void AbandonAllFetches();

}  // namespace zembrin
