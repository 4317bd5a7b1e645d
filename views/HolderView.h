// SPDX-License-Identifier: GPL-3.0-or-later
// Tab page 3: how the holdings of the stock split over six holder classes, as bars with their
// captions, the change labels under them and the report's date.
#pragma once

#include <array>

#include "components/MainForm.h"
#include "pages/HolderPage.h"
#include "views/Messages.h"

namespace zembrin {

class HolderView {
 public:
  explicit HolderView(MainForm& form);

  // The chart, its captions and changes; without figures the no-data path the table asks for.
  void Show(const HolderBarsTable& table);

 private:
  void ShowNoFigures(const HolderBarsTable& table);

  Messages messages_;
  BarChartControl& chart_;
  std::array<LabelControl*, kHolderBars> changes_;
  LabelControl& date_;
  LabelControl& classNames_;
  LabelControl& detail_;
};

}  // namespace zembrin
