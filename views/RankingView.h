// SPDX-License-Identifier: GPL-3.0-or-later
// The ranking's tab page: the period, direction and scope boxes, the line of the chosen sector's
// own figures, the grid over the ranking model (sorted by number through a proxy) and the status
// label, each under its design name. The view owns these controls; what the user does with them
// is told through Events.
#pragma once

#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

#include "pages/SectorPage.h"
#include "sources/StoredRanking.h"
#include "text/Text.h"
#include "views/RankingModel.h"

class QComboBox;
class QLabel;
class QTableView;
class QWidget;

namespace zembrin {

// A sector as the scope box offers it: its board code and the line of its own figures (GBK).
struct RankingBoard {
  Text code;  // "BK0477"
  Text name;
  Text figures;  // "涨跌幅 1.23% · 主力净额 1.20亿 ..."; empty when not known
  bool operator==(const RankingBoard&) const = default;
};

// The boards of a live sector table, in its order: each row with a board code, its name and its
// figures under the table's own headers. The classic board has no codes: none.
std::vector<RankingBoard> RankingBoardsOf(const SectorTable& table);

class RankingView {
 public:
  struct Events {
    std::function<void(Text code)> open;    // a row double-clicked or Enter pressed on it
    std::function<void(Text code)> watch;   // Ctrl+D or the menu's 加入自选
    std::function<void()> refresh;          // F5 or the menu's 立即刷新
    std::function<void()> exportCsv;        // the menu's 导出CSV…
    std::function<void()> questionChanged;  // one of the three boxes chose another item
  };

  // Builds the controls on `page`, which owns them and lays them out.
  explicit RankingView(QWidget* page);

  void SetEvents(Events events) { events_ = std::move(events); }
  Events TakeEvents() { return std::move(events_); }
  RankingModel& Model() { return *model_; }
  QTableView* Grid() const { return 高级表格_排行; }
  // The question the three boxes ask.
  RankingQuestion Question() const;
  // The sectors the scope box offers after the markets; the chosen one stays chosen.
  void SetBoards(const std::vector<RankingBoard>& boards);
  // `board` chosen in the scope box (added when it is not offered), without telling Events.
  void ChooseBoard(const RankingBoard& board);
  // The chosen board's name and figures above the grid; hidden for a market scope.
  void ShowChosenBoard();
  void ShowRanking(const live::StockRanking& ranking);
  void ShowStatus(const Text& caption);  // GBK
  Text Status() const;
  // The code of the current row, when there is one.
  std::optional<Text> CurrentCode() const;
  bool Visible() const;
  // Copies the selected cells, as the designed grids do.
  void CopySelection() const;

  QTableView* 高级表格_排行;
  QComboBox* 组合框_排行周期;
  QComboBox* 组合框_排行方向;
  QComboBox* 组合框_排行范围;
  QLabel* 标签_排行板块;
  QLabel* 标签_排行状态;

 private:
  void WatchCurrent();
  void ShowMenu(const QPoint& at);
  const RankingBoard* ChosenBoard() const;

  RankingModel* model_;
  RankingSortProxy* proxy_;
  QPointer<QWidget> page_;
  std::vector<RankingBoard> boards_;
  Events events_;
};

}  // namespace zembrin
