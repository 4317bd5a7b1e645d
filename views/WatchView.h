// SPDX-License-Identifier: GPL-3.0-or-later
// The watchlist's tab page: its grid over the watch model (sorted by number through a proxy),
// its status label and its refresh-interval combo, each under its design name. The view owns
// these controls; what the user does with them is told through Events.
#pragma once

#include <QPointer>
#include <functional>
#include <span>
#include <vector>

#include "text/Text.h"
#include "views/WatchModel.h"

class QAbstractItemModel;
class QComboBox;
class QLabel;
class QMenu;
class QSortFilterProxyModel;
class QTableView;
class QWidget;

namespace zembrin {

// The intervals 组合框_刷新 offers, in seconds; the default is the second.
inline constexpr int kWatchIntervals[] = {5, 10, 30, 60};
inline constexpr int kDefaultWatchInterval = 10;
// The widths a kept column width may have, in pixels.
inline constexpr int kMinWatchColumnWidth = 16;
inline constexpr int kMaxWatchColumnWidth = 1200;

// A workspace grid over `model`, sorted through `proxy` by `sortRole`, in the designed grids'
// look (cells on black between dark-red lines, yellow headers on black): whole rows selected,
// nothing edited, the model's own order until a heading is clicked, each column as wide as its
// whole caption and the last taking the rest, columns the user can widen.
void SetUpWorkspaceGrid(QTableView* grid, QSortFilterProxyModel* proxy, QAbstractItemModel* model,
                        int sortRole);

// A double-click, Return or Enter on a row of `grid` tells `open` the code its first column holds
// under `codeRole`: the row becomes the main window's current stock.
void BindRowOpening(QTableView* grid, int codeRole, std::function<void(Text code)> open);

class WatchView {
 public:
  struct Events {
    std::function<void(Text code)> open;  // a row double-clicked or Enter pressed on it
    std::function<void()> remove;         // Delete, or the menu's 删除
    std::function<void()> refresh;        // F5, or the menu's 立即刷新
    std::function<void()> import;         // the menu's 导入
    std::function<void()> exportList;     // the menu's 导出
    std::function<void(int seconds)> intervalChosen;
    std::function<void(Text code)> setAlert;  // the menu's 设置预警… on the row under it
  };

  // Builds the controls on `page` (the workspace's page), which owns them and lays them out:
  // the grid takes what the status row leaves.
  explicit WatchView(QWidget* page);

  void SetEvents(Events events) { events_ = std::move(events); }
  Events TakeEvents() { return std::move(events_); }
  WatchModel& Model() { return *model_; }
  // The model rows (list positions) selected, in order; the proxy's sort does not matter.
  std::vector<std::size_t> SelectedRows() const;
  void ShowStatus(const Text& caption);  // GBK
  Text Status() const;
  int IntervalSeconds() const;
  void SetIntervalSeconds(int seconds);  // an interval not offered selects the default
  // The columns' widths, in model order; a width outside what a column can sensibly have (a
  // saved 0, or wider than any screen) leaves that column as it is.
  std::vector<int> ColumnWidths() const;
  void SetColumnWidths(std::span<const int> widths);
  // Told after the user resized a column.
  void OnColumnResized(std::function<void()> resized);
  // Back to the list's own order, as after a drag.
  void ClearSort();
  bool Visible() const;
  // The grid's context menu at `at` (the grid's viewport's point), shown without a loop of its
  // own; returned so that a test can pick its entries.
  QMenu* ShowMenu(const QPoint& at);

  QTableView* 高级表格_自选;
  QLabel* 标签_自选状态;
  QComboBox* 组合框_刷新;

 private:
  WatchModel* model_;
  QSortFilterProxyModel* proxy_;
  QPointer<QWidget> page_;
  Events events_;
};

}  // namespace zembrin
