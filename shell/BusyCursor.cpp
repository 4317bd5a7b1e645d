// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>

#include "web/FetchPage.h"

namespace zembrin {

// Held by the observer's callbacks only weakly: a wait that began while the cursor was in use
// may report its end after the cursor is gone.
struct BusyCursor::State {
  int waiting = 0;  // fetches waiting now, of every query running
  bool shown = false;

  void Begin() {
    if (++waiting == 1) Show();
  }

  void End() {
    if (waiting == 0) return;
    if (--waiting == 0) Hide();
  }

  void Show() {
    if (shown || QGuiApplication::instance() == nullptr) return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    shown = true;
  }

  void Hide() {
    if (!shown) return;
    shown = false;
    if (QGuiApplication::instance() != nullptr) QGuiApplication::restoreOverrideCursor();
  }
};

BusyCursor::BusyCursor() : state_(std::make_shared<State>()) {
  std::weak_ptr<State> weak = state_;
  SetFetchWaitObserver({[weak] {
                          if (auto state = weak.lock()) state->Begin();
                        },
                        [weak] {
                          if (auto state = weak.lock()) state->End();
                        }});
}

BusyCursor::~BusyCursor() {
  SetFetchWaitObserver({});
  state_->Hide();
}

}  // namespace zembrin
