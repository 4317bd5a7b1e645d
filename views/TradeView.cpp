// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/TradeView.h"

#include <algorithm>
#include <array>

#include "components/QtBridge.h"
#include "views/TypedGrid.h"

namespace zembrin {
namespace {

constexpr int kTitleColumnWidth = 68;
constexpr int kCentredCells = 11;  // rows and columns the design centres, more than the grid has

const std::array<const char8_t*, 9> kTitles = {u8"股票名称", u8"股票代码", u8"持 仓(股)",
                                               u8"交易行为", u8"交易时间", u8"交易价格",
                                               u8"昨日收盘", u8"止损设置", u8"止盈设置"};

}  // namespace

// texts_ holds rows × columns strings, row after row, all empty at first.
TradeGridModel::TradeGridModel(QColor textColour, int rows, int columns)
    : GridModel(nullptr, textColour, rows, columns),
      texts_(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns)) {}

// Row-major index with the grid's current column count: with 6 columns, cell (2, 3) is entry 15.
// Row and column must be in range, because nothing here checks them.
QString& TradeGridModel::At(int row, int column) {
  return texts_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columnCount()) +
                static_cast<std::size_t>(column)];
}

void TradeGridModel::LayOut() {
  ChangeCells([&] {
    // Only as many titles as there are rows, and none at all in a grid without columns.
    for (int row = 0; row < std::min(rowCount(), CountOf(kTitles)); ++row) {
      if (columnCount() > 0) At(row, 0) = Utf8ToQString(kTitles[static_cast<std::size_t>(row)]);
    }
    // Centring covers only the grid as it is now; Reshaping can shrink these counts but never
    // grows them, so cells added later stay left-aligned until LayOut runs again.
    centredRows_ = std::min(rowCount(), kCentredCells);
    centredColumns_ = std::min(columnCount(), kCentredCells);
  });
}

void TradeGridModel::ShowTrades(const std::vector<TextArray>& trades) {
  ChangeCells([&] {
    // Trades fill columns 1 onward while columns remain: with 6 columns at most 5 trades appear
    // and any further ones are dropped.
    for (int k = 0; k < CountOf(trades) && k + 1 < columnCount(); ++k) {
      const TextArray& fields = trades[static_cast<std::size_t>(k)];
      for (int row = 0; row < std::min(rowCount(), CountOf(kTitles)); ++row) {
        At(row, k + 1) = GbkToQString(PieceAt(fields, row));  // a field a title
      }
    }
  });
}

QString TradeGridModel::DisplayOf(int row, int column) const {
  return texts_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columnCount()) +
                static_cast<std::size_t>(column)];
}

Qt::Alignment TradeGridModel::AlignmentOf(int row, int column) const {
  return row < centredRows_ && column < centredColumns_ ? Qt::AlignCenter
                                                        : (Qt::AlignLeft | Qt::AlignVCenter);
}

void TradeGridModel::Reshaping(int rows, int columns) {
  // Builds a buffer at the new width and moves the overlapping cells across; cells outside it are
  // dropped and new ones start empty. At still indexes with columnCount(), so this relies on the
  // grid reporting its old size while Reshaping runs.
  std::vector<QString> kept(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
  for (int row = 0; row < std::min(rows, rowCount()); ++row) {
    for (int column = 0; column < std::min(columns, columnCount()); ++column) {
      kept[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
           static_cast<std::size_t>(column)] = std::move(At(row, column));
    }
  }
  texts_ = std::move(kept);
  // Centring is cut back to the new size, so AlignmentOf never centres a cell beyond it.
  centredRows_ = std::min(centredRows_, rows);
  centredColumns_ = std::min(centredColumns_, columns);
}

void LayOutTradeGrid(GridControl& grid) {
  grid.SetColumnWidth(0, kTitleColumnWidth);
  // The first call installs a TradeGridModel of the grid's current size, and the titles then land
  // in it.
  TypedModel<TradeGridModel>(grid).LayOut();
}

TradeView::TradeView(MainForm& form) : grid_(form.高级表格_交易) {}

void TradeView::Show(const std::vector<TextArray>& trades) {
  TypedModel<TradeGridModel>(grid_).ShowTrades(trades);
}

}  // namespace zembrin
