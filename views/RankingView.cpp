// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/RankingView.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QTableView>

#include "components/GridExport.h"
#include "components/QtBridge.h"
#include "pages/PageCell.h"
#include "text/Gbk.h"
#include "views/WatchView.h"

namespace zembrin {
namespace {

using Kind = live::RankScope::Kind;

// The index of each item is cast straight to live::RankPeriod, and of each direction to
// live::RankDirection, so these lists must follow those enums' order.
constexpr std::u8string_view kPeriods[] = {u8"今日", u8"3日", u8"5日", u8"10日"};
constexpr std::u8string_view kDirections[] = {u8"净流入", u8"净流出"};
constexpr std::pair<std::u8string_view, Kind> kMarkets[] = {
    {u8"全部 A 股", Kind::kAllShares},
    {u8"沪市", Kind::kShanghai},
    {u8"深市", Kind::kShenzhen},
    {u8"北交所", Kind::kBeijing},
};
// The scope box holds these markets first; board i of boards_ sits at item kMarketItems + i.
constexpr int kMarketItems = static_cast<int>(std::size(kMarkets));

void Name(QWidget* widget, std::u8string_view name) {
  widget->setObjectName(Utf8ToQString(name));
  widget->setAccessibleDescription(Utf8ToQString(name));
}

// With Qt::WidgetShortcut the keys fire only while `on` has focus; `on` is also the connection's
// context, so the call ends with the widget.
void Shortcut(QWidget* on, const QKeySequence& keys, const std::function<void()>& run) {
  auto* shortcut = new QShortcut(keys, on);
  shortcut->setContext(Qt::WidgetShortcut);
  QObject::connect(shortcut, &QShortcut::activated, on, run);
}

template <typename Items>
void Fill(QComboBox* box, const Items& items) {
  for (const auto& item : items) box->addItem(Utf8ToQString(item));
}

}  // namespace

std::vector<RankingBoard> RankingBoardsOf(const SectorTable& table) {
  std::vector<RankingBoard> boards;
  // Only rows that have a board code become boards, so a table without codes gives an empty list.
  const std::size_t count = std::min(table.boardCodes.size(), table.page.rows.size());
  for (std::size_t at = 0; at < count; ++at) {
    const SectorRow& row = table.page.rows[at];
    RankingBoard board{table.boardCodes[at], CellText(row[0]), {}};
    // Every figure under the table's own header, the board's name and leader left out.
    for (std::size_t column = 2; column < row.size() && table.headers; ++column) {
      const Text text = CellText(row[column]);
      if (text.empty()) continue;
      const Text part = JoinTexts((*table.headers)[column], " ", text);
      board.figures = board.figures.empty() ? part : JoinTexts(board.figures, Gbk(u8" · "), part);
    }
    boards.push_back(std::move(board));
  }
  return boards;
}

RankingView::RankingView(QWidget* page)
    : 高级表格_排行(new QTableView(page)),
      组合框_排行周期(new QComboBox(page)),
      组合框_排行方向(new QComboBox(page)),
      组合框_排行范围(new QComboBox(page)),
      标签_排行板块(new QLabel(page)),
      标签_排行状态(new QLabel(page)),
      model_(new RankingModel(page)),
      proxy_(new RankingSortProxy(page)),
      page_(page) {
  QTableView* grid = 高级表格_排行;
  Name(grid, u8"高级表格_排行");
  SetUpWorkspaceGrid(grid, proxy_, model_, RankingModel::kSortRole);
  QHeaderView* header = grid->horizontalHeader();
  header->resizeSections(QHeaderView::ResizeToContents);
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(grid, &QWidget::customContextMenuRequested, grid,
                   [this](const QPoint& at) { ShowMenu(at); });
  // events_ is read at the moment of each call, so events set after construction are still used.
  BindRowOpening(grid, RankingModel::kCodeRole, [this](Text code) {
    if (events_.open) events_.open(std::move(code));
  });
  Shortcut(grid, QKeySequence(Qt::CTRL | Qt::Key_D), [this] { WatchCurrent(); });
  Shortcut(grid, QKeySequence(QKeySequence::Copy), [this] { CopySelection(); });
  // F5 is tied to the whole page with WidgetWithChildrenShortcut, so it fires with focus on any of
  // the page's controls, while Ctrl+D and Copy need focus on the grid.
  auto* refresh = new QShortcut(QKeySequence(Qt::Key_F5), page);
  refresh->setContext(Qt::WidgetWithChildrenShortcut);
  QObject::connect(refresh, &QShortcut::activated, page, [this] {
    if (events_.refresh) events_.refresh();
  });

  Name(组合框_排行周期, u8"组合框_排行周期");
  Fill(组合框_排行周期, kPeriods);
  Name(组合框_排行方向, u8"组合框_排行方向");
  Fill(组合框_排行方向, kDirections);
  Name(组合框_排行范围, u8"组合框_排行范围");
  for (const auto& [caption, kind] : kMarkets) 组合框_排行范围->addItem(Utf8ToQString(caption));
  组合框_排行范围->setMinimumContentsLength(10);
  for (QComboBox* box : {组合框_排行周期, 组合框_排行方向, 组合框_排行范围}) {
    // activated is emitted only for the user's choices, not for setCurrentIndex, so ChooseBoard
    // and SetBoards never reach questionChanged; the board line is refreshed before listeners read
    // Question().
    QObject::connect(box, &QComboBox::activated, box, [this](int) {
      ShowChosenBoard();
      if (events_.questionChanged) events_.questionChanged();
    });
  }
  Name(标签_排行板块, u8"标签_排行板块");
  标签_排行板块->setStyleSheet(QStringLiteral("color: #00FFFF;"));
  标签_排行板块->hide();
  Name(标签_排行状态, u8"标签_排行状态");
  标签_排行状态->setStyleSheet(QStringLiteral("color: #FFFF50;"));

  auto* choices = new QHBoxLayout;
  choices->setContentsMargins(4, 2, 4, 2);
  choices->addWidget(组合框_排行周期);
  choices->addWidget(组合框_排行方向);
  choices->addWidget(组合框_排行范围);
  choices->addStretch(1);
  // An existing vertical layout on the page is reused; otherwise one is made without margins or
  // spacing. The grid's stretch of 1 gives it all spare height.
  auto* layout = qobject_cast<QVBoxLayout*>(page->layout());
  if (layout == nullptr) {
    layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
  }
  layout->addLayout(choices);
  layout->addWidget(标签_排行板块);
  layout->addWidget(grid, 1);
  layout->addWidget(标签_排行状态);
}

RankingQuestion RankingView::Question() const {
  RankingQuestion question;
  // currentIndex is -1 in an empty box; the max keeps the cast within the enum's first value.
  question.period = static_cast<live::RankPeriod>(std::max(0, 组合框_排行周期->currentIndex()));
  question.direction =
      static_cast<live::RankDirection>(std::max(0, 组合框_排行方向->currentIndex()));
  const int scope = std::max(0, 组合框_排行范围->currentIndex());
  // An index beyond both the markets and the boards leaves the scope as RankingQuestion starts it.
  if (scope < kMarketItems) {
    question.scope.kind = kMarkets[scope].second;
  } else if (const RankingBoard* board = ChosenBoard()) {
    question.scope = {Kind::kBoard, board->code};
  }
  return question;
}

const RankingBoard* RankingView::ChosenBoard() const {
  // With four markets, item 5 gives boards_[1] and item 2 gives -2, which yields nullptr.
  const int at = 组合框_排行范围->currentIndex() - kMarketItems;
  if (at < 0 || at >= static_cast<int>(boards_.size())) return nullptr;
  return &boards_[static_cast<std::size_t>(at)];
}

void RankingView::SetBoards(const std::vector<RankingBoard>& boards) {
  // The chosen board is copied before boards_ is replaced, because the pointer points into the old
  // vector.
  const RankingBoard* chosen = ChosenBoard();
  std::optional<RankingBoard> kept = chosen ? std::optional(*chosen) : std::nullopt;
  // Signals stay blocked while the items after the markets are removed and refilled, so the
  // passing index changes reach no listener.
  const QSignalBlocker quiet(组合框_排行范围);
  while (组合框_排行范围->count() > kMarketItems) 组合框_排行范围->removeItem(kMarketItems);
  boards_ = boards;
  for (const RankingBoard& board : boards_) 组合框_排行范围->addItem(GbkToQString(board.name));
  // The earlier choice is found again by its code; when the new list lacks it, ChooseBoard appends
  // it. A chosen market keeps its index, since only later items change.
  if (kept) ChooseBoard(*kept);
}

void RankingView::ChooseBoard(const RankingBoard& board) {
  const QSignalBlocker quiet(组合框_排行范围);
  // Boards match by code alone.
  auto found = std::find_if(boards_.begin(), boards_.end(),
                            [&](const RankingBoard& b) { return b.code == board.code; });
  if (found == boards_.end()) {
    boards_.push_back(board);
    组合框_排行范围->addItem(GbkToQString(board.name));
    found = boards_.end() - 1;
  } else if (!board.figures.empty()) {
    *found = board;  // the newer figures
  }
  组合框_排行范围->setCurrentIndex(kMarketItems + static_cast<int>(found - boards_.begin()));
  // Called directly, because neither the blocked signals nor activated report this change.
  ShowChosenBoard();
}

void RankingView::ShowChosenBoard() {
  const RankingBoard* board = ChosenBoard();
  标签_排行板块->setVisible(board != nullptr);
  if (board == nullptr) return;
  Text line = JoinTexts(Gbk(u8"板块 "), board->name, " (", board->code, ")");
  if (!board->figures.empty()) line = JoinTexts(line, "  ", board->figures);
  标签_排行板块->setText(GbkToQString(line));
}

void RankingView::ShowRanking(const live::StockRanking& ranking) {
  model_->Apply(ranking);
}

void RankingView::ShowStatus(const Text& caption) {
  标签_排行状态->setText(GbkToQString(caption));
}

Text RankingView::Status() const {
  return QStringToGbk(标签_排行状态->text());
}

std::optional<Text> RankingView::CurrentCode() const {
  const QModelIndex current = 高级表格_排行->currentIndex();
  if (!current.isValid()) return std::nullopt;
  return current.sibling(current.row(), 0).data(RankingModel::kCodeRole).toString().toStdString();
}

bool RankingView::Visible() const {
  // The QPointer turns null once the page is deleted, so the answer is false rather than a read of
  // a freed widget.
  const QWidget* page = page_.data();
  return page != nullptr && page->isVisible();
}

void RankingView::CopySelection() const {
  std::vector<CellPosition> selected;
  // The selection holds proxy indexes, and the texts are read through proxy_, so the copied block
  // follows the grid's current sort.
  for (const QModelIndex& index : 高级表格_排行->selectionModel()->selectedIndexes()) {
    selected.push_back({index.row(), index.column()});
  }
  const CellRows block = SelectedBlock(selected, [this](int row, int column) {
    return proxy_->index(row, column).data().toString().toStdString();
  });
  if (block.empty()) return;  // nothing selected: the clipboard keeps what it had
  QGuiApplication::clipboard()->setText(QString::fromStdString(CellsToTsv(block)));
}

void RankingView::WatchCurrent() {
  if (const std::optional<Text> code = CurrentCode(); code && events_.watch) events_.watch(*code);
}

void RankingView::ShowMenu(const QPoint& at) {
  // Shown with popup(): the window's event loop goes on, no loop of the menu's own runs.
  auto* menu = new QMenu(高级表格_排行);
  // Each right-click builds a new menu; deleting it when it closes keeps menus from piling up
  // under the grid.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  // Each run is copied when the menu is built, so an Events change made while the menu is open
  // does not reach it; an empty function does nothing.
  const auto add = [menu](std::u8string_view caption, const std::function<void()>& run) {
    QObject::connect(menu->addAction(Utf8ToQString(caption)), &QAction::triggered, menu, [run] {
      if (run) run();
    });
  };
  add(u8"加入自选\tCtrl+D", [this] { WatchCurrent(); });
  add(u8"复制\tCtrl+C", [this] { CopySelection(); });
  add(u8"导出CSV…", events_.exportCsv);
  menu->addSeparator();
  add(u8"立即刷新\tF5", events_.refresh);
  // `at` is in the viewport's coordinates, which customContextMenuRequested gives for a scroll
  // area, so it is mapped from the viewport.
  menu->popup(高级表格_排行->viewport()->mapToGlobal(at));
}

}  // namespace zembrin
