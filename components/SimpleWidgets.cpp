#include "components/SimpleWidgets.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace zembrin {
namespace {

constexpr int kPictureSize = 10;

// A filled diamond on black, the button's only mark.
QPixmap DiamondPicture(const QColor& mark) {
  QImage image(kPictureSize, kPictureSize, QImage::Format_RGB888);
  image.fill(Qt::black);
  for (int y = 0; y < kPictureSize; ++y) {
    for (int x = 0; x < kPictureSize; ++x) {
      const int dx = 2 * x + 1 - kPictureSize;
      const int dy = 2 * y + 1 - kPictureSize;
      if ((dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) <= kPictureSize - 2)
        image.setPixelColor(x, y, mark);
    }
  }
  return QPixmap::fromImage(image);
}

}  // namespace

FrameWidget::FrameWidget(QWidget* parent, const QColor& line) : QWidget(parent), line_(line) {}

void FrameWidget::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setPen(line_);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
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
