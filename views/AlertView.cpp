// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/AlertView.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QCheckBox>
#include <QFontMetrics>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTableView>
#include <algorithm>

#include "components/QtBridge.h"
#include "views/WatchView.h"

namespace zembrin {
namespace {

// The design name is set as both object name and accessible description, so the control can be
// found under that name.
void Name(QWidget* widget, std::u8string_view name) {
  widget->setObjectName(Utf8ToQString(name));
  widget->setAccessibleDescription(Utf8ToQString(name));
}

// The proxy is parented to the page, so it lives and dies with the grids' page; SetUpWorkspaceGrid
// is handed the grid, the proxy, the source model and the role to sort by.
QSortFilterProxyModel* SortedGrid(QTableView* grid, QAbstractItemModel* model, int sortRole,
                                  QWidget* page) {
  auto* proxy = new QSortFilterProxyModel(page);
  SetUpWorkspaceGrid(grid, proxy, model, sortRole);
  return proxy;
}

void Shortcut(QWidget* on, const QKeySequence& keys, const std::function<void()>& run) {
  auto* shortcut = new QShortcut(keys, on);
  // WidgetShortcut fires only while this widget has focus, so Delete pressed in another control
  // removes no rules.
  shortcut->setContext(Qt::WidgetShortcut);
  QObject::connect(shortcut, &QShortcut::activated, on, run);
}

}  // namespace

// Every control and model is parented to the page, which deletes them; the view keeps plain
// pointers to them and a QPointer to the page itself.
AlertView::AlertView(QWidget* page)
    : 高级表格_预警(new QTableView(page)),
      高级表格_预警记录(new QTableView(page)),
      按钮_添加预警(new QPushButton(Utf8ToQString(u8"添加预警…"), page)),
      按钮_修改预警(new QPushButton(Utf8ToQString(u8"修改…"), page)),
      按钮_停用预警(new QPushButton(Utf8ToQString(u8"停用/启用"), page)),
      按钮_删除预警(new QPushButton(Utf8ToQString(u8"删除"), page)),
      复选框_预警声音(new QCheckBox(Utf8ToQString(u8"声音"), page)),
      标签_预警状态(new QLabel(page)),
      rules_(new AlertRuleModel(page)),
      log_(new AlertLogModel(page)),
      page_(page) {
  Name(高级表格_预警, u8"高级表格_预警");
  Name(高级表格_预警记录, u8"高级表格_预警记录");
  Name(按钮_添加预警, u8"按钮_添加预警");
  Name(按钮_修改预警, u8"按钮_修改预警");
  Name(按钮_停用预警, u8"按钮_停用预警");
  Name(按钮_删除预警, u8"按钮_删除预警");
  Name(复选框_预警声音, u8"复选框_预警声音");
  Name(标签_预警状态, u8"标签_预警状态");
  rulesProxy_ = SortedGrid(高级表格_预警, rules_, AlertRuleModel::kSortRole, page);
  logProxy_ = SortedGrid(高级表格_预警记录, log_, AlertLogModel::kSortRole, page);
  // Several rules can be selected for toggling or removal at once, while the log keeps a single
  // selection.
  高级表格_预警->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // The longest condition and state whole, as the captions are: the rows come later, and a width
  // made to fit them would undo the user's own at every refresh.
  const QFontMetrics metrics(高级表格_预警->font());
  // Two average characters of room beside the measured text.
  const int padding = 2 * metrics.averageCharWidth();
  高级表格_预警->setColumnWidth(
      AlertRuleModel::kCondition,
      metrics.horizontalAdvance(Utf8ToQString(u8"5日主力净流入低于")) + padding);
  高级表格_预警->setColumnWidth(
      AlertRuleModel::kState,
      metrics.horizontalAdvance(Utf8ToQString(u8"经典数据源无资金数据")) + padding);
  高级表格_预警记录->setColumnWidth(
      AlertLogModel::kCondition,
      metrics.horizontalAdvance(Utf8ToQString(u8"5日主力净流入低于")) + padding);
  高级表格_预警记录->setSelectionMode(QAbstractItemView::SingleSelection);

  // Both models give the code under the same role.
  static_assert(AlertRuleModel::kCodeRole == AlertLogModel::kCodeRole);
  for (QTableView* grid : {高级表格_预警, 高级表格_预警记录}) {
    // The callback is looked up when the row is opened, so SetEvents may come after construction,
    // and an unset callback does nothing.
    BindRowOpening(grid, AlertRuleModel::kCodeRole, [this](Text code) {
      if (events_.open) events_.open(std::move(code));
    });
  }
  Shortcut(高级表格_预警, QKeySequence(QKeySequence::Delete), [this] { RemoveSelected(); });
  高级表格_预警->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(高级表格_预警, &QWidget::customContextMenuRequested, 高级表格_预警,
                   [this](const QPoint& at) { ShowMenu(at); });
  // The page is the connections' context, so they end with the page.
  QObject::connect(按钮_添加预警, &QPushButton::clicked, page, [this] { Add(); });
  QObject::connect(按钮_修改预警, &QPushButton::clicked, page, [this] { EditCurrent(); });
  QObject::connect(按钮_停用预警, &QPushButton::clicked, page, [this] { ToggleSelected(); });
  QObject::connect(按钮_删除预警, &QPushButton::clicked, page, [this] { RemoveSelected(); });
  QObject::connect(复选框_预警声音, &QCheckBox::toggled, page, [this](bool on) {
    if (events_.sound) events_.sound(on);
  });
  for (QPushButton* button : {按钮_添加预警, 按钮_修改预警, 按钮_停用预警, 按钮_删除预警}) {
    // Keeps the buttons from becoming a default button that Enter would press, leaving Enter to
    // the grids.
    button->setAutoDefault(false);
  }
  标签_预警状态->setStyleSheet(QStringLiteral("color: #FFFF50;"));
  复选框_预警声音->setStyleSheet(QStringLiteral("color: #FFFF50;"));

  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(4, 2, 4, 2);
  for (QPushButton* button : {按钮_添加预警, 按钮_修改预警, 按钮_停用预警, 按钮_删除预警}) {
    buttons->addWidget(button);
  }
  buttons->addStretch(1);
  buttons->addWidget(复选框_预警声音);
  auto* logHeading = new QLabel(Utf8ToQString(u8"今日预警记录"), page);
  logHeading->setStyleSheet(QStringLiteral("color: #FFFF50;"));
  auto* lower = new QWidget(page);
  auto* lowerLayout = new QVBoxLayout(lower);
  lowerLayout->setContentsMargins(0, 0, 0, 0);
  lowerLayout->setSpacing(0);
  lowerLayout->addLayout(buttons);
  lowerLayout->addWidget(logHeading);
  lowerLayout->addWidget(高级表格_预警记录, 1);
  auto* split = new QSplitter(Qt::Vertical, page);
  split->addWidget(高级表格_预警);
  split->addWidget(lower);
  // The rules' grid takes three parts of the height, and the buttons and log two.
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(split, 1);
  auto* statusRow = new QHBoxLayout;
  statusRow->setContentsMargins(4, 2, 4, 2);
  statusRow->addWidget(标签_预警状态, 1);
  layout->addLayout(statusRow);
}

std::vector<alerts::AlertId> AlertView::SelectedRules() const {
  std::vector<std::pair<int, alerts::AlertId>> rows;
  const QModelIndexList selected = 高级表格_预警->selectionModel()->selectedRows();
  // Rows come back in the order they were selected, not the order shown, so each id is paired with
  // its proxy row and sorted. Selecting row 5 and then row 2 gives row 2's id first; the ids are
  // read through the proxy with kIdRole.
  for (const QModelIndex& index : selected) {
    rows.emplace_back(index.row(), index.data(AlertRuleModel::kIdRole).toLongLong());
  }
  std::sort(rows.begin(), rows.end());
  std::vector<alerts::AlertId> ids;
  for (const auto& [row, id] : rows) ids.push_back(id);
  return ids;
}

void AlertView::ShowStatus(const Text& caption) {
  标签_预警状态->setText(GbkToQString(caption));
}

Text AlertView::Status() const {
  // The label's text is converted back to GBK, so Status gives what ShowStatus was given.
  return QStringToGbk(标签_预警状态->text());
}

void AlertView::SetSound(bool on) {
  // While the blocker lives, toggled is not emitted, so setting the box from the program never
  // calls events_.sound back.
  const QSignalBlocker quiet(复选框_预警声音);
  复选框_预警声音->setChecked(on);
}

bool AlertView::Visible() const {
  const QWidget* page = page_.data();
  // page_ becomes null once the page is deleted, and then the view counts as not visible.
  return page != nullptr && page->isVisible();
}

void AlertView::Add() {
  if (events_.add) events_.add();
}

void AlertView::EditCurrent() {
  // Editing follows the current index, not the selection; without a current row or an edit
  // callback nothing happens.
  const QModelIndex current = 高级表格_预警->currentIndex();
  if (!current.isValid() || !events_.edit) return;
  events_.edit(current.data(AlertRuleModel::kIdRole).toLongLong());
}

void AlertView::ToggleSelected() {
  std::vector<alerts::AlertId> ids = SelectedRules();
  // With nothing selected, the callback is not called.
  if (!ids.empty() && events_.toggle) events_.toggle(std::move(ids));
}

void AlertView::RemoveSelected() {
  std::vector<alerts::AlertId> ids = SelectedRules();
  if (!ids.empty() && events_.remove) events_.remove(std::move(ids));
}

void AlertView::ShowMenu(const QPoint& at) {
  // Shown with popup(): the window's event loop goes on, no loop of the menu's own runs.
  auto* menu = new QMenu(高级表格_预警);
  // The menu is deleted once closed, so a menu made at each right-click does not pile up under the
  // grid.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  // Away from any row, only adding stays enabled; the other actions work on the current row or the
  // selection.
  const bool onRow = 高级表格_预警->indexAt(at).isValid();
  const auto add = [menu](std::u8string_view caption, bool enabled, std::function<void()> run) {
    QAction* action = menu->addAction(Utf8ToQString(caption));
    action->setEnabled(enabled);
    // The menu is the context, so each connection ends with the menu.
    QObject::connect(action, &QAction::triggered, menu, std::move(run));
  };
  add(u8"添加预警…", true, [this] { Add(); });
  add(u8"修改…", onRow, [this] { EditCurrent(); });
  add(u8"停用/启用", onRow, [this] { ToggleSelected(); });
  add(u8"删除\tDelete", onRow, [this] { RemoveSelected(); });
  // The requested point is in viewport coordinates, as indexAt above takes it, so the viewport
  // maps it to the screen.
  menu->popup(高级表格_预警->viewport()->mapToGlobal(at));
}

}  // namespace zembrin
