// SPDX-License-Identifier: GPL-3.0-or-later
// The program's window as the program builds it (the real entry table, the event table, the
// created event, shown offscreen), its message boxes recorded, and a count of the notice's
// moves: each tick of the notice timer moves it one pixel, so the count says whether the
// window kept handling events while a query waited.
#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <QtTest/QTest>

#include <string_view>

#include "components/MainForm.h"
#include "shell/EntryPoints.h"
#include "shell/EventBinding.h"
#include "shell/Handlers.h"
#include "shell/RealEntryPoints.h"
#include "tests/support/RecordingDialogs.h"
#include "text/Gbk.h"
#include "web/SiteSettings.h"

namespace zembrin::testing {

class MoveCounter : public QObject {
 public:
  int moves = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Move) ++moves;
    return QObject::eventFilter(watched, event);
  }
};

class TestWindow {
 public:
  // `sites` is read by every query at the time it runs, so a test may move a site meanwhile.
  explicit TestWindow(const SiteSettings& sites) {
    form.SetDialogs(&dialogs);
    BindRealEntryPoints(entries, form, state, sites);
    ConnectHandlers(form, state, entries);
    OnMainWindowCreated(form, entries);
    form.Show();
    form.简单超文本框_通告.Widget()->installEventFilter(&noticeMoves);
  }
  ~TestWindow() {
    form.简单超文本框_通告.Widget()->removeEventFilter(&noticeMoves);
    if (entries.StopGraphics) entries.StopGraphics();
    form.SetDialogs(nullptr);
  }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  void TypeCode(std::string_view code) { form.编辑框_股票代码.SetContent(code); }
  void PressEnter() { QTest::keyClick(form.编辑框_股票代码.Widget(), Qt::Key_Return); }
  void ShowPage(int page) {
    form.高级选择夹1.SetCurrentPage(page);
    OnTabPageChanged(form, entries);
  }
  // As if the first query or the simulate button had loaded the board already, so that a query
  // fetches only its own pages.
  void MarkBoardLoaded() { state.account.boardPending = false; }

  QueryState state;
  MainForm form;
  RecordingDialogs dialogs;
  EntryPoints entries;
  MoveCounter noticeMoves;
};

}  // namespace zembrin::testing
