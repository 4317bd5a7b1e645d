// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/SimpleWidgets.h"

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

namespace zembrin {
namespace {

constexpr int kPictureSize = 10;

// The screens' pixels per logical pixel: 2 on a HiDPI screen, where the picture is made with
// twice the pixels rather than enlarged.
qreal PictureRatio() {
  return qGuiApp != nullptr ? std::max(qGuiApp->devicePixelRatio(), 1.0) : 1.0;
}

// A filled diamond on black, the button's only mark, its edge 1 logical pixel from the border.
QPixmap DiamondPicture(const QColor& mark) {
  const qreal ratio = PictureRatio();
  const int side = qRound(kPictureSize * ratio);
  const int reach = side - qRound(2 * ratio);
  QImage image(side, side, QImage::Format_RGB888);
  image.fill(Qt::black);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const int dx = 2 * x + 1 - side;
      const int dy = 2 * y + 1 - side;
      if ((dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) <= reach) image.setPixelColor(x, y, mark);
    }
  }
  image.setDevicePixelRatio(ratio);
  return QPixmap::fromImage(image);
}

}  // namespace

FrameWidget::FrameWidget(QWidget* parent, const QColor& line) : QWidget(parent), line_(line) {}

// Four strips one logical pixel wide, not a stroked rectangle: a pen's line lies half a pixel
// off the pixel grid and lands a device pixel inside the edge at a scale of 2.
void FrameWidget::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const int w = width();
  const int h = height();
  painter.fillRect(QRect(0, 0, w, 1), line_);
  painter.fillRect(QRect(0, h - 1, w, 1), line_);
  painter.fillRect(QRect(0, 0, 1, h), line_);
  painter.fillRect(QRect(w - 1, 0, 1, h), line_);
}

ShadedLabel::ShadedLabel(QWidget* parent, const QColor& edge, const QColor& middle)
    : QLabel(parent), edge_(edge), middle_(middle) {}

void ShadedLabel::paintEvent(QPaintEvent* event) {
  {
    QPainter painter(this);
    QLinearGradient shade(0, 0, 0, height());
    shade.setColorAt(0.0, edge_);
    shade.setColorAt(0.5, middle_);
    shade.setColorAt(1.0, edge_);
    painter.fillRect(rect(), shade);
  }
  QLabel::paintEvent(event);
}

ImageButton::ImageButton(QWidget* parent, const QPixmap& normal, const QPixmap& pressed)
    : QAbstractButton(parent), normal_(normal), pressed_(pressed) {}

void ImageButton::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.drawPixmap(rect(), isDown() ? pressed_ : normal_);
}

QPixmap SimulateNormalPicture() {
  return DiamondPicture(QColor(0xFF, 0x30, 0x30));
}
QPixmap SimulatePressedPicture() {
  return DiamondPicture(QColor(0x00, 0x80, 0x80));
}

}  // namespace zembrin
