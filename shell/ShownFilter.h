// SPDX-License-Identifier: GPL-3.0-or-later
// Tells a workspace page each time it becomes visible or hidden, however it was chosen (its tab,
// Ctrl+digit, its window shown or closed).
#pragma once

#include <QEvent>
#include <QObject>
#include <functional>

namespace zembrin {

class ShownFilter : public QObject {
 public:
  ShownFilter(QObject* parent, std::function<void()> shown, std::function<void()> hidden)
      : QObject(parent), shown_(std::move(shown)), hidden_(std::move(hidden)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && shown_) shown_();
    if (event->type() == QEvent::Hide && hidden_) hidden_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> shown_, hidden_;
};

}  // namespace zembrin
