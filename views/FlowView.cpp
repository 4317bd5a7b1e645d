// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/FlowView.h"

#include <cmath>

#include "components/DirectionColours.h"
#include "components/QtBridge.h"
#include "components/WindowDesign.h"
#include "pages/FlowTrendLayout.h"
#include "text/Gbk.h"
#include "views/TradeView.h"
#include "views/TypedGrid.h"

namespace zembrin {
namespace {

constexpr int kColumnWidth = 59;
constexpr int kDateColumnWidth = 68;
constexpr int kTrendHeaderHeight = 22;
// Every trend column header is right-aligned, as many columns as the grid may get.
constexpr int kLastTrendColumn = 60;

FlowHeaders DesignedHeaders(bool history) {
  // In real time columns 1-3 and 9 keep the history texts: the first layout always runs in
  // history mode.
  const std::array<const char8_t*, kFlowColumns> headers =
      history ? std::array<const char8_t*, kFlowColumns>{u8"日   期",  u8"涨 跌 幅", u8"收 盘 价",
                                                         u8"换 手 率", u8"5万以下",  u8"5-20万",
                                                         u8"20-50万",  u8"50万以上", u8"百万以上",
                                                         u8"净 流 入"}
              : std::array<const char8_t*, kFlowColumns>{
                    u8"更新时间", u8"涨 跌 幅", u8"收 盘 价", u8"换 手 率", u8"20万以下",
                    u8"20-50万",  u8"50-100万", u8"百万以上", u8"五百万上", u8"净 流 入"};
  FlowHeaders texts;
  for (std::size_t column = 0; column < texts.size(); ++column) {
    texts[column] = Utf8ToQString(headers[column]);
  }
  return texts;
}

FlowHeaders HeadersOf(const FlowTexts& own) {
  FlowHeaders texts;
  for (std::size_t column = 0; column < texts.size(); ++column) {
    texts[column] = GbkToQString(own[column]);
  }
  return texts;
}

// A summary label says a figure in the colour of its direction.
void ShowLabel(LabelControl& label, const ShownFigure& figure) {
  label.SetCaption(figure.text);
  label.SetTextColour(figure.falls ? kFallingColour : kRisingColour);
}

// The whole part of a real; adding 0.0 turns -0.0 into 0, whose text shows no minus sign.
double Truncated(double value) {
  return std::trunc(value) + 0.0;
}

// A table without shown rows leaves the grid cut to its rows, then padded with empty ones: the
// rows it kept are what the grid still shows.
void KeepShownRows(FlowResult& flow, int rowCount) {
  if (CountOf(flow.rows) > rowCount - 1) flow.rows.resize(static_cast<std::size_t>(rowCount - 1));
  flow.rowMatches = 0;  // the summary row is gone with the rest
}

struct LongRange {
  const char8_t* caption;
  int days;
};
constexpr LongRange kLongRanges[] = {{u8"120日流向", 120}, {u8"250日流向", 250}};
constexpr int kClassicRanges = 6;
constexpr int kSixtyDays = 5;  // the longest classic window's item

}  // namespace

Text FlowGridText(const FlowResult& flow, int row, int column) {
  if (const FlowCell* cell = flow.CellAt(row, column)) return CellText(*cell);
  if (column < 0 || column >= kFlowColumns || row != flow.rowMatches || row < 1) return {};
  if (column == kDateColumn) return Gbk(u8"数据总汇 ");
  if (column < kFirstSummaryColumn) return {};
  return NumberToText(flow.totals[static_cast<std::size_t>(column - kFirstSummaryColumn)]);
}

bool FlowGridFalls(const FlowResult& flow, int row, int column) {
  if (const FlowCell* cell = flow.CellAt(row, column)) return CellFalls(*cell);
  if (column < kFirstSummaryColumn || column >= kFlowColumns || row != flow.rowMatches || row < 1) {
    return false;
  }
  return flow.totals[static_cast<std::size_t>(column - kFirstSummaryColumn)] < 0;
}

FlowView::FlowView(MainForm& form)
    : messages_(form),
      flow_(form.高级表格),
      trend_(form.高级表格_净流),
      trade_(form.高级表格_交易),
      summaryLabels_{&form.标签1, &form.标签2, &form.标签3, &form.标签4, &form.标签5, &form.标签6},
      summaryHeading_(form.标签_净流显示),
      history_(form.单选框_历史),
      realTime_(form.单选框_实时),
      days_(form.组合框1) {}

FlowQuestion FlowView::Question(Text code) const {
  return FlowQuestion{std::move(code), history_.Selected(), realTime_.Selected(),
                      days_.ItemValue(days_.CurrentSelection())};
}

bool FlowView::HistorySelected() const {
  return history_.Selected();
}

void FlowView::SetupGrids() {
  LayOut(DesignedHeaders(history_.Selected()));
}

void FlowView::LayOut(const FlowHeaders& headers) {
  flow_.SetDefaultColumnWidth(kColumnWidth);
  flow_.SetColumnWidth(kDateColumn, kDateColumnWidth);
  TypedModel<FlowGridModel>(flow_).LayOut(headers);
  trend_.SetRowHeight(0, kTrendHeaderHeight);
  LayOutTradeGrid(trade_);
}

bool FlowView::ShowRows(const FlowTable& table, FlowResult& shown) {
  if (table.noData) {
    messages_.Show(Gbk(u8"抱歉,暂无该股票数据"));
    return false;
  }
  if (table.rows.empty()) {
    const int kept = table.keepsFirstRow ? 2 : 1;  // the header row, and the first row with it
    flow_.SetRowCount(kept);
    KeepShownRows(shown, kept);
    flow_.SetRowCount(kMinimumFlowRows);
    messages_.Show(Gbk(u8"数据链接失败,请稍后重试"));
    return false;
  }
  shown = FlowResultOf(table);
  flow_.SetRowCount(shown.rowMatches + 1);  // the header row, the rows, their summary row
  TypedModel<FlowGridModel>(flow_).ShowRows(shown);
  if (shown.rowMatches + 1 < kMinimumFlowRows) flow_.SetRowCount(kMinimumFlowRows);
  return true;
}

Text AmountToolTip(const PageCell* cell) {
  return cell != nullptr && IsAmount(*cell) ? YuanText(cell->number) : Text();
}

bool HoldsAmounts(const FlowResult& flow) {
  const FlowCell* net = flow.CellAt(1, kNetFlowColumn);
  return net != nullptr && IsAmount(*net);
}

void FlowView::ShowRunningSums(const FlowResult& flow) {
  // Net inflow summed over the last 3, 5, 10, 20, 30 and 60 days, each partial sum cut to its
  // whole part before the next day is added.
  constexpr std::array<int, 6> kDays = {3, 5, 10, 20, 30, 60};
  const bool amounts = HoldsAmounts(flow);
  double sum = 0;
  std::size_t next = 0;
  for (int day = 1; day <= flow.rowMatches - 1; ++day) {
    sum = Truncated(sum + flow.NumberAt(day, kNetFlowColumn));
    if (next < kDays.size() && day == kDays[next]) {
      // Amounts in 万元 run to eight digits: a label of six characters says them with a unit.
      ShowLabel(*summaryLabels_[next],
                amounts ? ShowFigure(sum, PageCell::Form::kWan, FigureWidth::kLabel)
                        : ShownFigure{NumberToText(sum), sum < 0});
      ++next;
    }
  }
}

void FlowView::ShowSummary(const FlowResult& flow, const FlowTable& table) {
  LayOut(table.headers ? HeadersOf(*table.headers) : DesignedHeaders(history_.Selected()));
  TypedModel<FlowGridModel>(flow_).ColourSigns(flow);
  for (LabelControl* label : summaryLabels_) ShowLabel(*label, {});
  ShowRunningSums(flow);
  if (history_.Selected()) {
    summaryHeading_.SetCaption(Gbk(u8"  3日    5日     10日    20日    30日   60日"));
  } else {
    summaryHeading_.SetCaption(Gbk(u8" 20万   50万    100万   500万   800万  总净流"));
    for (std::size_t i = 0; i < summaryLabels_.size(); ++i) {
      const int column = kFirstSummaryColumn + static_cast<int>(i);
      const FlowCell* total = flow.CellAt(flow.rowMatches, column);
      ShowLabel(*summaryLabels_[i],
                total != nullptr && IsAmount(*total)
                    ? ShowFigure(total->number, PageCell::Form::kWan, FigureWidth::kLabel)
                    : ShownFigure{FlowGridText(flow, flow.rowMatches, column),
                                  FlowGridFalls(flow, flow.rowMatches, column)});
    }
  }
  if (!table.summaryHeading.empty()) summaryHeading_.SetCaption(table.summaryHeading);
}

void FlowView::PrepareTrendGrid(const FlowResult& flow, TrendLayout& layout) {
  const int rowMatches = flow.rowMatches;
  if (rowMatches < 2) return;  // no shown row, no trend column
  trend_.SetColumnCount(rowMatches - 1);
  const std::vector<int> headerRows = TrendHeaderRows(rowMatches);
  std::vector<QString> headers;
  headers.reserve(headerRows.size());
  for (const int row : headerRows) {
    const Text cell = FlowGridText(flow, row, kDateColumn);
    headers.push_back(GbkToQString(TrendHeaderText(cell, rowMatches, realTime_.Selected())));
  }
  const TrendWidths widths = TrendColumnWidths(rowMatches);
  trend_.SetColumnWidth(0, widths.column0Width);
  trend_.SetDefaultColumnWidth(widths.defaultWidth);
  layout = TrendLayout{rowMatches - 1, widths.extraWidth};
  TypedModel<TrendGridModel>(trend_).ShowHeaders(headers, kLastTrendColumn + 1);
}

void FlowView::ShowDayRanges(bool live) {
  if (live) {
    if (days_.ItemCount() != kClassicRanges) return;  // already shown
    for (const LongRange& range : kLongRanges) days_.AddItem(Gbk(range.caption), range.days);
    return;
  }
  if (days_.CurrentSelection() >= kClassicRanges) days_.SetCurrentSelection(kSixtyDays);
  while (days_.ItemCount() > kClassicRanges) days_.RemoveItem(days_.ItemCount() - 1);
}

void FlowView::StartInHistory() {
  days_.SetCurrentSelection(DayRangeItemAtStart());  // "5日流向"
  history_.SetSelected(true);
}

void FlowView::EnableDayRanges(bool enabled) {
  days_.SetDisabled(!enabled);
}

}  // namespace zembrin
