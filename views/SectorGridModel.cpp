// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/SectorGridModel.h"

#include <algorithm>

#include "components/DirectionColours.h"
#include "components/QtBridge.h"
#include "views/FlowView.h"

namespace zembrin {
namespace {

constexpr Colour kNameColour = 0xFFFF00;
constexpr Colour kCountColour = 0x808080;
constexpr int kFirstSignedColumn = 2;  // before it the board's name and its stock count, as sent

}  // namespace

SectorGridModel::SectorGridModel(QColor textColour, int rows, int columns)
    : GridModel(nullptr, textColour, rows, columns), rows_(static_cast<std::size_t>(rows)) {}

const SectorGridModel::Row* SectorGridModel::RowAt(int row, int column) const {
  if (column >= kSectorColumns || row >= CountOf(rows_)) return nullptr;
  return &rows_[static_cast<std::size_t>(row)];
}

void SectorGridModel::Show(const std::vector<SectorRow>& rows, const SectorHeaders& headers,
                           const QString& headerToolTip, bool liveNames) {
  ChangeCells([&] {
    if (rows_.empty()) return;
    rows_.front().texts = headers;
    rows_.front().toolTips.fill(headerToolTip);
    const int last = std::min(CountOf(rows), CountOf(rows_) - 1);
    for (int i = 0; i < last; ++i) {
      Row& shown = rows_[static_cast<std::size_t>(i + 1)];
      shown.falls = 0;
      for (int column = 0; column < kSectorColumns; ++column) {
        const auto at = static_cast<std::size_t>(column);
        const PageCell& cell = rows[static_cast<std::size_t>(i)][at];
        const zembrin::Text text = zembrin::CellText(cell);
        shown.texts[at] = GbkToQString(text);
        const bool figure = column >= kFirstSignedColumn && !text.empty();
        shown.numbers[at] = figure ? std::optional<double>(cell.Value()) : std::nullopt;
        shown.toolTips[at] = GbkToQString(column == 0 && liveNames ? text : AmountToolTip(&cell));
        if (column >= kFirstSignedColumn && CellFalls(cell)) {
          shown.falls |= static_cast<std::uint16_t>(1u << column);
        }
      }
    }
    laidOut_ = true;
  });
}

QString SectorGridModel::DisplayOf(int row, int column) const {
  const Row* at = RowAt(row, column);
  return at ? at->texts[static_cast<std::size_t>(column)] : QString();
}

std::optional<QColor> SectorGridModel::ForegroundOf(int row, int column) const {
  if (!laidOut_ || column >= kSectorColumns) return std::nullopt;
  if (row == 0) return ColourToQColor(kHeadingColour);
  if (column == 0) return ColourToQColor(kNameColour);
  if (column == 1) return ColourToQColor(kCountColour);
  const Row* at = RowAt(row, column);
  const bool falls = at != nullptr && ((at->falls >> column) & 1u);
  return ColourToQColor(falls ? kFallingColour : kRisingColour);
}

Qt::Alignment SectorGridModel::AlignmentOf(int row, int column) const {
  if (!laidOut_ || column >= kSectorColumns) return Qt::AlignLeft | Qt::AlignVCenter;
  return row == 0 ? Qt::AlignCenter : (Qt::AlignRight | Qt::AlignVCenter);
}

QString SectorGridModel::ToolTipOf(int row, int column) const {
  const Row* at = RowAt(row, column);
  return at ? at->toolTips[static_cast<std::size_t>(column)] : QString();
}

std::optional<double> SectorGridModel::NumberOf(int row, int column) const {
  const Row* at = RowAt(row, column);
  return at ? at->numbers[static_cast<std::size_t>(column)] : std::nullopt;
}

void SectorGridModel::Reshaping(int rows, int) {
  rows_.resize(static_cast<std::size_t>(rows));
}

}  // namespace zembrin
