// SPDX-License-Identifier: GPL-3.0-or-later
// One figure of a page as a source gives it. The classic sites send text, which their screens
// show exactly as sent; the live services send numbers, which a view formats. Either way the
// cell knows the number it counts for, so that totals and charts never read text back.
#pragma once

#include "text/Text.h"

namespace zembrin {

struct PageCell {
  enum class Kind {
    kEmpty,   // the page has no figure here
    kRun,     // a run of the page's text, shown as sent
    kSum,     // a number the page adds up from two runs, shown in its shortest form
    kFigure,  // a number a service sent, shown in `form`
  };
  // kWan: an amount in 万元, whose unit changes with its size (万, then 亿).
  enum class Form { kTwoPlaces, kPercent, kWan };
  Kind kind = Kind::kEmpty;
  Text text;
  double number = 0;
  Form form = Form::kTwoPlaces;

  // What the cell counts for in a total: a run's text read as a number, 0 when empty.
  double Value() const {
    switch (kind) {
      case Kind::kRun:
        return TextToNumber(text);
      case Kind::kSum:
      case Kind::kFigure:
        return number;
      case Kind::kEmpty:
        break;
    }
    return 0;
  }
  bool Empty() const { return kind == Kind::kEmpty; }
};

// Where a figure is shown: a grid cell, or a narrow label beside the grids.
enum class FigureWidth { kCell, kLabel };

// The one way a view says a figure, and whether what it says is below zero (the figure falls).
// In a cell: two places ("-5823.44"), or two places and "%" ("-9.72%"); a figure that rounds to
// nothing shows no minus sign, so that it is not coloured as an outflow; empty when not finite.
// An amount in 万元 takes its unit: "2.66亿" from 1亿, "471.48万" below; a figure whose digits
// would not fit a grid column (more than six characters) gives up places ("9934.2万",
// "-5823万"); its whole figure is for a tooltip (YuanText). In a label an amount is said
// shorter: whole 万 below 1亿 ("-9934万"), one place of 亿 from it ("12.3亿"); the other forms
// read as in a cell.
struct ShownFigure {
  Text text;
  bool falls = false;
};
ShownFigure ShowFigure(double number, PageCell::Form form, FigureWidth width = FigureWidth::kCell);
inline Text FigureText(double number, PageCell::Form form, FigureWidth width = FigureWidth::kCell) {
  return ShowFigure(number, form, width).text;
}
// An amount in 万元 as the whole yuan it stands for, grouped by thousands: "-140,123,456 元";
// empty when not finite.
Text YuanText(double wan);
// A figure that is an amount in 万元 (a live service's).
inline bool IsAmount(const PageCell& cell) {
  return cell.kind == PageCell::Kind::kFigure && cell.form == PageCell::Form::kWan;
}
// What a view shows of a cell: a run as sent, a sum in its shortest form, a figure in its form.
Text CellText(const PageCell& cell);
// Whether the cell shows a falling figure: a run by the sign the page wrote before it (a run
// "-" has no number and still reads as falling), a sum or a figure by its shown number.
bool CellFalls(const PageCell& cell);

inline PageCell RunCell(Text text) {
  if (text.empty()) return {};
  return PageCell{PageCell::Kind::kRun, std::move(text), 0, PageCell::Form::kTwoPlaces};
}

inline PageCell FigureCell(double number, PageCell::Form form = PageCell::Form::kTwoPlaces) {
  return PageCell{PageCell::Kind::kFigure, {}, number, form};
}

}  // namespace zembrin
