// SPDX-License-Identifier: GPL-3.0-or-later
// The workspace's window: a normal, resizable top-level window of tab pages on the designed
// window's black, that comes back where the user left it. Ctrl+1..9 choose a page; Ctrl+Tab steps
// through them (the tab widget's own).
#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>

class QTabWidget;

namespace zembrin {

inline constexpr std::u8string_view kWorkspaceTitle = u8"Zembrin 工作台";
inline constexpr int kWorkspaceWidth = 960;
inline constexpr int kWorkspaceHeight = 560;

// Where a window kept at `saved` opens: there when most of its title row lies on one of
// `screens`, else at `fallback`'s size (the saved size when it fits) centred on `primary`.
QRect FittedGeometry(const QRect& saved, const QList<QRect>& screens, const QRect& primary,
                     const QSize& fallback);

// Where the window was left: its normal geometry (empty when never kept) and whether it was
// maximised.
struct WindowPlace {
  QRect geometry;
  bool maximised = false;
};

// Where the window's place is kept between runs: read when it is first shown, written when it
// closes. The window knows nothing of how it is kept.
struct PlaceKeeping {
  std::function<WindowPlace()> read;
  std::function<void(const WindowPlace&)> keep;
};

class WorkspaceWindow : public QWidget {
 public:
  explicit WorkspaceWindow(PlaceKeeping keeping);

  QTabWidget* Tabs() const { return tabs_; }
  // A page of its own, captioned `caption`, for a page's controls to be built on.
  QWidget* AddPage(const QString& caption);
  // Shown where it was left (on a screen that is there), raised and given the keyboard.
  void Present();
  void KeepGeometry();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void RestoreGeometry();

  PlaceKeeping keeping_;
  QTabWidget* tabs_;
  bool placed_ = false;
};

}  // namespace zembrin
