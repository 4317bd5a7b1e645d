// SPDX-License-Identifier: GPL-3.0-or-later
// Tab page 5: the net flow of the rows the flow grid shows, as a curve over the trend grid with
// its highest, lowest and zero labels, the update time, the caption and the clinic's two cost
// lines.
#pragma once

#include <array>

#include "components/MainForm.h"
#include "pages/FlowTable.h"
#include "views/FlowView.h"

namespace zembrin {

class NetFlowChartView {
 public:
  explicit NetFlowChartView(MainForm& form);

  // Charts the first `points` rows from the last one upward over the trend grid's `layout`.
  void Show(const FlowResult& flow, const TrendLayout& layout, int points, bool history,
            const std::array<Text, 2>& costs);

 private:
  LabelControl& highest_;
  LabelControl& lowest_;
  LabelControl& middle_;
  std::array<LabelControl*, 2> costs_;
  LabelControl& updated_;
  LabelControl& caption_;
  GridControl& trendGrid_;  // only redrawn: the curve paints over it
};

}  // namespace zembrin
