// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/LiveSourceNeeded.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "components/QtBridge.h"

namespace zembrin {

LiveSourceNeeded::LiveSourceNeeded(QWidget* parent, std::function<void()> switchToLive)
    : QWidget(parent), button_(new QPushButton(Utf8ToQString(kSwitchToLive), this)) {
  setObjectName(QStringLiteral("提示_需要实时数据源"));
  auto* line = new QLabel(Utf8ToQString(kLiveSourceNeeded), this);
  line->setWordWrap(true);
  auto* layout = new QHBoxLayout(this);
  // Stretch 1 gives the wrapping label all the spare width, so the button keeps its own size.
  layout->addWidget(line, 1);
  layout->addWidget(button_);
  // With this widget as the context, the connection ends when the widget is destroyed.
  connect(button_, &QPushButton::clicked, this, std::move(switchToLive));
}

}  // namespace zembrin
