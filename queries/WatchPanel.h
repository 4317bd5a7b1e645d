// SPDX-License-Identifier: GPL-3.0-or-later
// The watchlist page's behaviour: the list and where it is kept, adding and removing, import
// and export, and the refresh that follows the market's hours. A refresh asks the source the
// window reads at that moment for every code once, off the window's thread, and applies the
// answer as one value; one still running is never started a second time.
#pragma once

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string_view>
#include <vector>

#include "market/Session.h"
#include "pages/WatchList.h"
#include "text/Text.h"
#include "views/WatchView.h"

class QTimer;

namespace zembrin {

class MarketSource;

// Where the list is kept between runs: the store's table, or the settings when it is off.
struct WatchStorage {
  std::function<std::vector<Text>()> load;
  std::function<void(const std::vector<Text>&)> save;
};

struct WatchPanelOptions {
  std::function<MarketSource&()> source;  // the one the window reads now
  WatchStorage storage;
  std::function<long long()> now;             // unix seconds; the system clock when empty
  std::function<std::int64_t()> backOffLeft;  // ms a live host stays paused; none when empty
  std::function<bool()> closed;               // the window has gone: nothing is shown any more
  std::function<void(int seconds)> saveInterval;
};

// What the status label says after a refresh.
struct WatchOutcome {
  bool failed = false;       // no request answered (or some, with `partial`)
  bool partial = false;      // some requests answered, some did not
  int stale = 0;             // rows the answer left out that keep their last figures
  bool sessionOpen = false;  // the market trades now
  int intervalSeconds = 10;
  long long newestTime = 0;  // the time of the newest data, unix seconds
  long long now = 0;
  std::int64_t backOffLeft = 0;
};
Text WatchStatusText(const WatchOutcome& outcome);

class WatchPanel {
 public:
  // Loads the list into the view and takes over the view's events but `open`.
  WatchPanel(WatchView& view, WatchPanelOptions options);
  ~WatchPanel();
  WatchPanel(const WatchPanel&) = delete;
  WatchPanel& operator=(const WatchPanel&) = delete;

  const WatchList& List() const { return list_; }
  // Each says what came of it on the status label.
  void Add(std::string_view code);
  void RemoveSelected();
  void Move(std::vector<std::size_t> rows, std::size_t before);
  void Import(std::string_view fileText);
  Text ExportText() const;

  // Refreshes now unless a refresh is running; completes when this one (or nothing) is done.
  QCoro::Task<> Refresh();
  bool Refreshing() const { return refreshing_; }
  // The page was shown: one refresh whatever the hour.
  void Shown();
  // The interval's timer: a refresh while the page is visible and the market trades (by the
  // quotes' own dates, market/Session.h).
  void Tick();
  void SetInterval(int seconds);
  int IntervalSeconds() const { return view_.IntervalSeconds(); }

 private:
  long long Now() const;
  void Save();
  void Show(const Text& caption);

  WatchView& view_;
  WatchPanelOptions options_;
  WatchList list_;
  std::unique_ptr<QTimer> timer_;
  bool refreshing_ = false;
  // What the last refresh that got quotes said about today: "休市" and the timer follow it.
  std::optional<DayEvidence> seen_;
  std::stop_source stop_;
};

}  // namespace zembrin
