// SPDX-License-Identifier: GPL-3.0-or-later
// One window's pages: its one set of views, its one classic and one live source (the switch
// chooses between them as each query starts), and the window's actions over them: the page
// queries, the chart, the board, the update check, the drawing state, the end of every fetch and
// the source's switch.
#pragma once

#include <qcoro/qcorotask.h>

#include "components/MainForm.h"
#include "queries/QueryState.h"
#include "shell/WindowActions.h"
#include "sources/ClassicSource.h"
#include "sources/LiveMarketSource.h"
#include "views/PageViews.h"
#include "web/SiteSettings.h"

namespace zembrin {

class LiveFetcher;
class SourceSwitch;
class WindowStore;

class WindowPages : public WindowActions {
 public:
  // `form`, `state`, `source`, `sites` and `fetcher` outlive the pages; with a `store` (outliving
  // them too) the live pages keep what they fetch in it. The switch chooses between these pages'
  // sources, and the fetcher's pauses are shown on the status line while the live source is the
  // one read.
  WindowPages(MainForm& form, QueryState& state, SourceSwitch& source, const SiteSettings& sites,
              LiveFetcher& fetcher, WindowStore* store = nullptr);
  ~WindowPages() override;
  WindowPages(const WindowPages&) = delete;
  WindowPages& operator=(const WindowPages&) = delete;

  PageViews& Views() { return views_; }

  QCoro::Task<> QueryCapitalFlow() override;
  void SetupFlowGrids() override;
  QCoro::Task<> QuerySectorFlow() override;
  QCoro::Task<> QueryStockClinic() override;
  QCoro::Task<> QueryHolderDetail() override;
  QCoro::Task<> QueryRetailTrend() override;
  // Tab page 5. With no flow rows shown yet, the flow query runs first and the chart is drawn
  // once more if its page is still the one shown; an empty grid then stays empty.
  QCoro::Task<> DrawNetFlowTrend() override;
  QCoro::Task<> LoadAccountBoard() override;
  QCoro::Task<> CheckForUpdate() override;
  void StartGraphics() override;
  void StopGraphics() override;
  void AttachCurvePainters() override;
  void AbandonFetches() override;
  // The switch alone; the window follows it further (the simulator's sign, the securities).
  void ToggleSource() override;
  // Nothing: the window keeps the choice in its settings.
  void KeepBoardChoice() override {}

 private:
  MainForm& form_;
  QueryState& state_;
  SourceSwitch& source_;
  const SiteSettings& sites_;
  LiveFetcher& fetcher_;
  PageViews views_;
  ClassicSource classic_;
  LiveMarketSource live_;
};

}  // namespace zembrin
