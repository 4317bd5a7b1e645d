// SPDX-License-Identifier: GPL-3.0-or-later
// The flow grid and the trend grid above the net-flow chart as typed models. The flow grid shows
// the header row, then the rows of the last flow result and its summary row; its colours come
// from the figures' signs and from the rows the last layout found in the grid, its texts are
// made once per result.
#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "components/GridModel.h"
#include "pages/FlowTable.h"
#include "views/FiguredRows.h"

namespace zembrin {

// The designed summary row ends the grid's right-aligned block: the rows below are left-aligned.
inline constexpr int kLastAlignedFlowRow = 12;

using FlowHeaders = std::array<QString, kFlowColumns>;

class FlowGridModel : public GridModel {
 public:
  FlowGridModel(QColor textColour, int rows, int columns);

  // Rows 1 to the result's summary row: texts, tooltips and the numbers they sort by.
  void ShowRows(const FlowResult& flow);
  // The header row and the look of every row the grid has now: headings, muted columns, the
  // right-aligned block.
  void LayOut(const FlowHeaders& headers);
  // The signed columns of every row the grid has now, rising or falling as `flow` says.
  void ColourSigns(const FlowResult& flow);

 protected:
  QString DisplayOf(int row, int column) const override;
  std::optional<QColor> ForegroundOf(int row, int column) const override;
  Qt::Alignment AlignmentOf(int row, int column) const override;
  QString ToolTipOf(int row, int column) const override;
  std::optional<double> NumberOf(int row, int column) const override;
  void Reshaping(int rows, int columns) override;

 private:
  struct Row : FiguredRow<kFlowColumns> {
    bool laidOut = false;  // by the last layout that found the row in the grid
    bool signed_ = false;  // coloured by sign
  };

  FiguredRows<Row> rows_;  // row 0 is the header row
};

// The trend grid: the days (or times) of the flow rows over its columns in row 0, right-aligned.
class TrendGridModel : public GridModel {
 public:
  TrendGridModel(QColor textColour, int rows, int columns);

  void ShowHeaders(const std::vector<QString>& headers, int alignedColumns);

 protected:
  QString DisplayOf(int row, int column) const override;
  Qt::Alignment AlignmentOf(int row, int column) const override;
  void Reshaping(int rows, int columns) override;

 private:
  std::vector<QString> headers_;
  int alignedColumns_ = 0;
};

}  // namespace zembrin
