// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/FlowGridModel.h"

#include <algorithm>

#include "components/DirectionColours.h"
#include "components/QtBridge.h"
#include "views/FlowView.h"

namespace zembrin {
namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
// These columns are coloured by sign, and their indices are the bits ColourSigns sets in a row's
// falls.
constexpr std::array<int, 7> kSignedColumns = {kChangeColumn, 4, 5, 6, 7, 8, kNetFlowColumn};

// Once laid out, these columns are drawn in the unchanged colour rather than by sign.
bool Muted(int column) {
  return column == 2 || column == 3;  // the close and the turnover
}

bool Signed(int column) {
  return std::find(kSignedColumns.begin(), kSignedColumns.end(), column) != kSignedColumns.end();
}

}  // namespace

FlowGridModel::FlowGridModel(QColor textColour, int rows, int columns)
    : GridModel(nullptr, textColour, rows, columns), rows_(rows) {}

// Only rows the grid already has are filled, and row 0 is never touched: with rowMatches 15 and 13
// grid rows, last is 12, so rows 1 to 12 are written.
void FlowGridModel::ShowRows(const FlowResult& flow) {
  ChangeCells([&] {
    const int last = std::min(flow.rowMatches, rows_.Count() - 1);
    for (int row = 1; row <= last; ++row) {
      Row& shown = rows_[row];
      for (int column = 0; column < kFlowColumns; ++column) {
        const auto at = static_cast<std::size_t>(column);
        const Text text = FlowGridText(flow, row, column);
        shown.texts[at] = GbkToQString(text);
        shown.toolTips[at] = GbkToQString(AmountToolTip(flow.CellAt(row, column)));
        // The date column and empty cells get no number, so they have nothing to sort by.
        shown.numbers[at] = column == kDateColumn || text.empty()
                                ? std::nullopt
                                : std::optional<double>(flow.NumberAt(row, column));
      }
    }
  });
}

// Rows added to the grid after this call stay un-laid-out until LayOut runs again.
void FlowGridModel::LayOut(const FlowHeaders& headers) {
  ChangeCells([&] {
    if (rows_.Empty()) return;
    rows_.Front().texts = headers;
    for (Row& row : rows_) row.laidOut = true;
  });
}

// falls is cleared first, so bits from an earlier result cannot linger in a column that now rises.
void FlowGridModel::ColourSigns(const FlowResult& flow) {
  ChangeCells([&] {
    for (int row = 1; row < rows_.Count(); ++row) {
      Row& coloured = rows_[row];
      coloured.signed_ = true;
      coloured.falls = 0;
      for (const int column : kSignedColumns) {
        if (FlowGridFalls(flow, row, column)) coloured.MarkFalling(column);
      }
    }
  });
}

QString FlowGridModel::DisplayOf(int row, int column) const {
  return rows_.Text(row, column);
}

// The checks run in order: the heading colour for row 0 and the date column beats the muted and
// sign colours. A row neither laid out nor signed gets no colour of its own.
std::optional<QColor> FlowGridModel::ForegroundOf(int row, int column) const {
  const Row* at = rows_.At(row, column);
  if (at == nullptr) return std::nullopt;
  if (at->laidOut && (row == 0 || column == kDateColumn)) return ColourToQColor(kHeadingColour);
  if (at->laidOut && Muted(column)) return ColourToQColor(kUnchangedColour);
  if (at->signed_ && row > 0 && Signed(column)) {
    return ColourToQColor(at->Falls(column) ? kFallingColour : kRisingColour);
  }
  return std::nullopt;
}

// The summary row sets the boundary: a laid-out row 12 is right-aligned, while row 13 is
// left-aligned.
Qt::Alignment FlowGridModel::AlignmentOf(int row, int column) const {
  const Row* at = rows_.At(row, column);
  if (at == nullptr || !at->laidOut) return kLeft;
  if (row == 0) return Qt::AlignCenter;
  return row <= kLastAlignedFlowRow ? kRight : kLeft;
}

QString FlowGridModel::ToolTipOf(int row, int column) const {
  return rows_.ToolTip(row, column);
}

std::optional<double> FlowGridModel::NumberOf(int row, int column) const {
  return rows_.Number(row, column);
}

// The column count is fixed by FiguredRow, so only the row count is followed.
void FlowGridModel::Reshaping(int rows, int) {
  // A row added is empty and not laid out.
  rows_.Resize(rows);
}

TrendGridModel::TrendGridModel(QColor textColour, int rows, int columns)
    : GridModel(nullptr, textColour, rows, columns) {}

// The headers are padded with empty texts or cut to the current column count. The aligned count is
// clamped to it, so a request for 61 aligns every column of a smaller grid.
void TrendGridModel::ShowHeaders(const std::vector<QString>& headers, int alignedColumns) {
  ChangeCells([&] {
    headers_ = headers;
    headers_.resize(static_cast<std::size_t>(columnCount()));
    alignedColumns_ = std::min(alignedColumns, columnCount());
  });
}

// Only row 0 shows text, and only for a column that has a header.
QString TrendGridModel::DisplayOf(int row, int column) const {
  return row == 0 && column < CountOf(headers_) ? headers_[static_cast<std::size_t>(column)]
                                                : QString();
}

Qt::Alignment TrendGridModel::AlignmentOf(int row, int column) const {
  return row == 0 && column < alignedColumns_ ? kRight : kLeft;
}

// With no rows the headers go and nothing stays aligned; otherwise both are cut to the new column
// count.
void TrendGridModel::Reshaping(int rows, int columns) {
  if (rows == 0) headers_.clear();
  headers_.resize(std::min(headers_.size(), static_cast<std::size_t>(columns)));
  alignedColumns_ = std::min(alignedColumns_, rows == 0 ? 0 : columns);
}

}  // namespace zembrin
