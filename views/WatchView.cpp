// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/WatchView.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QComboBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <algorithm>

#include "components/DirectionColours.h"
#include "components/QtBridge.h"

namespace zembrin {
namespace {

// The design name goes into both the object name and the accessible description, so a control can
// be found by either one.
void Name(QWidget* widget, std::u8string_view name) {
  widget->setObjectName(Utf8ToQString(name));
  widget->setAccessibleDescription(Utf8ToQString(name));
}

// The colour's low byte is red, the next is green and the third is blue. For example, 0x00804020
// gives "#204080". Each byte is padded to two lower-case hex digits.
QString Rgb(Colour colour) {
  return QStringLiteral("#%1%2%3")
      .arg(colour & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((colour >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((colour >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

// The designed grids' look: cells on black between dark-red lines, yellow headers on black.
QString GridStyle() {
  // %1 is filled with the heading colour, so only the header text takes it; the grid lines and
  // backgrounds are fixed here.
  return QStringLiteral(
             "QTableView { background-color: black; border: none; gridline-color: #800000; }"
             "QTableView::item:selected { background-color: #000080; }"
             "QHeaderView::section { background-color: black; color: %1;"
             " border: none; border-right: 1px solid #800000; border-bottom: 1px solid #800000;"
             " padding: 0 4px; }"
             "QTableCornerButton::section { background-color: black; border: none; }")
      .arg(Rgb(kHeadingColour));
}

// The shortcut is a child of `on`, so it goes away with that widget. The connection also uses `on`
// as its context, so nothing fires after `on` is gone. `context` decides whether focus must be on
// `on` itself or may be on any of its children. An empty `run` is ignored when the keys are
// pressed.
void Shortcut(QWidget* on, const QKeySequence& keys, Qt::ShortcutContext context,
              const std::function<void()>& run) {
  auto* shortcut = new QShortcut(keys, on);
  shortcut->setContext(context);
  QObject::connect(shortcut, &QShortcut::activated, on, [run] {
    if (run) run();
  });
}

}  // namespace

void SetUpWorkspaceGrid(QTableView* grid, QSortFilterProxyModel* proxy, QAbstractItemModel* model,
                        int sortRole) {
  proxy->setSourceModel(model);
  proxy->setSortRole(sortRole);
  // A dynamic sort re-sorts rows as the model's values change, so a sorted column stays sorted
  // while the watchlist refreshes.
  proxy->setDynamicSortFilter(true);
  grid->setModel(proxy);
  grid->setStyleSheet(GridStyle());
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSortingEnabled(true);
  // Enabling sorting sorts at once by the header's current indicator. Column -1 undoes that: rows
  // keep the model's order and no heading shows an arrow.
  grid->sortByColumn(-1, Qt::AscendingOrder);
  grid->verticalHeader()->setDefaultSectionSize(20);
  grid->verticalHeader()->hide();
  // Each column as wide as its whole caption (the data are narrower); the last takes the rest.
  QHeaderView* header = grid->horizontalHeader();
  header->setHighlightSections(false);
  header->setStretchLastSection(true);
  header->setSectionResizeMode(QHeaderView::Interactive);
  // This minimum is also the lowest width SetColumnWidths accepts. A restored width can therefore
  // never be narrower than the header allows.
  header->setMinimumSectionSize(kMinWatchColumnWidth);
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // This runs after the model and style are set, so it measures the captions as they will actually
  // be drawn.
  header->resizeSections(QHeaderView::ResizeToContents);
}

void BindRowOpening(QTableView* grid, int codeRole, std::function<void(Text code)> open) {
  const auto openRow = [codeRole, open = std::move(open)](const QModelIndex& index) {
    if (!index.isValid()) return;
    // The code is read from column 0 of the same row, so activating any cell of a row opens the
    // same stock. The index belongs to the proxy, which answers through to the source model. An
    // invalid index, such as no current row on Enter, is ignored.
    open(index.sibling(index.row(), 0).data(codeRole).toString().toStdString());
  };
  QObject::connect(grid, &QTableView::doubleClicked, grid, openRow);
  const auto openCurrent = [grid, openRow] { openRow(grid->currentIndex()); };
  // Return and the keypad's Enter are bound separately. Both fire only while the grid itself has
  // focus.
  Shortcut(grid, QKeySequence(Qt::Key_Return), Qt::WidgetShortcut, openCurrent);
  Shortcut(grid, QKeySequence(Qt::Key_Enter), Qt::WidgetShortcut, openCurrent);
}

WatchView::WatchView(QWidget* page)
    : 高级表格_自选(new QTableView(page)),
      标签_自选状态(new QLabel(page)),
      组合框_刷新(new QComboBox(page)),
      model_(new WatchModel(page)),
      proxy_(new QSortFilterProxyModel(page)),
      page_(page) {
  QTableView* grid = 高级表格_自选;
  Name(grid, u8"高级表格_自选");
  SetUpWorkspaceGrid(grid, proxy_, model_, WatchModel::kSortRole);
  // Rows dropped onto the grid are copied by default rather than moved.
  grid->setDragEnabled(true);
  grid->setAcceptDrops(true);
  grid->setDropIndicatorShown(true);
  grid->setDragDropMode(QAbstractItemView::DragDrop);
  grid->setDefaultDropAction(Qt::CopyAction);
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(grid, &QWidget::customContextMenuRequested, grid,
                   [this](const QPoint& at) { ShowMenu(at); });
  // Every handler reads events_ when it fires, not at construction. SetEvents can therefore come
  // after the constructor, and an unset handler does nothing.
  BindRowOpening(grid, WatchModel::kCodeRole, [this](Text code) {
    if (events_.open) events_.open(std::move(code));
  });
  Shortcut(grid, QKeySequence(QKeySequence::Delete), Qt::WidgetShortcut, [this] {
    if (events_.remove) events_.remove();
  });
  // F5 is bound on the page with WidgetWithChildrenShortcut, so it works while the grid, the label
  // or the combo has focus.
  Shortcut(page, QKeySequence(Qt::Key_F5), Qt::WidgetWithChildrenShortcut, [this] {
    if (events_.refresh) events_.refresh();
  });

  Name(标签_自选状态, u8"标签_自选状态");
  标签_自选状态->setStyleSheet(QStringLiteral("color: #FFFF50;"));

  Name(组合框_刷新, u8"组合框_刷新");
  // Each entry shows "N 秒" and carries N as its data. IntervalSeconds and SetIntervalSeconds go by
  // that data, not by the entry's position.
  for (const int seconds : kWatchIntervals) {
    组合框_刷新->addItem(QString::number(seconds) + Utf8ToQString(u8" 秒"), seconds);
  }
  SetIntervalSeconds(kDefaultWatchInterval);
  // activated fires only on a user's choice. A SetIntervalSeconds call moves the selection without
  // reporting it through intervalChosen.
  QObject::connect(组合框_刷新, &QComboBox::activated, 组合框_刷新, [this](int) {
    if (events_.intervalChosen) events_.intervalChosen(IntervalSeconds());
  });

  auto* statusRow = new QHBoxLayout;
  statusRow->setContentsMargins(4, 2, 4, 2);
  statusRow->addWidget(标签_自选状态, 1);
  statusRow->addWidget(组合框_刷新);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The grid's stretch of 1 gives it all the height the status row does not need.
  layout->addWidget(grid, 1);
  layout->addLayout(statusRow);
}

std::vector<int> WatchView::ColumnWidths() const {
  std::vector<int> widths;
  const QHeaderView* header = 高级表格_自选->horizontalHeader();
  for (int column = 0; column < header->count(); ++column) {
    // sectionSize takes a logical index, so the widths come out in the model's column order even
    // if the user has moved columns.
    widths.push_back(header->sectionSize(column));
  }
  return widths;
}

void WatchView::SetColumnWidths(std::span<const int> widths) {
  QHeaderView* header = 高级表格_自选->horizontalHeader();
  // The last column takes what the others leave: a width kept for it would be the window's.
  const int last = header->count() - 1;
  // Missing or extra entries are tolerated. For example, widths {0, 80, 2000} on a four-column
  // grid skip column 0 (below 16), set column 1 to 80, skip column 2 (above 1200) and never touch
  // column 3.
  for (int column = 0; column < last && column < static_cast<int>(widths.size()); ++column) {
    const int width = widths[static_cast<std::size_t>(column)];
    if (width >= kMinWatchColumnWidth && width <= kMaxWatchColumnWidth) {
      header->resizeSection(column, width);
    }
  }
}

void WatchView::OnColumnResized(std::function<void()> resized) {
  QHeaderView* header = 高级表格_自选->horizontalHeader();
  QObject::connect(header, &QHeaderView::sectionResized, header,
                   [header, resized = std::move(resized)](int column, int, int) {
                     // The stretched last column follows the window, not the user.
                     if (column < header->count() - 1 && resized) resized();
                   });
}

std::vector<std::size_t> WatchView::SelectedRows() const {
  std::vector<std::size_t> rows;
  const QModelIndexList selected = 高级表格_自选->selectionModel()->selectedRows();
  for (const QModelIndex& index : selected) {
    // selectedRows gives one proxy index per fully selected row. Each is mapped back to its model
    // row.
    const QModelIndex source = proxy_->mapToSource(index);
    if (source.isValid()) rows.push_back(static_cast<std::size_t>(source.row()));
  }
  // Sorting makes the order follow list position rather than the proxy's sort or the order of
  // clicks. For example, proxy rows showing model rows 3 and 0 give {0, 3}.
  std::sort(rows.begin(), rows.end());
  return rows;
}

void WatchView::ShowStatus(const Text& caption) {
  标签_自选状态->setText(GbkToQString(caption));
}

Text WatchView::Status() const {
  return QStringToGbk(标签_自选状态->text());
}

int WatchView::IntervalSeconds() const {
  return 组合框_刷新->currentData().toInt();
}

void WatchView::SetIntervalSeconds(int seconds) {
  // A value not offered falls back to the default. For example, 15 is not found, so the entry for
  // 10 (index 1) is selected.
  int at = 组合框_刷新->findData(seconds);
  if (at < 0) at = 组合框_刷新->findData(kDefaultWatchInterval);
  组合框_刷新->setCurrentIndex(at);
}

void WatchView::ClearSort() {
  // The header's indicator and the proxy are both reset. Without the proxy call, the rows would
  // stay in their last sorted order.
  高级表格_自选->sortByColumn(-1, Qt::AscendingOrder);
  proxy_->sort(-1);
}

bool WatchView::Visible() const {
  const QWidget* page = page_.data();
  // page_ is a QPointer, so it reads null once the page has been destroyed, and the view then
  // reports itself hidden.
  return page != nullptr && page->isVisible();
}

QMenu* WatchView::ShowMenu(const QPoint& at) {
  // Shown with popup(): the window's event loop goes on, no loop of the menu's own runs.
  auto* menu = new QMenu(高级表格_自选);
  // The menu deletes itself when it closes. Its actions, and the connections made with the menu as
  // their context, go with it.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const auto add = [menu](std::u8string_view caption, const std::function<void()>& run) {
    QObject::connect(menu->addAction(Utf8ToQString(caption)), &QAction::triggered, menu, [run] {
      if (run) run();
    });
  };
  // `at` is a viewport point, which is what indexAt expects. The same point is mapped to the
  // screen through the viewport below.
  const QModelIndex under = 高级表格_自选->indexAt(at);
  if (under.isValid() && events_.setAlert) {
    // The code is read when the menu opens. A refresh that reorders rows before the entry is
    // picked still alerts the stock that was under the cursor.
    const Text code = under.data(WatchModel::kCodeRole).toString().toStdString();
    add(u8"设置预警…", [setAlert = events_.setAlert, code] { setAlert(code); });
    menu->addSeparator();
  }
  // Each handler is copied into its action when the menu is built. Later SetEvents calls do not
  // change a menu already shown. The text after the tab is shown as the entry's shortcut.
  add(u8"立即刷新\tF5", events_.refresh);
  add(u8"删除选中\tDelete", events_.remove);
  menu->addSeparator();
  add(u8"导入自选股...", events_.import);
  add(u8"导出自选股...", events_.exportList);
  menu->popup(高级表格_自选->viewport()->mapToGlobal(at));
  return menu;
}

}  // namespace zembrin
