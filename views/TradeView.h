// SPDX-License-Identifier: GPL-3.0-or-later
// The trade grid of the simulated account: the titles down column 0 and up to five trades of the
// account post, one a column.
#pragma once

#include <QString>
#include <vector>

#include "components/GridModel.h"
#include "components/MainForm.h"
#include "text/Text.h"

namespace zembrin {

class TradeGridModel : public GridModel {
 public:
  TradeGridModel(QColor textColour, int rows, int columns);

  // The titles down column 0 and the whole grid centred, as far as the grid reaches now.
  void LayOut();
  // Trade k (from 0) into column k + 1, a field a row; the columns after the last keep theirs.
  void ShowTrades(const std::vector<TextArray>& trades);

 protected:
  QString DisplayOf(int row, int column) const override;
  Qt::Alignment AlignmentOf(int row, int column) const override;
  void Reshaping(int rows, int columns) override;

 private:
  QString& At(int row, int column);
  std::vector<QString> texts_;  // row after row, made once per post
  int centredRows_ = 0;
  int centredColumns_ = 0;
};

// Titles, width and alignment of the trade grid; runs with the flow grid's layout.
void LayOutTradeGrid(GridControl& grid);

class TradeView {
 public:
  explicit TradeView(MainForm& form);

  // The trades of an open account's post, oldest first as the post lists them; at most five.
  void Show(const std::vector<TextArray>& trades);

 private:
  GridControl& grid_;
};

}  // namespace zembrin
