// SPDX-License-Identifier: GPL-3.0-or-later
// Small helpers for checking what was drawn: a surface that runs a test's drawing inside its
// own paint event, and a look at the pixels around a point.
#pragma once

#include <QColor>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <functional>

namespace zembrin::testing {

class PaintProbe : public QWidget {
 public:
  PaintProbe() { resize(120, 80); }
  std::function<void(QWidget*)> onPaint;

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    {
      QPainter background(this);
      background.fillRect(rect(), Qt::black);
    }
    if (onPaint) onPaint(this);
  }
};

// The yellow curve over a black or dark-red background: only the curve brings green.
inline int GreenAround(const QImage& image, int x, int y, int radius = 1) {
  int most = 0;
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      const int px = x + dx;
      const int py = y + dy;
      if (px < 0 || py < 0 || px >= image.width() || py >= image.height()) continue;
      most = std::max(most, QColor(image.pixel(px, py)).green());
    }
  }
  return most;
}

inline bool CurveNear(const QImage& image, double x, double y) {
  return GreenAround(image, static_cast<int>(x), static_cast<int>(y)) >= 100;
}

inline bool NothingNear(const QImage& image, double x, double y) {
  return GreenAround(image, static_cast<int>(x), static_cast<int>(y), 2) == 0;
}

}  // namespace zembrin::testing
