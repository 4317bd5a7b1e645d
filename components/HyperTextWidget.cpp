// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/HyperTextWidget.h"

#include <QPainter>
#include <QTextOption>

namespace zembrin {

QVariant InertDocument::loadResource(int /*type*/, const QUrl& /*name*/) {
  return {};
}

HyperTextWidget::HyperTextWidget(QWidget* parent, const QString& styleSheet)
    : QWidget(parent), document_(this) {
  document_.setDefaultStyleSheet(styleSheet);
  document_.setDocumentMargin(0);
  QTextOption option = document_.defaultTextOption();
  option.setWrapMode(QTextOption::NoWrap);  // the notice scrolls as one line
  document_.setDefaultTextOption(option);
}

void HyperTextWidget::SetMarkup(const QString& markup) {
  // The style sheet's body rule reaches only text inside a body element, and a post brings a
  // bare fragment.
  document_.setHtml(QStringLiteral("<html><body>") + markup + QStringLiteral("</body></html>"));
  update();
}

void HyperTextWidget::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  document_.drawContents(&painter, QRectF(rect()));
}

}  // namespace zembrin
