// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/SectorView.h"

#include <array>
#include <cstddef>

#include "components/DirectionColours.h"
#include "components/WindowDesign.h"
#include "text/Gbk.h"
#include "views/FlowView.h"

namespace zembrin {
namespace {

constexpr Colour kNameColour = 0xFFFF00;
constexpr Colour kCountColour = 0x808080;
constexpr int kLastColumn = kSectorColumns - 1;

constexpr int kColumnWidth = 59;
constexpr int kNameColumnWidth = 68;
constexpr int kFirstSignedColumn = 2;

std::array<Text, kSectorColumns> Headers(bool realTime) {
  return {Gbk(u8"板块名称"),  Gbk(u8"股票数量"),  realTime ? Gbk(u8"现成交量") : Gbk(u8"平均涨幅"),
          Gbk(u8"20万以下"),  Gbk(u8"20-50万"),   Gbk(u8"50-100万"),
          Gbk(u8"100万以上"), Gbk(u8"500万以上"), Gbk(u8"800万以上"),
          Gbk(u8"净 流 入")};
}

void ColourBySign(GridControl& grid) {
  const int rows = grid.RowCount();
  for (int row = 1; row < rows; ++row) {
    for (int column = kFirstSignedColumn; column <= kLastColumn; ++column) {
      grid.SetTextColour(row, column, SignColourOf(grid.CellText(row, column)));
    }
  }
}

// The choice boxes' row: the frame and its grid give up this much of their height to it.
constexpr int kChoiceRowHeight = 24;

// The value of the box's item, when it is one of `count`; otherwise 0, the first.
int ChosenValue(const ComboControl& combo, int count) {
  const int value = combo.ItemValue(combo.CurrentSelection());
  return value >= 0 && value < count ? value : 0;
}

void Select(ComboControl& combo, int value) {
  for (int i = 0; i < combo.ItemCount(); ++i) {
    if (combo.ItemValue(i) == value) combo.SetCurrentSelection(i);
  }
}

}  // namespace

Text PartialSectorsNote(const SectorTable& table) {
  if (!table.partial) return {};
  Text note =
      JoinTexts(Gbk(u8"板块列表不全：已读 "), NumberToText(CountOf(table.page.rows)), Gbk(u8" 个"));
  if (table.boardsCounted > 0) {
    note = JoinTexts(note, Gbk(u8"，共 "), NumberToText(static_cast<double>(table.boardsCounted)),
                     Gbk(u8" 个"));
  }
  return note;
}

void SectorView::Show(const SectorTable& table, bool& realTimeSeen) {
  const SectorPage& page = table.page;
  if (page.status == SectorPageStatus::kNoTableBody) {
    messages_.Show(Gbk(u8"板块资金数据连接失败，请过些时间再试！"));
    return;
  }
  if (page.status == SectorPageStatus::kTooFewSectors) {
    messages_.Show(Gbk(u8"暂无板块资金数据！"));
    return;
  }
  grid_.SetRowCount(page.pieceCount);
  for (int i = 0; i < CountOf(page.rows); ++i) {
    const SectorRow& row = page.rows[static_cast<std::size_t>(i)];
    for (int column = 0; column < kSectorColumns; ++column) {
      const PageCell& cell = row[static_cast<std::size_t>(column)];
      const Text text = CellText(cell);
      if (column < kFirstSignedColumn || text.empty()) {
        grid_.SetCellText(i + 1, column, text);  // names, and the board's stock count as sent
      } else {
        grid_.SetCellFigure(i + 1, column, text, cell.Value());
      }
      // A live board's name can be longer than its column: the tooltip has it whole.
      const bool liveName = column == 0 && table.headers.has_value();
      grid_.SetCellToolTip(i + 1, column, liveName ? text : AmountToolTip(&cell));
    }
  }
  // Told beside the rows, not in a box: the ranking is refreshed often and a part still helps.
  // The header cells carry it too: over the cells, a table shows the cells' tooltips only.
  const Text partial = PartialSectorsNote(table);
  grid_.SetToolTip(partial);
  for (int column = 0; column < kSectorColumns; ++column) grid_.SetCellToolTip(0, column, partial);
  if (page.lastRowLacksNetFlow) realTimeSeen = true;
  Setup(realTimeSeen);
  if (!table.headers) return;
  for (int column = 0; column < kSectorColumns; ++column) {
    grid_.SetCellText(0, column, (*table.headers)[static_cast<std::size_t>(column)]);
  }
}

void SectorView::Setup(bool realTimeSeen) {
  grid_.SetDefaultColumnWidth(kColumnWidth);
  grid_.SetColumnWidth(0, kNameColumnWidth);
  const int rows = grid_.RowCount();
  grid_.SetAlignment(0, 0, 1, kLastColumn, TextAlign::kCentre);
  grid_.SetAlignment(1, 0, rows, kLastColumn, TextAlign::kRight);
  grid_.SetTextColour(1, 0, rows, 0, kNameColour);
  grid_.SetTextColour(1, 1, rows, 1, kCountColour);
  grid_.SetTextColour(0, 0, 0, kLastColumn, kHeadingColour);
  const std::array<Text, kSectorColumns> headers = Headers(realTimeSeen);
  for (int column = 0; column < kSectorColumns; ++column) {
    grid_.SetCellText(0, column, headers[static_cast<std::size_t>(column)]);
  }
  ColourBySign(grid_);
}

void SectorView::ShowBoardChoice(bool live) {
  kind_.SetVisible(live);
  period_.SetVisible(live);
  const ControlDesign* frame = FindControlDesign(u8"外形框_板块");
  const ControlDesign* grid = FindControlDesign(u8"高级表格_板块");
  if (frame == nullptr || grid == nullptr) return;
  const int shift = live ? kChoiceRowHeight : 0;
  frame_.SetTop(frame->rect.top + shift);
  frame_.SetHeight(frame->rect.height - shift);
  grid_.SetHeight(grid->rect.height - shift);
}

SectorChoice SectorView::Choice() const {
  SectorChoice choice;
  choice.kind = static_cast<live::BoardKind>(ChosenValue(kind_, CountOf(BoardKindItems())));
  choice.period = static_cast<live::FlowPeriod>(ChosenValue(period_, CountOf(BoardPeriodItems())));
  return choice;
}

void SectorView::SetChoice(SectorChoice choice) {
  Select(kind_, static_cast<int>(choice.kind));
  Select(period_, static_cast<int>(choice.period));
}

}  // namespace zembrin
