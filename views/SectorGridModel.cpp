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
    : GridModel(nullptr, textColour, rows, columns), rows_(rows) {}

void SectorGridModel::Show(const std::vector<SectorRow>& rows, const SectorHeaders& headers,
                           const QString& headerToolTip, bool liveNames) {
  ChangeCells([&] {
    // A grid with no rows has no header row to fill, so nothing is written and laidOut_ stays
    // false.
    if (rows_.Empty()) return;
    rows_.Front().texts = headers;
    rows_.Front().toolTips.fill(headerToolTip);
    // Only as many boards as the grid has rows below the header are shown. For example, 50 boards
    // in a 31-row grid fill rows 1 to 30 and the last 20 are dropped; grid rows past the ranking
    // are not touched and keep what they held.
    const int last = std::min(CountOf(rows), rows_.Count() - 1);
    for (int i = 0; i < last; ++i) {
      auto& shown = rows_[i + 1];
      // Clears the row's falling marks first, so that only cells falling in this ranking are
      // marked by MarkFalling below.
      shown.falls = 0;
      for (int column = 0; column < kSectorColumns; ++column) {
        const auto at = static_cast<std::size_t>(column);
        const PageCell& cell = rows[static_cast<std::size_t>(i)][at];
        const zembrin::Text text = zembrin::CellText(cell);
        shown.texts[at] = GbkToQString(text);
        // The name column, the count column and empty cells get no number, so NumberOf gives
        // nullopt for them.
        const bool figure = column >= kFirstSignedColumn && !text.empty();
        shown.numbers[at] = figure ? std::optional<double>(cell.Value()) : std::nullopt;
        // With liveNames a name cell's tooltip is the name itself; every other cell takes its
        // amount tooltip.
        shown.toolTips[at] = GbkToQString(column == 0 && liveNames ? text : AmountToolTip(&cell));
        if (column >= kFirstSignedColumn && CellFalls(cell)) shown.MarkFalling(column);
      }
    }
    // Set only after a Show reaches a grid with at least a header row; until then ForegroundOf and
    // AlignmentOf give the plain defaults.
    laidOut_ = true;
  });
}

QString SectorGridModel::DisplayOf(int row, int column) const {
  return rows_.Text(row, column);
}

std::optional<QColor> SectorGridModel::ForegroundOf(int row, int column) const {
  if (!laidOut_ || column >= kSectorColumns) return std::nullopt;
  if (row == 0) return ColourToQColor(kHeadingColour);
  if (column == 0) return ColourToQColor(kNameColour);
  if (column == 1) return ColourToQColor(kCountColour);
  // From column 2 on, the colour follows the falling mark that Show set for this cell.
  return ColourToQColor(rows_.Falls(row, column) ? kFallingColour : kRisingColour);
}

Qt::Alignment SectorGridModel::AlignmentOf(int row, int column) const {
  if (!laidOut_ || column >= kSectorColumns) return Qt::AlignLeft | Qt::AlignVCenter;
  return row == 0 ? Qt::AlignCenter : (Qt::AlignRight | Qt::AlignVCenter);
}

QString SectorGridModel::ToolTipOf(int row, int column) const {
  return rows_.ToolTip(row, column);
}

std::optional<double> SectorGridModel::NumberOf(int row, int column) const {
  return rows_.Number(row, column);
}

// Keeps rows_ at the grid's row count, so the row lookups in DisplayOf, ToolTipOf and NumberOf
// follow the grid as it grows or shrinks.
void SectorGridModel::Reshaping(int rows, int) {
  rows_.Resize(rows);
}

}  // namespace zembrin
