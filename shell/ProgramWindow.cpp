// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ProgramWindow.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTimer>

#include "components/Notice.h"
#include "drawing/CurvePainter.h"
#include "shell/EventBinding.h"
#include "shell/Handlers.h"
#include "text/Gbk.h"

namespace zembrin {

// The initializers run in the header's declaration order, not the order listed here. So settings_
// exists before source_ reads the saved source from it, scratchStore_ exists before store_ is
// opened in it, and form_, state_ and securities_ exist before pages_ and completer_ take them.
ProgramWindow::ProgramWindow(const CommandLine& command, const Environment& environment,
                             RecordFullNotice recordFull)
    : recordFull_(std::move(recordFull)),
      start_(ReadStartSettings(environment)),
      fetcher_(start_.hosts, RunClock(command)),
      source_(StartupSource(command.source, environment, settings_),
              [this](DataSource chosen) { settings_.SaveSource(chosen); }),
      store_(RunStore(command, environment, scratchStore_)),
      simulator_(ReadsDefaultSite(environment.Sites())),
      pages_(*this, &store_),
      workspace_(form_, state_, pages_, source_, start_.sites, fetcher_, &store_, settings_),
      keyboard_(form_),
      completer_(qobject_cast<QLineEdit*>(form_.编辑框_股票代码.Widget()), securities_.Lookup()),
      closeOnSignal_(form_.窗口.Widget()) {
  // The cookies read at start are handed over to the fetcher, and start_.cookies is not read again
  // after this.
  fetcher_.SetCookies(std::move(start_.cookies));
  // The form that a full record folder is reported on; the destructor takes it back before the
  // form goes.
  recordFull_.TellIn(&form_);
  ConnectHandlers(form_, state_, pages_);
  OnMainWindowCreated(form_, pages_);
  // The source is shown on the status line first, so that FollowSource only adds the simulated
  // sign next to it.
  source_.Show(form_, state_.status);
  FollowSource();
  RestoreBoardChoice(form_, settings_);
}

// WindowPages gets the window's shared parts, and window_ sends the two overridden actions back to
// the window itself.
ProgramWindow::Pages::Pages(ProgramWindow& window, WindowStore* store)
    : WindowPages(window.form_, window.state_, window.source_, window.start_.sites, window.fetcher_,
                  store),
      window_(window) {}

void ProgramWindow::Pages::ToggleSource() {
  window_.ToggleSource();
}

void ProgramWindow::Pages::KeepBoardChoice() {
  SaveBoardChoice(window_.form_, window_.settings_);
}

ProgramWindow::~ProgramWindow() {
  // recordFull_ is declared first and so outlives the form; telling it no form keeps a late notice
  // from reaching a destroyed one.
  recordFull_.TellIn(nullptr);
  // Nothing the form still sends reaches the pages, which go before it.
  form_.SetEvents({});
  // The drawing state is freed last, after nothing more can be painted from the form's events.
  FreeCurveState();
}

void ProgramWindow::Show() {
  form_.Show();
  // Each singleShot with a zero delay runs on a later pass of the event loop, after the shown form
  // has been laid out and painted.
  QObject* application = QCoreApplication::instance();
  if (!start_.problems.empty()) {
    // The start problems are kept as UTF-8 and converted to GBK for the notice.
    QTimer::singleShot(0, application, [this] { ShowNotice(form_, Utf8ToGbk(start_.problems)); });
  }
  // The listing walk runs in the background; nothing waits for the task that Refresh returns.
  QTimer::singleShot(0, application, [this] { LoadSecurities(); });
  QTimer::singleShot(0, application, [this] { TellStoreNews(); });
}

QCoro::Task<> ProgramWindow::Query() {
  return OnQueryClicked(form_, state_, pages_);
}

QCoro::Task<> ProgramWindow::ShowPage(int page) {
  // The tab is switched before the handler runs, so the handler sees the new page as the current
  // one.
  pages_.Views().tabs.Show(page);
  return OnTabPageChanged(form_, pages_);
}

void ProgramWindow::ToggleSource() {
  // Toggle switches the source and redraws the status line.
  source_.Toggle(form_, state_.status);
  FollowSource();
  // A new Refresh stops the walk that is under way, so only the new source's listing reaches the
  // index.
  LoadSecurities();
}

void ProgramWindow::AbandonFetches() {
  pages_.AbandonFetches();
}

// The classic source reads the bundled simulator when nothing else serves its default address.
void ProgramWindow::FollowSource() {
  // The && short-circuits, so Ensure is called only under the classic source. For example, live
  // gives false and no sign, while classic with a running simulator shows the sign.
  ShowSimulatedSign(form_, !source_.Live() && simulator_.Ensure());
}

void ProgramWindow::LoadSecurities() {
  // Without a live host, or without a base for siteA (value_or gives ""), the pages function is
  // empty. Refresh then shows only the stored listing and walks nothing.
  securities_.Refresh({source_.Live(),
                       source_.Live()
                           ? LiveListingPages(fetcher_)
                           : ClassicListingPages(LiveBaseOf(start_.sites.siteA).value_or("")),
                       &store_});
}

// What the store has to say waits until the window is up.
void ProgramWindow::TellStoreNews() {
  // The window may have been closed before the queued call runs; the message is then left in the
  // store.
  if (form_.Closed()) return;
  // TakeMessage takes the message, so each piece of news is shown once; an empty text means there
  // is nothing to say.
  if (const Text news = store_.TakeMessage(); !news.empty()) ShowNotice(form_, news);
}

}  // namespace zembrin
