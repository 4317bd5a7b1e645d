// SPDX-License-Identifier: GPL-3.0-or-later
// What a set of controls shows, as one comparable map: captions, colours, tags, every cell of a
// grid, the bars of the chart and the shared trend curve. A fault case compares the controls a
// query must leave alone before and after it, or what it shows against a run without the fault.
#pragma once

#include <map>
#include <string>

#include "components/MainForm.h"
#include "drawing/CurvePainter.h"
#include "text/Text.h"

namespace zembrin::testing {

using FormState = std::map<std::string, Text>;

inline void AddLabel(FormState& state, const std::string& name, const LabelControl& label) {
  state[name] = label.Caption();
  state[name + ".colour"] = NumberToText(static_cast<double>(label.TextColour()));
}

inline void AddTag(FormState& state, const std::string& name, const Control& control) {
  state[name + ".tag"] = control.Tag();
}

inline void AddGrid(FormState& state, const std::string& name, const GridControl& grid) {
  AddTag(state, name, grid);
  state[name + ".rows"] = NumberToText(grid.RowCount());
  state[name + ".columns"] = NumberToText(grid.ColumnCount());
  for (int row = 0; row < grid.RowCount(); ++row) {
    for (int column = 0; column < grid.ColumnCount(); ++column) {
      const std::string cell = name + "[" + std::to_string(row) + "," + std::to_string(column);
      state[cell + "]"] = grid.CellText(row, column);
      state[cell + "].colour"] =
          NumberToText(static_cast<double>(grid.CellTextColour(row, column)));
    }
  }
}

// Reading a bar means making it the current one; the current bar is put back afterwards.
inline void AddBars(FormState& state, BarChartControl& chart, bool withValues) {
  const int current = chart.CurrentBar();
  for (int bar = 0; bar < 6; ++bar) {
    chart.SetCurrentBar(bar);
    state["bar" + std::to_string(bar)] = chart.BarCaption();
    if (withValues) state["bar" + std::to_string(bar) + ".value"] = NumberToText(chart.BarValue());
  }
  chart.SetCurrentBar(current);
}

inline void AddCurve(FormState& state) {
  const TrendCurve& curve = CurrentTrendCurve();
  state["curve.colour"] = NumberToText(static_cast<double>(curve.colour));
  state["curve.points"] = NumberToText(static_cast<int>(curve.points.size()));
  for (std::size_t i = 0; i < curve.points.size(); ++i) {
    state["curve" + std::to_string(i)] =
        NumberToText(curve.points[i].x) + "," + NumberToText(curve.points[i].y);
  }
}

}  // namespace zembrin::testing
