// SPDX-License-Identifier: GPL-3.0-or-later
// The holder statistics page of data site C: the two newest reporting days of the five holder
// classes, and the bars and change texts derived from them.
#pragma once

#include <array>
#include <string_view>

#include "text/Text.h"

namespace zembrin {

inline constexpr int kHolderBars = 6;
inline constexpr int kHolderClasses = 5;  // the classes the page gives; bar 0 is derived

struct HolderFigures {
  Text date;           // the newest reporting day; empty when the newest line has no item
  TextArray current;   // the newest line's values after the date, as page text
  TextArray previous;  // the day before, paired with `current` by item position
  // Both lines are there, line 2 reaches every position line 1 uses, and the newest line has a
  // value for every class: only then may the chart be filled.
  bool complete = false;
};

// The page text (GBK) as fetched; any page gives figures, a broken one incomplete figures.
HolderFigures ParseHolderPage(std::string_view pageText);

struct HolderBar {
  double value = 0;
  Text caption;
};

// Bar 0 is the ordinary holders (100 minus the main force), bars 1 to 5 the page's classes.
// Meant for complete figures; a value the figures lack reads as 0.
std::array<HolderBar, kHolderBars> HolderBarsOf(const HolderFigures& figures);

// Each class's change against the day before, rounded to 2 places, with "%"; left to right.
// Meant for complete figures; a value the figures lack reads as 0.
std::array<Text, kHolderBars> HolderChangeTexts(const HolderFigures& figures);

// The holder page's value as either source gives it: six bars left to right, each with its
// value, its caption and its change.
struct HolderBarsTable {
  struct Bar {
    double value = 0;
    Text caption;
    Text change;
  };
  Text dateCaption;       // "更新日期：2026-09-30" or "报告日期：2026-09-30"
  Text dateNote;          // the date's tooltip: a newer report still being filled in; or empty
  bool complete = false;  // every class known: only then is the chart filled
  std::array<Bar, kHolderBars> bars;
  // Without figures: the classic site has no data for Shenzhen's main board, a fact to tell;
  // the live page takes the bars' captions and changes down with their values.
  bool siteLacksCode = false;
  bool dropCaptionsWithoutFigures = false;
};

// The classic page's figures for `code`.
HolderBarsTable HolderBarsTableOf(const HolderFigures& figures, std::string_view code);

}  // namespace zembrin
