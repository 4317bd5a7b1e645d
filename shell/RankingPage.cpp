// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/RankingPage.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QEvent>
#include <QPointer>
#include <QTabWidget>

#include "components/ExportActions.h"
#include "components/LiveSourceNeeded.h"
#include "components/QtBridge.h"
#include "components/WorkspaceWindow.h"
#include "queries/RankingPanel.h"
#include "shell/Handlers.h"
#include "shell/ShownFilter.h"
#include "shell/SourceSwitch.h"
#include "sources/LiveFetch.h"
#include "sources/StoredLive.h"
#include "sources/StoredRanking.h"

namespace zembrin {
namespace {}  // namespace

void BindSectorRows(MainForm& form, const QueryState& state,
                    std::function<void(const RankingBoard&)> open) {
  // If the grid is not an item view, nothing is bound and double-clicks do nothing.
  auto* grid = qobject_cast<QAbstractItemView*>(form.高级表格_板块.Widget());
  if (grid == nullptr) return;
  // The grid is the connection's context, so the connection ends with the grid; state is captured
  // by reference and must outlive the grid.
  QObject::connect(grid, &QAbstractItemView::doubleClicked, grid,
                   [&state, open = std::move(open)](const QModelIndex& index) {
                     // Grid row 0 is the header row; board rows follow in the table's order.
                     const std::vector<RankingBoard> boards = RankingBoardsOf(state.sectors);
                     // For example, a double-click on grid row 3 opens boards[2], and row 0 gives
                     // -1 and is ignored.
                     const int at = index.row() - 1;
                     if (at < 0 || at >= static_cast<int>(boards.size()) || !open) return;
                     open(boards[static_cast<std::size_t>(at)]);
                   });
}

// Everything the page binds, held on the heap so that the lambdas below can keep a pointer to it
// that does not move.
struct RankingPage::Parts {
  Parts(QWidget* on, QWidget* classicNotice) : page(on), notice(classicNotice), view(on) {}
  QWidget* page;
  // Added to the layout before the view is built, so it sits above the view.
  QWidget* notice;  // the classic source's notice, laid out above the view's controls
  RankingView view;
  std::unique_ptr<RankingPanel> panel;
  // These are QPointers, so they become null if Qt deletes the filter or the tab widget together
  // with its parent. Deleting a null pointer does nothing.
  QPointer<QObject> shownFilter;
  QPointer<QTabWidget> tabs;
  SourceSwitch* source = nullptr;
  // -1 until the constructor follows the source switch.
  int sourceFollower = -1;
};

RankingPage::RankingPage(QWidget* page, WorkspaceWindow& window, MainForm& form, QueryState& state,
                         WindowActions& actions, SourceSwitch& source, LiveFetcher& fetcher,
                         WindowStore* store, std::function<void(Text code)> watch) {
  // The notice goes first in the page's layout, which the view then fills.
  auto* layout = new QVBoxLayout(page);
  // No margins and no spacing: the notice and the view fill the page edge to edge.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The check keeps a click that comes after the switch to live from toggling the source back to
  // classic.
  auto* notice = new LiveSourceNeeded(page, [&actions, &source] {
    if (!source.Live()) actions.ToggleSource();
  });
  layout->addWidget(notice);
  // Built after the notice is in the layout, so the view's controls are added below it.
  parts_ = std::make_unique<Parts>(page, notice);
  Parts* parts = parts_.get();
  parts->tabs = window.Tabs();
  // At start the notice is shown only under the classic source; the follower keeps it up to date
  // afterwards.
  notice->setVisible(!source.Live());

  RankingPanelOptions options;
  // Each option captures its argument by reference or pointer, which relies on what was handed in
  // outliving the page.
  options.live = [&source] { return source.Live(); };
  // Rankings and sector lists are fetched through the store, and each fetch can be cancelled
  // through its stop token.
  options.ranking = [&fetcher, store](RankingQuestion question, std::stop_token stop) {
    return FetchStoredRanking(fetcher, store, std::move(question), std::move(stop));
  };
  options.sectors = [&fetcher, store](std::stop_token stop) {
    return FetchStoredSectors(fetcher, store, std::move(stop));
  };
  options.closed = [&form] { return form.Closed(); };
  parts->panel = std::make_unique<RankingPanel>(parts->view, std::move(options));
  RankingPanel* panel = parts->panel.get();

  // The view's existing events are taken, changed and set back, so any events not set here stay as
  // they were.
  RankingView::Events events = parts->view.TakeEvents();
  // An opened row becomes the current code of the main window.
  events.open = [&form, &state, &actions](Text code) { MakeCurrent(form, state, actions, code); };
  events.watch = std::move(watch);
  RankingView* view = &parts->view;
  // view points into Parts, whose heap address stays the same for the page's whole life.
  events.exportCsv = [view, &form] {
    ExportTableCsv(*view->Grid(), form.Dialogs(), Utf8ToQString(u8"高级表格_排行"));
  };
  parts->view.SetEvents(std::move(events));
  // The filter is parented to the page and is given the panel's Shown and Stop as its two
  // callbacks.
  parts->shownFilter = new ShownFilter(
      page, [panel] { panel->Shown(); }, [panel] { panel->Stop(); });
  page->installEventFilter(parts->shownFilter);
  parts->source = &source;
  // On any switch the panel is stopped first, so no answer from the old source lands. It asks
  // again only when the new source is live and the view is visible; a switch to classic just shows
  // the notice.
  parts->sourceFollower = source.Follow([parts, panel](DataSource now) {
    panel->Stop();
    const bool live = now == DataSource::kLive;
    parts->notice->setVisible(!live);
    if (live && parts->view.Visible()) panel->Shown();
  });
}

RankingPage::~RankingPage() {
  // The page stops following first, so a later switch cannot reach the panel that is about to be
  // freed.
  parts_->source->Unfollow(parts_->sourceFollower);
  // The filter is deleted next, so a hide during teardown does not call the panel's Stop.
  delete parts_->shownFilter.data();
  // The panel goes before the view it works on, which Parts frees afterwards.
  parts_->panel.reset();
}

RankingView& RankingPage::View() {
  return parts_->view;
}

RankingPanel& RankingPage::Panel() {
  return *parts_->panel;
}

void RankingPage::ShowBoard(const RankingBoard& board) {
  parts_->view.ChooseBoard(board);
  // A page that becomes visible asks by itself; one that already is, now.
  const bool shown = parts_->view.Visible();
  // If the tab widget has been deleted, the board is only chosen and no tab is switched.
  if (QTabWidget* tabs = parts_->tabs.data()) tabs->setCurrentWidget(parts_->page);
  if (shown) parts_->panel->Refresh();
}

}  // namespace zembrin
