// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/KeyboardHabits.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabBar>
#include <QWidget>

#include "components/DesignTabWidget.h"

namespace zembrin {
namespace {

// A digit or a letter: a code, or the initials of a name, that the code box then suggests from.
bool StartsACode(const QKeyEvent& key) {
  constexpr auto kCommandKeys = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
  const bool digit = key.key() >= Qt::Key_0 && key.key() <= Qt::Key_9;
  const bool letter = key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z && !key.text().isEmpty();
  return (digit || letter) && !(key.modifiers() & kCommandKeys);
}

// +1 for Ctrl+Tab, -1 for Ctrl+Shift+Tab (which arrives as Backtab, or as Tab with Shift), else 0.
int PageStepOf(const QKeyEvent& key) {
  if (!(key.modifiers() & Qt::ControlModifier)) return 0;
  if (key.key() == Qt::Key_Backtab) return -1;
  if (key.key() != Qt::Key_Tab) return 0;
  return (key.modifiers() & Qt::ShiftModifier) ? -1 : 1;
}

class KeyFilter : public QObject {
 public:
  KeyFilter(QWidget* window, QWidget* codeBox, DesignTabWidget* tabs)
      : window_(window), codeBox_(codeBox), tabs_(tabs) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !InWindow(watched)) return false;
    auto& key = *static_cast<QKeyEvent*>(event);
    if (const int step = PageStepOf(key)) return StepPage(step);
    if (StartsACode(key) && watched != codeBox_) return TypeIntoCodeBox(key);
    return false;
  }

 private:
  bool InWindow(QObject* watched) const {
    const auto* widget = qobject_cast<const QWidget*>(watched);
    return widget != nullptr && window_ != nullptr && widget->window() == window_;
  }

  bool StepPage(int step) {
    if (tabs_ == nullptr) return false;
    const int current = tabs_->CurrentPage();
    const int next = StepVisiblePage(current, step, tabs_->PageCount(),
                                     [this](int page) { return tabs_->PageHidden(page); });
    // Through the tab strip, so that the change counts as the user's and runs the page's query.
    if (next != current) tabs_->TabBar()->setCurrentIndex(next);
    return true;
  }

  bool TypeIntoCodeBox(QKeyEvent& key) {
    auto* edit = qobject_cast<QLineEdit*>(codeBox_);
    if (edit == nullptr || edit->hasFocus() || !edit->isEnabled() || !edit->isVisible())
      return false;
    edit->setFocus(Qt::ShortcutFocusReason);
    edit->selectAll();  // the key starts a new entry, as in the keyboard wizard of market clients
    QCoreApplication::sendEvent(edit, &key);
    return true;
  }

  QWidget* window_;
  QWidget* codeBox_;
  DesignTabWidget* tabs_;
};

}  // namespace

int StepVisiblePage(int current, int step, int pageCount, const std::function<bool(int)>& hidden) {
  if (pageCount <= 0 || step == 0) return current;
  const int direction = step > 0 ? 1 : -1;
  const int start = current >= 0 && current < pageCount ? current : (direction > 0 ? -1 : 0);
  for (int offset = 1; offset <= pageCount; ++offset) {
    const int page = ((start + direction * offset) % pageCount + pageCount) % pageCount;
    if (page == current) return current;
    if (!hidden(page)) return page;
  }
  return current;
}

KeyboardHabits::KeyboardHabits(MainForm& form)
    : filter_(
          std::make_unique<KeyFilter>(form.窗口.Widget(), form.编辑框_股票代码.Widget(),
                                      qobject_cast<DesignTabWidget*>(form.高级选择夹1.Widget()))) {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(filter_.get());
}

KeyboardHabits::~KeyboardHabits() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(filter_.get());
}

}  // namespace zembrin
