// SPDX-License-Identifier: GPL-3.0-or-later
#include "queries/FlowGrids.h"

#include <array>
#include <cmath>

#include "components/DirectionColours.h"
#include "components/MainForm.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

constexpr Colour kTradeDataColour = 0x808000;
constexpr int kColumnWidth = 59;
constexpr int kDateColumnWidth = 68;  // also the title column of the trade grid
// The index of the last column, used as the right edge of whole-row ranges.
constexpr int kLastFlowColumn = kFlowColumns - 1;
// Real-time mode rewrites the headers of columns 4 to 8 only.
constexpr int kFirstRealTimeHeader = 4;
constexpr int kTrendHeaderHeight = 22;
constexpr int kLastTradeCell = 10;  // rows and columns of the trade grid's data cells

// History mode writes every column's header from the ten-entry array. Real-time mode writes only
// the date column and the five size-class columns.
void WriteFlowHeaders(GridControl& grid, bool history) {
  if (history) {
    const std::array<const char8_t*, kFlowColumns> headers = {
        u8"日   期", u8"涨 跌 幅", u8"收 盘 价", u8"换 手 率", u8"5万以下",
        u8"5-20万",  u8"20-50万",  u8"50万以上", u8"百万以上", u8"净 流 入"};
    for (int column = 0; column < CountOf(headers); ++column) {
      grid.SetCellText(0, column, Gbk(headers[static_cast<std::size_t>(column)]));
    }
    return;
  }
  // Columns 1-3 and 9 keep the history texts: the first layout always runs in history mode.
  grid.SetCellText(0, kDateColumn, Gbk(u8"更新时间"));
  const std::array<const char8_t*, 5> headers = {u8"20万以下", u8"20-50万", u8"50-100万",
                                                 u8"百万以上", u8"五百万上"};
  for (int k = 0; k < CountOf(headers); ++k) {
    grid.SetCellText(0, kFirstRealTimeHeader + k, Gbk(headers[static_cast<std::size_t>(k)]));
  }
}

// Row 0 is centred and rows 1 to kMinimumFlowRows are right-aligned. Columns 2 and 3 get the
// unchanged colour, and the header row and date column get the heading colour; the headers are
// written after all of this.
void SetupFlowGrid(GridControl& grid, bool history) {
  grid.SetDefaultColumnWidth(kColumnWidth);
  grid.SetColumnWidth(kDateColumn, kDateColumnWidth);
  grid.SetAlignment(0, 0, 1, kLastFlowColumn, TextAlign::kCentre);
  grid.SetAlignment(1, 0, kMinimumFlowRows, kLastFlowColumn, TextAlign::kRight);
  grid.SetTextColour(1, 2, grid.RowCount(), 3, kUnchangedColour);
  grid.SetTextColour(0, 0, 0, kLastFlowColumn, kHeadingColour);
  grid.SetTextColour(0, kDateColumn, grid.RowCount(), kDateColumn, kHeadingColour);
  WriteFlowHeaders(grid, history);
}

// The nine titles fill column 0 from row 0 down; the data cells from (1,1) to (10,10) are tinted
// and every cell up to 10,10 is centred.
void SetupTradeGrid(GridControl& grid) {
  grid.SetColumnWidth(0, kDateColumnWidth);
  grid.SetTextColour(1, 1, kLastTradeCell, kLastTradeCell, kTradeDataColour);
  grid.SetAlignment(0, 0, kLastTradeCell, kLastTradeCell, TextAlign::kCentre);
  const std::array<const char8_t*, 9> titles = {u8"股票名称", u8"股票代码", u8"持 仓(股)",
                                                u8"交易行为", u8"交易时间", u8"交易价格",
                                                u8"昨日收盘", u8"止损设置", u8"止盈设置"};
  for (int row = 0; row < CountOf(titles); ++row) {
    grid.SetCellText(row, 0, Gbk(titles[static_cast<std::size_t>(row)]));
  }
}

// Every row from 1 up to RowCount()-1 is coloured from FlowGridText, so the summary row is
// coloured by its totals and padding rows by empty text. Columns 4 to 8 are the size-class
// columns.
void ColourFlowNumbers(GridControl& grid, const FlowResult& flow) {
  constexpr std::array<int, 7> kSignedColumns = {kChangeColumn, 4, 5, 6, 7, 8, kNetFlowColumn};
  for (int row = 1; row < grid.RowCount(); ++row) {
    for (int column : kSignedColumns) {
      grid.SetTextColour(row, column, SignColourOf(FlowGridText(flow, row, column)));
    }
  }
}

using SummaryLabels = std::array<LabelControl*, 6>;

// The whole part of a real; adding 0.0 turns -0.0 into 0, whose text shows no minus sign.
double Truncated(double value) {
  // std::trunc rounds toward zero, so -2.7 gives -2, and -0.4 gives -0.0, which adding 0.0 turns
  // into +0.0.
  return std::trunc(value) + 0.0;
}

// Net inflow summed over the last 3, 5, 10, 20, 30 and 60 days, each partial sum cut to its
// whole part before the next day is added.
void ShowRunningSums(const FlowResult& flow, const SummaryLabels& labels) {
  constexpr std::array<int, 6> kDays = {3, 5, 10, 20, 30, 60};
  double sum = 0;
  std::size_t next = 0;
  for (int day = 1; day <= flow.rowMatches - 1; ++day) {
    sum = Truncated(sum + TextToNumber(FlowGridText(flow, day, kNetFlowColumn)));
    // kDays is ascending, so `next` moves forward at most once a day and each label is written at
    // most once.
    if (next < kDays.size() && day == kDays[next]) {
      labels[next]->SetCaption(NumberToText(sum));
      ++next;
    }
  }
}

}  // namespace

FlowResult FlowResultOf(const FlowPage& page) {
  // summaryTexts is left empty, so FlowGridText builds the summary row from the caption and these
  // totals.
  return FlowResult{page.rowMatches, page.rows, FlowColumnTotals(page.rows), std::nullopt};
}

Text FlowGridText(const FlowResult& flow, int row, int column) {
  if (column < 0 || column >= kFlowColumns) return {};
  // The data rows are 1 through rows.size(), mapped to rows[row-1]; this check comes first, so a
  // data row wins even if it equals rowMatches.
  if (row >= 1 && row <= CountOf(flow.rows)) {
    const FlowCell& cell =
        flow.rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column)];
    return cell.kind == FlowCell::Kind::kSum ? NumberToText(cell.number) : cell.text;
  }
  // Only row rowMatches beyond the data rows is the summary row; row 0, negative rows and every
  // other row are empty.
  if (row != flow.rowMatches || row < 1) return {};
  if (flow.summaryTexts) return (*flow.summaryTexts)[static_cast<std::size_t>(column)];
  if (column == kDateColumn) return Gbk(u8"数据总汇 ");
  if (column < kFirstSummaryColumn) return {};
  // The totals start at kFirstSummaryColumn, so column kFirstSummaryColumn+k reads totals[k].
  return NumberToText(flow.totals[static_cast<std::size_t>(column - kFirstSummaryColumn)]);
}

void SetupFlowGrids(MainForm& form) {
  // The flow grid is laid out in the mode the history radio button selects at this moment.
  SetupFlowGrid(form.高级表格, form.单选框_历史.Selected());
  form.高级表格_净流.SetRowHeight(0, kTrendHeaderHeight);
  SetupTradeGrid(form.高级表格_交易);
}

// All six labels are cleared first, so spans the data cannot fill stay empty. In real-time mode
// the running sums are written and then overwritten by the summary row's totals.
void ShowFlowSummary(MainForm& form, const FlowResult& flow) {
  ColourFlowNumbers(form.高级表格, flow);
  const SummaryLabels labels = {&form.标签1, &form.标签2, &form.标签3,
                                &form.标签4, &form.标签5, &form.标签6};
  for (LabelControl* label : labels) {
    label->SetCaption({});
  }
  ShowRunningSums(flow, labels);
  if (form.单选框_历史.Selected()) {
    form.标签_净流显示.SetCaption(Gbk(u8"  3日    5日     10日    20日    30日   60日"));
  } else {
    form.标签_净流显示.SetCaption(Gbk(u8" 20万   50万    100万   500万   800万  总净流"));
    for (std::size_t i = 0; i < labels.size(); ++i) {
      labels[i]->SetCaption(
          FlowGridText(flow, flow.rowMatches, kFirstSummaryColumn + static_cast<int>(i)));
    }
  }
  for (LabelControl* label : labels) {
    // A minus anywhere in the caption marks an outflow, not only a leading one.
    const bool outflow = FindText(label->Caption(), "-") != -1;
    label->SetTextColour(outflow ? kFallingColour : kRisingColour);
  }
}

}  // namespace zembrin
