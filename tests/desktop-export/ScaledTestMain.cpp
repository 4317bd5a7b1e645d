// SPDX-License-Identifier: GPL-3.0-or-later
// The test program of the scaled window: every widget drawn at twice its pixels, as on a HiDPI
// screen. Qt reads the scale factor once, when the application starts, so it is set before.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  qputenv("QT_SCALE_FACTOR", "2");
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
