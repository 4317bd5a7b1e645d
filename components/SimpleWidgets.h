// SPDX-License-Identifier: GPL-3.0-or-later
// The small control kinds that Qt has no exact counterpart for.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

namespace zembrin {

// A container outlined by a one-pixel line; Qt clips children to their parent.
class FrameWidget : public QWidget {
  Q_OBJECT

 public:
  FrameWidget(QWidget* parent, const QColor& line);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor line_;
};

// A label on a background shaded across its height from one colour to another and back.
class ShadedLabel : public QLabel {
  Q_OBJECT

 public:
  ShadedLabel(QWidget* parent, const QColor& edge, const QColor& middle);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor edge_, middle_;
};

// A button showing one picture normally and another while pressed.
class ImageButton : public QAbstractButton {
  Q_OBJECT

 public:
  ImageButton(QWidget* parent, const QPixmap& normal, const QPixmap& pressed);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap normal_, pressed_;
};

// The simulate button's two 10 x 10 pictures: a small red mark and a teal one.
QPixmap SimulateNormalPicture();
QPixmap SimulatePressedPicture();

}  // namespace zembrin
