// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/PageCell.h"

#include <cmath>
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
// What a 59-pixel grid column shows of a figure beside its unit.
constexpr std::size_t kMostFigureChars = 6;

Text Printed(int places, double number) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", places, number);
  return Text(text);
}

// Rounded to `places` in the text and back: the figure as it will be shown.
double Shown(double number, int places) {
  return std::strtod(Printed(places, number).c_str(), nullptr);
}

Text AmountText(double wan) {
  if (std::fabs(wan) > kMostWan) return {};
  const bool yi = std::fabs(Shown(wan, 2)) >= kWanPerYi;
  const double figure = yi ? wan / kWanPerYi : wan;
  Text digits = Printed(2, figure);
  for (int places = 1; places >= 0 && digits.size() > kMostFigureChars; --places) {
    digits = Printed(places, figure);
  }
  if (TextToNumber(digits) == 0) digits = Printed(2, 0.0);
  return JoinTexts(digits, yi ? Gbk(u8"亿") : Gbk(u8"万"));
}

}  // namespace

Text FigureText(double number, PageCell::Form form) {
  if (!std::isfinite(number)) return {};
  if (std::fabs(number) < 0.005) number = 0.0;
  if (form == PageCell::Form::kWan) return AmountText(number);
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

Text ShortAmountText(double wan) {
  if (!std::isfinite(wan) || std::fabs(wan) > kMostWan) return {};
  if (std::fabs(Shown(wan, 0)) < kWanPerYi) {
    const double whole = Shown(wan, 0) + 0.0;  // no "-0万"
    return JoinTexts(Printed(0, whole), Gbk(u8"万"));
  }
  return JoinTexts(Printed(1, wan / kWanPerYi), Gbk(u8"亿"));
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
