// SPDX-License-Identifier: GPL-3.0-or-later
// The workspace's window: where it opens again (back on the primary screen when its place is on
// no screen any more), its pages chosen by Ctrl+digit, and its look.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>

#include "components/QtBridge.h"
#include "components/WorkspaceWindow.h"

namespace zembrin {
namespace {

// Checks where the workspace window opens and how it behaves. `FittedGeometry` is tested on its
// own, case by case. A kept place that meets one of the given screens is used as it is. A place on
// no screen keeps its size but is centred on the primary screen. With no place kept, or one larger
// than the primary, the fallback size is centred instead. The fixture stores the place in a member
// through the `PlaceKeeping` callbacks, so a second window made in the same test reads what the
// first one kept. It also checks the window's title and look, and that Ctrl+digit chooses a page.
TEST(WorkspaceGeometry, KeptPlacesOnAScreenStayAndOthersComeBackToThePrimary) {
  const QRect primary(0, 0, 1920, 1040);
  const QRect second(1920, 0, 1280, 1000);
  // The fallback is centred on the primary's centre to form the expected rectangle when nothing
  // usable is kept.
  const QSize fallback(960, 560);
  QRect centred(QPoint(0, 0), fallback);
  centred.moveCenter(primary.center());
  // A kept 700 x 400 off every screen comes back with that size, centred on the primary.
  QRect savedSizeCentred(QPoint(0, 0), QSize(700, 400));
  savedSizeCentred.moveCenter(primary.center());
  const struct {
    const char* name;
    QRect saved;
    QList<QRect> screens;
    QRect expected;
  } cases[] = {
      {"on the primary", {100, 80, 700, 400}, {primary, second}, {100, 80, 700, 400}},
      {"on the second screen", {2000, 50, 900, 600}, {primary, second}, {2000, 50, 900, 600}},
      {"on a screen since removed", {2000, 50, 700, 400}, {primary}, savedSizeCentred},
      {"far below every screen", {100, 5000, 700, 400}, {primary, second}, savedSizeCentred},
      {"title row above the screen", {100, -200, 700, 400}, {primary}, savedSizeCentred},
      {"nothing kept", QRect(), {primary}, centred},
      {"larger than the primary, off screen", {5000, 0, 4000, 3000}, {primary}, centred},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FittedGeometry(row.saved, row.screens, primary, fallback), row.expected);
  }
}

// The window's place kept as the settings would keep it, between two windows of one test.
class WorkspaceWindowTest : public ::testing::Test {
 protected:
  WindowPlace place;
  // The getter returns the member and the setter overwrites it, so `place` is the only store
  // shared between windows.
  PlaceKeeping settings{[this] { return place; },
                        [this](const WindowPlace& kept) { place = kept; }};
};

TEST_F(WorkspaceWindowTest, IsANormalWindowTitledAndOnBlack) {
  WorkspaceWindow window(settings);
  EXPECT_TRUE(window.isWindow());
  EXPECT_EQ(window.windowTitle(), Utf8ToQString(u8"Zembrin 工作台"));
  EXPECT_TRUE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_NE(window.minimumSize(), window.maximumSize()) << "resizable";
  EXPECT_EQ(window.palette().color(QPalette::Window), QColor(Qt::black));
}

TEST_F(WorkspaceWindowTest, CtrlDigitChoosesAnExistingPage) {
  WorkspaceWindow window(settings);
  for (const char* caption : {"a", "b", "c"}) window.AddPage(QString::fromLatin1(caption));
  // The shortcut is found by its key among the window's children and its `activated` signal is
  // emitted directly, so no focus or key event is needed; false means no such shortcut exists.
  const auto press = [&window](int digit) {
    for (QShortcut* shortcut : window.findChildren<QShortcut*>()) {
      if (shortcut->key() == QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + digit))) {
        Q_EMIT shortcut->activated();
        return true;
      }
    }
    return false;
  };
  const struct {
    int digit;
    int page;
  } steps[] = {{3, 2}, {1, 0}, {2, 1}, {9, 1}, {4, 1}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.digit);
    ASSERT_TRUE(press(step.digit));
    EXPECT_EQ(window.Tabs()->currentIndex(), step.page);
  }
}

TEST_F(WorkspaceWindowTest, OpensWhereItWasClosed) {
  QRect kept;
  {
    WorkspaceWindow window(settings);
    window.Present();
    window.setGeometry(40, 60, 500, 300);
    // Closing is what hands the place to the setter, and the geometry is read after it so that
    // `kept` is what was stored.
    window.close();
    kept = window.geometry();
  }
  WorkspaceWindow again(settings);
  again.Present();
  EXPECT_EQ(again.geometry(), kept);
}

TEST_F(WorkspaceWindowTest, APlaceOnNoScreenComesBackOnThePrimary) {
  // A place far off every screen is put in the store before the window is built.
  place.geometry = QRect(-9000, -9000, 500, 300);
  WorkspaceWindow window(settings);
  window.Present();
  const QRect primary = QGuiApplication::primaryScreen()->availableGeometry();
  // The window must lie inside the primary screen's available area and keep its kept 500 x 300
  // size.
  EXPECT_TRUE(primary.contains(window.geometry())) << window.geometry().x();
  EXPECT_EQ(window.size(), QSize(500, 300));
}

}  // namespace
}  // namespace zembrin
