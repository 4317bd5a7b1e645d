// SPDX-License-Identifier: GPL-3.0-or-later
// The notice box: renders a fragment of markup with the design's style sheet. It never loads
// anything (no image, no style sheet, no address from the network or the disk) and follows no
// link: what a post brings is only drawn.
#pragma once

#include <QTextDocument>
#include <QWidget>

namespace zembrin {

class InertDocument : public QTextDocument {
  Q_OBJECT

 public:
  using QTextDocument::QTextDocument;

 protected:
  QVariant loadResource(int type, const QUrl& name) override;
};

class HyperTextWidget : public QWidget {
  Q_OBJECT

 public:
  HyperTextWidget(QWidget* parent, const QString& styleSheet);
  void SetMarkup(const QString& markup);
  const InertDocument& Document() const { return document_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  InertDocument document_;
};

}  // namespace zembrin
