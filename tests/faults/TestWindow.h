// SPDX-License-Identifier: GPL-3.0-or-later
// The program's window as the program builds it (the real pages as its actions, the event table,
// the created event, shown offscreen), its message boxes recorded, and a count of the notice's
// moves inside fetch waits: each tick of the notice timer moves it one pixel, so the count says
// whether the window kept handling events while a query waited.
#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <QtTest/QTest>

#include <chrono>
#include <optional>
#include <string_view>

#include "components/MainForm.h"
#include "shell/EventBinding.h"
#include "shell/Handlers.h"
#include "shell/SourceSwitch.h"
#include "shell/WindowPages.h"
#include "sources/LiveFetch.h"
#include "tests/support/RecordingDialogs.h"
#include "tests/support/SettleQueries.h"
#include "text/Gbk.h"
#include "web/FetchPage.h"
#include "web/SiteSettings.h"

namespace zembrin::testing {

// The wait observer is the program's only one, so one counter lives at a time.
class MoveCounter : public QObject {
 public:
  MoveCounter() {
    SetFetchWaitObserver({[this] { WaitBegins(); }, [this] { WaitEnds(); }});
  }
  ~MoveCounter() override { SetFetchWaitObserver({}); }
  MoveCounter(const MoveCounter&) = delete;
  MoveCounter& operator=(const MoveCounter&) = delete;

  void Reset() {
    movesWhileWaiting = 0;
    waited = std::chrono::milliseconds::zero();
  }

  int movesWhileWaiting = 0;
  std::chrono::milliseconds waited{0};  // nested waits count once

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Move && waitDepth_ > 0) ++movesWhileWaiting;
    return QObject::eventFilter(watched, event);
  }

 private:
  void WaitBegins() {
    if (waitDepth_++ == 0) waitBegan_ = std::chrono::steady_clock::now();
  }
  void WaitEnds() {
    if (--waitDepth_ > 0) return;
    waited += std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - waitBegan_);
  }

  int waitDepth_ = 0;
  std::chrono::steady_clock::time_point waitBegan_;
};

class TestWindow {
 public:
  // `sites` is read by every query at the time it runs, so a test may move a site meanwhile.
  explicit TestWindow(const SiteSettings& sites) {
    form.SetDialogs(&dialogs);
    pages.emplace(form, state, source, sites, fetcher);
    ConnectHandlers(form, state, *pages);
    OnMainWindowCreated(form, *pages);
    form.Show();
    form.简单超文本框_通告.Widget()->installEventFilter(&noticeMoves);
  }
  ~TestWindow() {
    form.简单超文本框_通告.Widget()->removeEventFilter(&noticeMoves);
    pages->StopGraphics();
    form.SetDialogs(nullptr);
  }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  void TypeCode(std::string_view code) { form.编辑框_股票代码.SetContent(code); }
  // The key goes through the window's events; the query it starts is waited for.
  void PressEnter() {
    QTest::keyClick(form.编辑框_股票代码.Widget(), Qt::Key_Return);
    SettleQueries();
  }
  void ShowPage(int page) {
    form.高级选择夹1.SetCurrentPage(page);
    QCoro::waitFor(OnTabPageChanged(form, *pages));
  }
  // As if the first query or the simulate button had loaded the board already, so that a query
  // fetches only its own pages.
  void MarkBoardLoaded() { state.account.boardPending = false; }

  QueryState state;
  MainForm form;
  RecordingDialogs dialogs;
  SourceSwitch source{DataSource::kClassic, nullptr};
  LiveFetcher fetcher{live::LiveHosts{}};  // never asked: the classic source is chosen
  std::optional<WindowPages> pages;
  MoveCounter noticeMoves;
};

}  // namespace zembrin::testing
