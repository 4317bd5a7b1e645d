// SPDX-License-Identifier: GPL-3.0-or-later
// A designed grid's typed model, made the first time a view asks for it and kept by the grid:
// views come and go with the queries that use them, what a grid shows stays with the grid.
#pragma once

#include "components/Controls.h"
#include "components/GridModel.h"

namespace zembrin {

template <typename Model>
Model& TypedModel(GridControl& grid) {
  GridModel* current = grid.Model();
  if (auto* model = dynamic_cast<Model*>(current)) return *model;
  if (current == nullptr) {
    static Model spare({}, 0, 0);  // a control without its grid: writes go nowhere
    return spare;
  }
  // Starts as the grid is now: its size, empty, in its text colour.
  auto* model = new Model(current->TextColour(), current->rowCount(), current->columnCount());
  grid.SetModel(model);
  return *model;
}

}  // namespace zembrin
