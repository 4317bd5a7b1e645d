// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/PageCell.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "text/Gbk.h"

namespace zembrin {
namespace {

constexpr double kWanPerYi = 10000.0;
// No amount of the market comes near this (a hundred thousand trillion yuan); past it a figure
// is a broken reply, and its text would not fit any buffer or cell.
constexpr double kMostWan = 1e14;

// How an amount in 万元 is said where it is shown: places below and from 1亿, and how many
// characters its digits may take before it gives up places.
struct AmountStyle {
  int wanPlaces;
  int yiPlaces;
  std::size_t mostChars;
};
// What a 59-pixel grid column shows of a figure beside its unit.
constexpr AmountStyle kCellAmount{2, 2, 6};
constexpr AmountStyle kLabelAmount{0, 1, SIZE_MAX};

Text Printed(int places, double number) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", places, number);
  return Text(text);
}

// Rounded to `places` in the text and back: the figure as it will be shown.
double Shown(double number, int places) {
  return std::strtod(Printed(places, number).c_str(), nullptr);
}

ShownFigure AmountShown(double wan, const AmountStyle& style) {
  if (std::fabs(wan) > kMostWan) return {};
  const bool yi = std::fabs(Shown(wan, style.wanPlaces)) >= kWanPerYi;
  const double figure = yi ? wan / kWanPerYi : wan;
  int places = yi ? style.yiPlaces : style.wanPlaces;
  Text digits = Printed(places, figure);
  while (places > 0 && digits.size() > style.mostChars) digits = Printed(--places, figure);
  const double shown = Shown(figure, places);
  if (shown == 0) digits = Printed(places, 0.0);  // no "-0.00万"
  return {JoinTexts(digits, yi ? Gbk(u8"亿") : Gbk(u8"万")), shown < 0};
}

}  // namespace

ShownFigure ShowFigure(double number, PageCell::Form form, FigureWidth width) {
  if (!std::isfinite(number)) return {};
  if (std::fabs(number) < 0.005) number = 0.0;
  if (form == PageCell::Form::kWan) {
    return AmountShown(number, width == FigureWidth::kLabel ? kLabelAmount : kCellAmount);
  }
  char text[64];
  std::snprintf(text, sizeof text, form == PageCell::Form::kPercent ? "%.2f%%" : "%.2f", number);
  return {Text(text), number < 0};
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

bool CellFalls(const PageCell& cell) {
  switch (cell.kind) {
    case PageCell::Kind::kRun:
      return !cell.text.empty() && cell.text.front() == '-';
    case PageCell::Kind::kSum:
      return cell.number < 0;
    case PageCell::Kind::kFigure:
      return ShowFigure(cell.number, cell.form).falls;
    case PageCell::Kind::kEmpty:
      break;
  }
  return false;
}

Text YuanText(double wan) {
  if (!std::isfinite(wan) || std::fabs(wan) > kMostWan) return {};
  const long long yuan = std::llround(wan * 10000.0);
  std::string digits = std::to_string(yuan < 0 ? -yuan : yuan);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), 1, ',');
  }
  return JoinTexts(yuan < 0 ? "-" : "", digits, Gbk(u8" 元"));
}

}  // namespace zembrin
