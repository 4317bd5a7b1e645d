// SPDX-License-Identifier: GPL-3.0-or-later
#include "queries/SectorFlow.h"

#include <array>
#include <cstddef>

#include "components/DirectionColours.h"
#include "components/Notice.h"
#include "text/Gbk.h"
#include "web/FetchPage.h"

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

}  // namespace

QCoro::Task<> QuerySectorFlow(MainForm& form, QueryState& state, const SiteSettings& sites) {
  const QueryTicket ticket = state.Start(QueryKind::kSectorFlow);
  const Bytes body =
      co_await FetchPage(SiteSettings::Url(sites.siteA, "/board.html"), SupersededFetch(ticket));
  if (!state.IsNewest(ticket)) co_return;
  ShowSectorFlow(form, state, ParseSectorPage(body));
}

void ShowSectorFlow(MainForm& form, QueryState& state, const SectorPage& page) {
  if (page.status == SectorPageStatus::kNoTableBody) {
    ShowNotice(form, Gbk(u8"板块资金数据连接失败，请过些时间再试！"));
    return;
  }
  if (page.status == SectorPageStatus::kTooFewSectors) {
    ShowNotice(form, Gbk(u8"暂无板块资金数据！"));
    return;
  }
  GridControl& grid = form.高级表格_板块;
  grid.SetRowCount(page.pieceCount);
  for (int i = 0; i < CountOf(page.rows); ++i) {
    const SectorRow& row = page.rows[static_cast<std::size_t>(i)];
    for (int column = 0; column < kSectorColumns; ++column) {
      grid.SetCellText(i + 1, column, row[static_cast<std::size_t>(column)]);
    }
  }
  // Once the real-time board has been seen, column 2 keeps its real-time header for good.
  if (page.lastRowLacksNetFlow) {
    state.sectorRealTime = true;
  }
  SetupSectorGrid(form, state.sectorRealTime);
}

void SetupSectorGrid(MainForm& form, bool realTimeSeen) {
  GridControl& grid = form.高级表格_板块;
  grid.SetDefaultColumnWidth(kColumnWidth);
  grid.SetColumnWidth(0, kNameColumnWidth);
  const int rows = grid.RowCount();
  grid.SetAlignment(0, 0, 1, kLastColumn, TextAlign::kCentre);
  grid.SetAlignment(1, 0, rows, kLastColumn, TextAlign::kRight);
  grid.SetTextColour(1, 0, rows, 0, kNameColour);
  grid.SetTextColour(1, 1, rows, 1, kCountColour);
  grid.SetTextColour(0, 0, 0, kLastColumn, kHeadingColour);
  const std::array<Text, kSectorColumns> headers = Headers(realTimeSeen);
  for (int column = 0; column < kSectorColumns; ++column) {
    grid.SetCellText(0, column, headers[static_cast<std::size_t>(column)]);
  }
  ColourBySign(grid);
}

}  // namespace zembrin
