// SPDX-License-Identifier: GPL-3.0-or-later
// The ranking page of the workspace, bound: its view on the page, the panel behind it asking the
// live services through the process's one LiveFetcher with the store, the notice and switch the
// classic source gets, a row opened on the main window's first page or added to the watchlist,
// and the main window's sector rows, whose double-click shows that sector's stocks here.
#pragma once

#include <functional>
#include <memory>

#include "components/MainForm.h"
#include "queries/QueryState.h"
#include "shell/WindowActions.h"
#include "views/RankingView.h"

class QWidget;

namespace zembrin {

class LiveFetcher;
class RankingPanel;
class SourceSwitch;
class WindowStore;
class WorkspaceWindow;

// The caption of the ranking's page, the workspace's fourth.
inline constexpr std::u8string_view kRankingPageCaption = u8"资金排行";

// A double-click on a board row of the main window's sector grid tells `open` that board (its
// code from the rows as last shown, its name and figures); the header row and a classic board's
// rows, which have no code, tell nothing. Bound at start, before the workspace is built.
void BindSectorRows(MainForm& form, const QueryState& state,
                    std::function<void(const RankingBoard&)> open);

class RankingPage {
 public:
  // Builds on `page` of `window`. Everything handed in outlives the page; `watch` adds a code to
  // the watchlist.
  RankingPage(QWidget* page, WorkspaceWindow& window, MainForm& form, QueryState& state,
              WindowActions& actions, SourceSwitch& source, LiveFetcher& fetcher,
              WindowStore* store, std::function<void(Text code)> watch);
  ~RankingPage();
  RankingPage(const RankingPage&) = delete;
  RankingPage& operator=(const RankingPage&) = delete;

  RankingView& View();
  RankingPanel& Panel();
  // `board` chosen in the scope box and the page in its window; its stocks are asked now when
  // the page is visible, else when it is shown.
  void ShowBoard(const RankingBoard& board);

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace zembrin
