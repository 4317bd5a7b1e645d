// SPDX-License-Identifier: GPL-3.0-or-later
// Tab page 4: the trend of the stock's retail holders, as the account grid's axis and change
// rows, five scale labels, a caption and a curve drawn over the grid.
#pragma once

#include <array>

#include "components/MainForm.h"
#include "pages/RetailTrendPage.h"
#include "views/Messages.h"

namespace zembrin {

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
  std::array<LabelControl*, 5> scale_;  // bottom to top
  LabelControl& caption_;
  LabelControl& changeTitle_;
};

}  // namespace zembrin
