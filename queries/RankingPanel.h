// SPDX-License-Identifier: GPL-3.0-or-later
// The ranking page's behaviour: the question its boxes ask, sent as one request of the top
// hundred, the newest question winning; the refresh that follows the market's hours as the
// watchlist's does (while the page is visible and the market trades, and once whenever it is
// shown); and the sectors its scope box offers. Only the live services rank stocks: under the
// classic source nothing is asked.
#pragma once

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

#include "market/Session.h"
#include "pages/SourceNote.h"
#include "sources/StoredRanking.h"
#include "text/Text.h"
#include "views/RankingView.h"

class QTimer;

namespace zembrin {

// One request of the push host every half minute at most: the ranking moves slowly, and the
// watchlist shares the host.
inline constexpr int kRankingRefreshSeconds = 30;

struct RankingPanelOptions {
  std::function<bool()> live;  // the window reads the live source now
  std::function<QCoro::Task<RankingAnswer>(RankingQuestion, std::stop_token)> ranking;
  // Today's industry boards, for the scope box.
  std::function<QCoro::Task<Sourced<SectorTable>>(std::stop_token)> sectors;
  std::function<long long()> now;  // unix seconds; the system clock when empty
  std::function<bool()> closed;    // the window has gone: nothing is shown any more
};

// What the status label says after an answer.
struct RankingOutcome {
  RankingQuestion question;
  RankingAnswer answer;
  bool sessionOpen = false;
  long long newestTime = 0;  // of the rows shown, unix seconds
  long long now = 0;
};
Text RankingStatusText(const RankingOutcome& outcome);

class RankingPanel {
 public:
  // Takes over the view's refresh and question events.
  RankingPanel(RankingView& view, RankingPanelOptions options);
  ~RankingPanel();
  RankingPanel(const RankingPanel&) = delete;
  RankingPanel& operator=(const RankingPanel&) = delete;

  // Asks what the boxes ask now; a question still running is superseded. Completes when this
  // one is shown (or dropped).
  QCoro::Task<> Refresh();
  bool Refreshing() const { return refreshing_; }
  // The page was shown: one ranking whatever the hour, and the sectors once.
  void Shown();
  // The page hid or the source changed: the running question ends, the grid keeps its rows.
  void Stop();
  // The timer: a refresh while the page is visible and the market trades (by the ranking's own
  // time stamps, market/Session.h).
  void Tick();

 private:
  long long Now() const;
  bool Live() const { return options_.live && options_.live(); }
  void Show(const Text& caption);
  QCoro::Task<> LoadBoards();

  RankingView& view_;
  RankingPanelOptions options_;
  std::unique_ptr<QTimer> timer_;
  bool refreshing_ = false;
  bool boardsLoaded_ = false;
  std::uint64_t generation_ = 0;
  std::optional<DayEvidence> seen_;
  std::stop_source running_;
  std::stop_source life_;  // requested when the panel goes
};

}  // namespace zembrin
