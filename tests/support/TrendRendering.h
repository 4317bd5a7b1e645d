// SPDX-License-Identifier: GPL-3.0-or-later
// Looking at what the trend pages draw: the yellow curve among the pixels of a grid, and a
// screenshot of the whole window on one page, saved into the build tree.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QString>
#include <QWidget>
#include <algorithm>

#include "components/MainForm.h"

namespace zembrin::trend_test {

// The curve is the only yellow on these grids: black cells, dark-red lines, coloured texts.
inline bool YellowNear(const QImage& image, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const QColor c(image.pixel(std::clamp(x + dx, 0, image.width() - 1),
                                 std::clamp(y + dy, 0, image.height() - 1)));
      if (c.red() >= 100 && c.green() >= 100 && c.blue() < 80) return true;
    }
  }
  return false;
}

inline QImage GrabGrid(const GridControl& grid) {
  return grid.Viewport()->grab().toImage();
}

// Written beside the test program in the build tree, wherever the program is started from.
inline void SaveWindowShot(MainForm& form, int page, const char* fileName) {
  form.高级选择夹1.SetCurrentPage(page);
  form.Show();
  QCoreApplication::processEvents();
  const QImage shot = form.窗口.Widget()->grab().toImage();
  const QString path = QCoreApplication::applicationDirPath() + u'/' + QString::fromUtf8(fileName);
  EXPECT_TRUE(shot.save(path)) << path.toStdString();
}

}  // namespace zembrin::trend_test
