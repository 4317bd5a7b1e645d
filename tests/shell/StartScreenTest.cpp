// SPDX-License-Identifier: GPL-3.0-or-later
// The start screen as the user sees it: saved into the build tree and checked in a few pixels.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include "components/MainForm.h"
#include "shell/Handlers.h"
#include "tests/support/RecordingActions.h"

namespace zembrin {
namespace {

bool AnyPixelOf(const QImage& image, const QRect& area, const QColor& colour) {
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (image.pixelColor(x, y) == colour) return true;
    }
  }
  return false;
}

TEST(StartScreen, IsBlackWithYellowCaptionsAndDarkRedRules) {
  MainForm form;
  testing::RecordingActions actions;  // none of them draws on the start screen
  OnMainWindowCreated(form, actions);
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.窗口.Widget()));
  const QImage screen = form.窗口.Widget()->grab().toImage();
  // Beside the test program, wherever it is run from: never into the source tree.
  screen.save(QCoreApplication::applicationDirPath() + QStringLiteral("/start_screen.png"));
  ASSERT_EQ(screen.size(), QSize(610, 400));

  const QColor black(0, 0, 0);
  const QColor ruleRed(0x80, 0, 0);
  EXPECT_EQ(screen.pixelColor(5, 395), black);
  EXPECT_EQ(screen.pixelColor(250, 55), black);
  EXPECT_TRUE(AnyPixelOf(screen, QRect(16, 5, 101, 30), QColor(0xFF, 0xFF, 0x00)))
      << "the stock name caption in yellow";
  EXPECT_EQ(screen.pixelColor(100, 62), ruleRed) << "the rule over the tab strip";
  EXPECT_EQ(screen.pixelColor(600, 66), ruleRed) << "the right rule";
  EXPECT_EQ(screen.pixelColor(3, 75), ruleRed) << "the left rule";
  EXPECT_TRUE(AnyPixelOf(screen, QRect(10, 120, 580, 3), QColor(0xFF, 0, 0)) ||
              AnyPixelOf(screen, QRect(100, 90, 3, 200), QColor(0xFF, 0, 0)))
      << "the flow grid's red grid lines";
}

}  // namespace
}  // namespace zembrin
