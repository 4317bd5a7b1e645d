// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/RetailTrendView.h"

#include <cstddef>

#include "components/DirectionColours.h"
#include "drawing/CurvePainter.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

constexpr int kAxisRow = 0;
constexpr int kChangeRow = 7;
constexpr int kEdgeRowHeight = 22;
constexpr Colour kCurveColour = 0x0000FFFF;

}  // namespace

RetailTrendView::RetailTrendView(MainForm& form)
    : messages_(form),
      grid_(form.高级表格_帐号),
      scale_{&form.透明标签_明细5, &form.透明标签_明细4, &form.透明标签_明细3, &form.透明标签_明细2,
             &form.透明标签_明细1},
      caption_(form.标签_帐号),
      changeTitle_(form.标签_帐户增减) {}

void RetailTrendView::Prepare() {
  // No redraw here: nothing on the grid has changed yet, and painting it again at every query
  // would cost as much as painting the new trend. A changed row height repaints by itself.
  grid_.SetRowHeight(kAxisRow, kEdgeRowHeight);
  grid_.SetRowHeight(kChangeRow, kEdgeRowHeight);
}

void RetailTrendView::Show(const RetailTrendTable& trend) {
  if (!trend.found) {
    if (trend.siteLacksCode) {
      const Text& sorry = Gbk(u8"抱歉 深交所无此超赢数据提供!");
      caption_.SetCaption(sorry);
      messages_.Show(sorry);
    } else {
      messages_.Show(Gbk(u8"暂无散户持仓增减数据,请稍后重试"));
    }
    return;
  }
  for (int column = 0; column < kTrendColumns; ++column) {
    const std::size_t at = static_cast<std::size_t>(column);
    grid_.SetCellText(kAxisRow, column, trend.axis[at]);
    if (!trend.changes[at]) continue;
    grid_.SetCellText(kChangeRow, column, *trend.changes[at]);
    grid_.SetTextColour(kChangeRow, column, SignColourOf(*trend.changes[at]));
  }
  for (std::size_t i = 0; i < scale_.size(); ++i) scale_[i]->SetCaption(trend.scale[i]);
  caption_.SetCaption(trend.caption);
  changeTitle_.SetCaption(Gbk(u8"增减"));
  CurrentTrendCurve() = TrendCurve{kCurveColour, 1, trend.points, trend.pointLabels};
  grid_.Redraw();
}

}  // namespace zembrin
