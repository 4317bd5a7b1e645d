// Fetching a page on a worker thread while the window stays responsive.
#pragma once

#include <functional>

#include "text/Text.h"

namespace zembrin {

struct FetchOptions {
  Text method;  // empty: GET
  Text proxy;   // empty: direct
  Text userName;
  Text password;
  Text headerLines;  // extra header lines
  Text body;
  int timeoutSeconds = 90;          // without any window event; 0 also means 90
  Text* responseHeaders = nullptr;  // when set, receives the raw headers of the final response
};

// The body of the answer, empty when the fetch failed, timed out or the application is
// quitting. Runs on the UI thread; window events keep being dispatched while it waits, so
// handlers may run nested inside it.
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
