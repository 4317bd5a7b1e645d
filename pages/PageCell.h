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
  enum class Form { kTwoPlaces, kPercent };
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

// Two places ("-5823.44"), or two places and "%" ("-9.72%"); a figure that rounds to nothing
// shows no minus sign, so that it is not coloured as an outflow; empty when not finite.
Text FigureText(double number, PageCell::Form form);
// What a view shows of a cell: a run as sent, a sum in its shortest form, a figure in its form.
Text CellText(const PageCell& cell);

inline PageCell RunCell(Text text) {
  if (text.empty()) return {};
  return PageCell{PageCell::Kind::kRun, std::move(text), 0, PageCell::Form::kTwoPlaces};
}

inline PageCell FigureCell(double number, PageCell::Form form = PageCell::Form::kTwoPlaces) {
  return PageCell{PageCell::Kind::kFigure, {}, number, form};
}

}  // namespace zembrin
