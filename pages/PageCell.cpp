// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/PageCell.h"

#include <cmath>
#include <cstdio>

namespace zembrin {

Text FigureText(double number, PageCell::Form form) {
  if (!std::isfinite(number)) return {};
  if (std::fabs(number) < 0.005) number = 0.0;
  char text[64];
  std::snprintf(text, sizeof text, form == PageCell::Form::kPercent ? "%.2f%%" : "%.2f", number);
  return Text(text);
}

Text CellText(const PageCell& cell) {
  switch (cell.kind) {
    case PageCell::Kind::kRun:
      return cell.text;
    case PageCell::Kind::kSum:
      return NumberToText(cell.number);
    case PageCell::Kind::kFigure:
      return FigureText(cell.number, cell.form);
    case PageCell::Kind::kEmpty:
      break;
  }
  return {};
}

}  // namespace zembrin
