// SPDX-License-Identifier: GPL-3.0-or-later
// Tab page 4: the trend of the stock's retail holders, as the account grid's axis and change
// rows, five scale labels, a caption and a curve drawn over the grid.
#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "components/GridModel.h"

#include "components/MainForm.h"
#include "pages/RetailTrendPage.h"
#include "views/Messages.h"

namespace zembrin {

inline constexpr int kAxisRow = 0;
inline constexpr int kChangeRow = 7;

// The holders' trend: the axis in row 0 and each period's change in row 7, coloured by its sign.
// A change the last trend lacked keeps what the grid showed.
class RetailGridModel : public GridModel {
 public:
  RetailGridModel(QColor textColour, int rows, int columns);

  void Show(const RetailTrendTable& trend);

 protected:
  QString DisplayOf(int row, int column) const override;
  std::optional<QColor> ForegroundOf(int row, int column) const override;
  void Reshaping(int rows, int columns) override;

 private:
  struct Change {
    QString text;
    std::optional<bool> falls;  // none: never shown, in the grid's text colour
  };
  std::vector<QString> axis_;
  std::vector<Change> changes_;
};

class RetailTrendView {
 public:
  explicit RetailTrendView(MainForm& form);

  // The grid redrawn and its edge rows sized, as the query starts.
  void Prepare();
  // The rows, labels and curve; without a trend the no-data path and nothing else.
  void Show(const RetailTrendTable& trend);

 private:
  Messages messages_;
  GridControl& grid_;
  RetailGridModel& Model();             // made when first written: a view may come and go unused
  std::array<LabelControl*, 5> scale_;  // bottom to top
  LabelControl& caption_;
  LabelControl& changeTitle_;
};

}  // namespace zembrin
