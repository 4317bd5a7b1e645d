// SPDX-License-Identifier: GPL-3.0-or-later
#include "queries/LivePages.h"

#include <array>

#include "components/DirectionColours.h"
#include "components/Notice.h"
#include "drawing/CurvePainter.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

// Row 0 of the retail grid holds the axis texts, and row 7 holds the changes.
constexpr int kRetailAxisRow = 0;
constexpr int kRetailChangeRow = 7;
constexpr int kRetailColumns = kLiveTrendReports;
constexpr Colour kCurveColour = 0x0000FFFF;

// Label k+1 belongs to bar k, in the order of LiveHolderView's bars.
std::array<LabelControl*, live::kHolderBars> ChangeLabels(MainForm& form) {
  return {&form.标签_增减1, &form.标签_增减2, &form.标签_增减3,
          &form.标签_增减4, &form.标签_增减5, &form.标签_增减6};
}

// Every bar goes to zero with no caption, and every change label is emptied, so nothing from an
// earlier stock stays.
void DropBars(MainForm& form) {
  BarChartControl& chart = form.柱状图控件_明细;
  for (int b = 0; b < live::kHolderBars; ++b) {
    chart.SetCurrentBar(b);
    chart.SetBarValue(0);
    chart.SetBarCaption({});
  }
  for (LabelControl* label : ChangeLabels(form)) label->SetCaption({});
}

}  // namespace

// Every header cell of the flow grid is overwritten; an empty summary heading leaves the label's
// current caption.
void ShowLiveFlowHeaders(MainForm& form, const LiveFlowTable& table) {
  for (int column = 0; column < kFlowColumns; ++column) {
    form.高级表格.SetCellText(0, column, table.headers[static_cast<std::size_t>(column)]);
  }
  if (!table.summaryHeading.empty()) form.标签_净流显示.SetCaption(table.summaryHeading);
}

void ShowLiveSectorHeaders(MainForm& form, const LiveSectorTable& table) {
  for (int column = 0; column < kSectorColumns; ++column) {
    form.高级表格_板块.SetCellText(0, column, table.headers[static_cast<std::size_t>(column)]);
  }
}

void ShowLiveHolders(MainForm& form, const std::optional<LiveHolderView>& view) {
  form.标签_帐户类名.SetCaption(
      Gbk(u8"普  通        主  力        超大户        大  户        中  户        散  户"));
  // A missing view and an incomplete view are handled alike: the bars are cleared and the date
  // label says no data.
  if (!view || !view->complete) {
    DropBars(form);
    form.标签_明细日期.SetCaption(Gbk(u8"抱歉 暂无超赢数据提供!"));
    return;
  }
  form.标签_明细日期.SetCaption(JoinTexts(Gbk(u8"报告日期："), view->date));
  BarChartControl& chart = form.柱状图控件_明细;
  // The classes first, then the derived ordinary holders in bar 0, as on the classic page.
  for (const int b : {1, 2, 3, 4, 5, 0}) {
    const LiveHolderBar& bar = view->bars[static_cast<std::size_t>(b)];
    chart.SetCurrentBar(b);
    chart.SetBarValue(bar.value);
    chart.SetBarCaption(bar.caption);
  }
  const auto labels = ChangeLabels(form);
  // The change labels take bars 0 to 5 in index order, unlike the drawing order above, and each is
  // coloured by its sign.
  for (std::size_t i = 0; i < labels.size(); ++i) {
    labels[i]->SetCaption(view->bars[i].change);
    labels[i]->SetTextColour(SignColourOf(view->bars[i].change));
  }
}

void ShowLiveRetailTrend(MainForm& form, const std::optional<LiveRetailTrend>& trend) {
  // Without a trend only a notice is shown, and the grid, labels and curve keep their old
  // contents.
  if (!trend) {
    ShowNotice(form, Gbk(u8"暂无散户持仓增减数据,请稍后重试"));
    return;
  }
  GridControl& grid = form.高级表格_帐号;
  for (int column = 0; column < kRetailColumns; ++column) {
    // Columns beyond the axis length get empty texts, clearing whatever an earlier, longer trend
    // left there.
    const bool shown = column < CountOf(trend->axis);
    const std::size_t i = static_cast<std::size_t>(column);
    grid.SetCellText(kRetailAxisRow, column, shown ? trend->axis[i] : Text());
    const Text change = shown ? trend->changes[i] : Text();
    grid.SetCellText(kRetailChangeRow, column, change);
    grid.SetTextColour(kRetailChangeRow, column, SignColourOf(change));
  }
  // The scale texts fill 明细5 first and 明细1 last, so trend->scale[0] goes to the 明细5 label.
  const std::array<LabelControl*, 5> scale = {&form.透明标签_明细5, &form.透明标签_明细4,
                                              &form.透明标签_明细3, &form.透明标签_明细2,
                                              &form.透明标签_明细1};
  for (std::size_t i = 0; i < scale.size(); ++i) scale[i]->SetCaption(trend->scale[i]);
  form.标签_帐号.SetCaption(trend->caption);
  form.标签_帐户增减.SetCaption(Gbk(u8"增减"));
  // The curve is stored before the redraw so that the repaint draws the new points.
  CurrentTrendCurve() = TrendCurve{kCurveColour, 1, trend->points, trend->pointLabels};
  grid.Redraw();
}

bool ShowLiveClinic(MainForm& form, const std::optional<LiveClinicView>& view,
                    const Text& stockName) {
  // Without a view the grid is left as it was and the caller is told false.
  if (!view) {
    ShowNotice(form, JoinTexts(Gbk(u8"暂无 ["), stockName, Gbk(u8"] 个股资讯,请稍后重试")));
    return false;
  }
  GridControl& grid = form.高级表格_个股门诊;
  // The row count is set to kLiveClinicRows before filling, so rows from a longer earlier grid do
  // not remain; three columns are written a row.
  grid.SetRowCount(kLiveClinicRows);
  for (int row = 0; row < kLiveClinicRows; ++row) {
    for (int column = 0; column < 3; ++column) {
      grid.SetCellText(row, column,
                       (*view)[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]);
    }
  }
  grid.SetTextColour(0, 0, kLiveClinicRows - 1, 0, kHeadingColour);
  return true;
}

}  // namespace zembrin
