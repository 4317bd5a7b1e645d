// SPDX-License-Identifier: GPL-3.0-or-later
// One window's pages: its one set of views, its one classic and one live source (the switch
// chooses between them as each query starts), and the entries of the window's handlers bound
// over them: the page queries, the chart, the board, the update check, the drawing state and the
// end of every fetch.
#pragma once

#include <qcoro/qcorotask.h>

#include "components/MainForm.h"
#include "queries/QueryState.h"
#include "shell/EntryPoints.h"
#include "sources/ClassicSource.h"
#include "sources/LiveMarketSource.h"
#include "views/PageViews.h"
#include "web/SiteSettings.h"

namespace zembrin {

class LiveFetcher;
class SourceSwitch;
class WindowStore;

class WindowPages {
 public:
  // `form`, `state`, `source`, `sites` and `fetcher` outlive the pages; with a `store` (outliving
  // them too) the live pages keep what they fetch in it. The switch chooses between these pages'
  // sources, and the fetcher's pauses are shown on the status line while the live source is the
  // one read.
  WindowPages(MainForm& form, QueryState& state, SourceSwitch& source, const SiteSettings& sites,
              LiveFetcher& fetcher, WindowStore* store = nullptr);
  ~WindowPages();
  WindowPages(const WindowPages&) = delete;
  WindowPages& operator=(const WindowPages&) = delete;

  PageViews& Views() { return views_; }

  // Every entry but the source's toggle and the board choice, which belong to the window. The
  // pages outlive every call through `entries`.
  void Bind(EntryPoints& entries);

  // Tab page 5. With no flow rows shown yet, the flow query runs first and the chart is drawn
  // once more if its page is still the one shown; an empty grid then stays empty.
  QCoro::Task<> Chart();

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
