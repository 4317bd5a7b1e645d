// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/WorkspaceWindow.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <utility>

#include "components/QtBridge.h"

namespace zembrin {
namespace {

// The designed window's colours: black ground, yellow captions, dark-red rules.
QString WindowStyle() {
  // The `QWidget#WorkspaceWindow` selector matches only the object name the constructor sets, so
  // plain child QWidgets such as the pages do not get the black ground from this rule.
  return QStringLiteral(
      "QWidget#WorkspaceWindow, QTabWidget::pane { background-color: black; }"
      "QTabWidget::pane { border: 1px solid #800000; }"
      "QTabBar::tab { background-color: black; color: #C0C0C0; border: 1px solid #800000;"
      " padding: 3px 12px; }"
      "QTabBar::tab:selected { color: #FFFF50; border-bottom-color: black; }"
      "QLabel { color: #FFFF50; }");
}

}  // namespace

QRect FittedGeometry(const QRect& saved, const QList<QRect>& screens, const QRect& primary,
                     const QSize& fallback) {
  // An invalid `saved` (a `WindowPlace` that was never kept) skips the screen test and falls
  // through to the centred placement.
  if (saved.isValid()) {
    // The title row is what the user drags the window by: it must be on a screen.
    const QRect titleRow(saved.left(), saved.top(), saved.width(), std::min(saved.height(), 32));
    // The top 32 pixels (fewer for a shorter window) count as the title row. It is enough for one
    // screen to hold half its width and half its height: a 1000-wide row with only 400 pixels on
    // any screen gives 800 < 1000 and is moved.
    for (const QRect& screen : screens) {
      const QRect seen = screen.intersected(titleRow);
      if (seen.width() * 2 >= titleRow.width() && seen.height() * 2 >= titleRow.height()) {
        return saved;
      }
    }
  }
  QSize size = saved.isValid() ? saved.size() : fallback;
  // A saved size larger than the primary area in either direction is dropped for the fallback,
  // clipped to that area: a saved 2000x800 on a 1920x1040 area becomes 960x560.
  if (size.width() > primary.width() || size.height() > primary.height()) {
    size = fallback.boundedTo(primary.size());
  }
  QRect placed(QPoint(0, 0), size);
  placed.moveCenter(primary.center());
  return placed;
}

// `tabs_` is a child of the window, so Qt deletes it with the window.
WorkspaceWindow::WorkspaceWindow(PlaceKeeping keeping)
    : QWidget(nullptr, Qt::Window), keeping_(std::move(keeping)), tabs_(new QTabWidget(this)) {
  setObjectName(QStringLiteral("WorkspaceWindow"));
  setWindowTitle(Utf8ToQString(kWorkspaceTitle));
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(WindowStyle());
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::black);
  palette.setColor(QPalette::Base, Qt::black);
  palette.setColor(QPalette::WindowText, QColor(0xFF, 0xFF, 0x50));
  setPalette(palette);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(tabs_);
  tabs_->setDocumentMode(false);
  // The shortcuts are made before any page exists and check the count when they fire, so a key for
  // a page not yet added does nothing.
  for (int page = 1; page <= 9; ++page) {
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + page)), this);
    // `Qt::WindowShortcut` makes these keys act only while this window is active, not in the
    // application's other windows.
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, this, [this, page] {
      if (page <= tabs_->count()) tabs_->setCurrentIndex(page - 1);
    });
  }
  // This size holds only until the first `Present`, which replaces it with the restored geometry.
  resize(kWorkspaceWidth, kWorkspaceHeight);
}

QWidget* WorkspaceWindow::AddPage(const QString& caption) {
  auto* page = new QWidget;
  // Its own black: under the window's style sheet a page would fill with the application's grey,
  // and the pages' yellow captions would stand on it.
  page->setAutoFillBackground(true);
  QPalette palette = page->palette();
  palette.setColor(QPalette::Window, Qt::black);
  palette.setColor(QPalette::WindowText, QColor(0xFF, 0xFF, 0x50));
  page->setPalette(palette);
  tabs_->addTab(page, caption);
  return page;
}

void WorkspaceWindow::Present() {
  // Geometry is restored once, on the first `Present`; later calls leave the window wherever it
  // now is.
  if (!placed_) {
    RestoreGeometry();
    placed_ = true;
  }
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

void WorkspaceWindow::RestoreGeometry() {
  QList<QRect> screens;
  for (const QScreen* screen : QGuiApplication::screens()) {
    screens << screen->availableGeometry();
  }
  const QScreen* primary = QGuiApplication::primaryScreen();
  // With no primary screen the area is an empty QRect.
  const QRect primaryArea = primary != nullptr ? primary->availableGeometry() : QRect();
  const WindowPlace kept = keeping_.read ? keeping_.read() : WindowPlace{};
  setGeometry(FittedGeometry(kept.geometry, screens, primaryArea,
                             QSize(kWorkspaceWidth, kWorkspaceHeight)));
  // The normal geometry is set before maximising, so un-maximising returns the window to it.
  if (kept.maximised) showMaximized();
}

void WorkspaceWindow::KeepGeometry() {
  // While maximised, `geometry()` is the maximised frame, so `normalGeometry()` is kept instead,
  // and the maximised flag restores the rest.
  if (keeping_.keep) keeping_.keep({isMaximized() ? normalGeometry() : geometry(), isMaximized()});
}

void WorkspaceWindow::closeEvent(QCloseEvent* event) {
  // The place is kept before the base handler runs, while the window's geometry still reflects
  // where it was left.
  KeepGeometry();
  QWidget::closeEvent(event);
}

}  // namespace zembrin
