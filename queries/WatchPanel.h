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

// Where the list is kept between runs: the store's table, or the settings when the store cannot
// be used. Each change is sent as the edit it is, so that another window's edits of the same
// list in between stay; `load` gives the list as kept now, theirs included.
struct WatchStorage {
  std::function<std::vector<Text>()> load;
  std::function<void(std::vector<Text> codes)> add;
  std::function<void(std::vector<Text> codes)> remove;
  // The codes put before `before` (at the end when it is empty).
  std::function<void(std::vector<Text> codes, Text before)> move;
  // Edits sent have not all been kept yet: a load now would not show them.
  std::function<bool()> settling;
  // Said before every status when the list shown is not the one the store keeps (GBK).
  Text note;
};

struct WatchPanelOptions {
  std::function<MarketSource&()> source;  // the one the window reads now
  WatchStorage storage;
  std::function<long long()> now;             // unix seconds; the system clock when empty
  std::function<std::int64_t()> backOffLeft;  // ms a live host stays paused; none when empty
  std::function<bool()> closed;               // the window has gone: nothing is shown any more
  std::function<void(int seconds)> saveInterval;
  // True while something else reads the refreshes (alert rules): the interval's refresh then
  // runs in trading hours with the page hidden too.
  std::function<bool()> background;
  // Told after each refresh, failed ones too: the batch, the codes it asked for, the time it was
  // applied and the source that answered it (the alerts check their lines on it).
  std::function<void(const WatchBatch& batch, const std::vector<Text>& asked, long long now,
                     MarketSource& source)>
      applied;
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
  bool stopped = false;  // ended before every code was asked (the page hid, the source changed)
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
  // The list is read again first, with what other windows changed, unless edits of this one
  // are still on their way.
  QCoro::Task<> Refresh();
  bool Refreshing() const { return refreshing_; }
  // Ends the running refresh (the page hid): the codes it did not reach keep their last figures,
  // marked stale.
  void Stop();
  // A message about the list itself (an import refused, an export written), on the status.
  void Tell(const Text& caption) { Show(caption); }
  // The page was shown: one refresh whatever the hour.
  void Shown();
  // The interval's timer: a refresh while the page is visible (or `background` says so) and the
  // market trades (by the quotes' own dates, market/Session.h). A refresh still asking a source the
  // window no longer reads is ended first.
  void Tick();
  void SetInterval(int seconds);
  int IntervalSeconds() const { return view_.IntervalSeconds(); }

 private:
  long long Now() const;
  void Reload();
  void Show(const Text& caption);
  void ShowOutcome(const WatchBatch& batch, bool stopped, long long now);

  WatchView& view_;
  WatchPanelOptions options_;
  WatchList list_;
  std::unique_ptr<QTimer> timer_;
  bool refreshing_ = false;
  // What the last refresh that got quotes said about today: "休市" and the timer follow it.
  std::optional<DayEvidence> seen_;
  MarketSource* asking_ = nullptr;  // the source the running refresh asks
  std::stop_source refresh_;        // of the running refresh
  std::stop_source life_;           // requested when the panel goes
};

}  // namespace zembrin
