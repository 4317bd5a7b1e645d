// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/SectorView.h"

#include <array>
#include <cstddef>

#include "components/QtBridge.h"
#include "components/WindowDesign.h"
#include "text/Gbk.h"
#include "views/TypedGrid.h"

namespace zembrin {
namespace {

constexpr int kColumnWidth = 59;
constexpr int kNameColumnWidth = 68;

SectorHeaders DesignedHeaders(bool realTime) {
  const std::array<const char8_t*, kSectorColumns> headers = {
      u8"板块名称",  u8"股票数量",  realTime ? u8"现成交量" : u8"平均涨幅",
      u8"20万以下",  u8"20-50万",   u8"50-100万",
      u8"100万以上", u8"500万以上", u8"800万以上",
      u8"净 流 入"};
  SectorHeaders texts;
  for (std::size_t column = 0; column < texts.size(); ++column) {
    texts[column] = Utf8ToQString(headers[column]);
  }
  return texts;
}

SectorHeaders HeadersOf(const std::array<Text, kSectorColumns>& own) {
  SectorHeaders texts;
  for (std::size_t column = 0; column < texts.size(); ++column) {
    texts[column] = GbkToQString(own[column]);
  }
  return texts;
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
  grid_.SetDefaultColumnWidth(kColumnWidth);
  grid_.SetColumnWidth(0, kNameColumnWidth);
  // Told beside the rows, not in a box: the ranking is refreshed often and a part still helps.
  // The header cells carry it too: over the cells, a table shows the cells' tooltips only.
  const Text partial = PartialSectorsNote(table);
  grid_.SetToolTip(partial);
  if (page.lastRowLacksNetFlow) realTimeSeen = true;
  TypedModel<SectorGridModel>(grid_).Show(
      page.rows, table.headers ? HeadersOf(*table.headers) : DesignedHeaders(realTimeSeen),
      GbkToQString(partial), table.headers.has_value());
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
