// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/RetailTrendView.h"

#include <algorithm>
#include <cstddef>

#include "components/QtBridge.h"
#include "pages/PageCell.h"

#include "components/DirectionColours.h"
#include "drawing/CurvePainter.h"
#include "text/Gbk.h"
#include "views/TypedGrid.h"

namespace zembrin {
namespace {

// The height given to the axis row and the change row in Prepare.
constexpr int kEdgeRowHeight = 22;
constexpr Colour kCurveColour = 0x0000FFFF;

}  // namespace

// axis_ and changes_ hold one entry per grid column from the start.
RetailGridModel::RetailGridModel(QColor textColour, int rows, int columns)
    : GridModel(nullptr, textColour, rows, columns),
      axis_(static_cast<std::size_t>(columns)),
      changes_(static_cast<std::size_t>(columns)) {}

void RetailGridModel::Show(const RetailTrendTable& trend) {
  ChangeCells([&] {
    // Only columns that both the trend and the grid have are written; axis texts are always
    // replaced, while a missing change keeps its earlier text and colour.
    const int columns = std::min(kTrendColumns, CountOf(axis_));
    for (int column = 0; column < columns; ++column) {
      const auto at = static_cast<std::size_t>(column);
      axis_[at] = GbkToQString(trend.axis[at]);
      if (!trend.changes[at]) continue;
      changes_[at] =
          Change{GbkToQString(*trend.changes[at]), CellFalls(RunCell(*trend.changes[at]))};
    }
  });
}

QString RetailGridModel::DisplayOf(int row, int column) const {
  const auto at = static_cast<std::size_t>(column);
  if (row == kAxisRow) return axis_[at];
  // Rows other than the axis and change rows read empty.
  return row == kChangeRow ? changes_[at].text : QString();
}

std::optional<QColor> RetailGridModel::ForegroundOf(int row, int column) const {
  const std::optional<bool>& falls = changes_[static_cast<std::size_t>(column)].falls;
  // A change never set has no direction and keeps the grid's own text colour.
  if (row != kChangeRow || !falls) return std::nullopt;
  return ColourToQColor(*falls ? kFallingColour : kRisingColour);
}

void RetailGridModel::Reshaping(int rows, int columns) {
  const auto count = static_cast<std::size_t>(columns);
  // When a resize drops the axis or change row, its texts are cleared; the resizes then drop texts
  // of removed columns and add empty ones for new columns.
  if (rows <= kAxisRow) axis_.assign(axis_.size(), QString());
  if (rows <= kChangeRow) changes_.assign(changes_.size(), Change{});
  axis_.resize(count);
  changes_.resize(count);
}

RetailTrendView::RetailTrendView(MainForm& form)
    : messages_(form),
      grid_(form.高级表格_帐号),
      scale_{&form.透明标签_明细5, &form.透明标签_明细4, &form.透明标签_明细3, &form.透明标签_明细2,
             &form.透明标签_明细1},
      caption_(form.标签_帐号),
      changeTitle_(form.标签_帐户增减) {}

RetailGridModel& RetailTrendView::Model() {
  return TypedModel<RetailGridModel>(grid_);
}

void RetailTrendView::Prepare() {
  // No redraw here: nothing on the grid has changed yet, and painting it again at every query
  // would cost as much as painting the new trend. A changed row height repaints by itself.
  grid_.SetRowHeight(kAxisRow, kEdgeRowHeight);
  grid_.SetRowHeight(kChangeRow, kEdgeRowHeight);
}

void RetailTrendView::Show(const RetailTrendTable& trend) {
  // Without a trend, only the caption changes, and only when the site lacks the code; the grid,
  // scale labels and curve keep what they showed.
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
  Model().Show(trend);
  // scale_[0] is the bottom label and takes trend.scale[0].
  for (std::size_t i = 0; i < scale_.size(); ++i) scale_[i]->SetCaption(trend.scale[i]);
  caption_.SetCaption(trend.caption);
  changeTitle_.SetCaption(Gbk(u8"增减"));
  // The curve is replaced whole, then the grid redrawn, so the curve painted over it is the new
  // one.
  CurrentTrendCurve() = TrendCurve{kCurveColour, 1, trend.points, trend.pointLabels};
  grid_.Redraw();
}

}  // namespace zembrin
