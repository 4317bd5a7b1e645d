// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/HolderPage.h"

#include <cstddef>

#include "text/Gbk.h"
#include "text/Text.h"

namespace zembrin {
namespace {

// The holder table's text from just after its heading to the end of its cell: reporting days as
// lines split by "<br/>", each line a date followed by the class values, items split by spaces.
Text HolderBlock(std::string_view pageText) {
  Text block = TextBetween(pageText, Gbk(u8"散户(%)</b><br/>"), "</td>");
  block = ReplaceAll(block, "&nbsp;", " ");
  // One pass only: a run of three or four spaces stays two, leaving an empty item.
  return ReplaceAll(block, "  ", " ");
}

// classIndex counts from 1. The date has already been taken out of `current`, so class 1 sits at
// position 0.
double Current(const HolderFigures& figures, int classIndex) {
  return TextToNumber(PieceAt(figures.current, classIndex - 1));
}

double Previous(const HolderFigures& figures, int classIndex) {
  return TextToNumber(PieceAt(figures.previous, classIndex - 1));
}

Text PercentText(double value) {
  return JoinTexts(NumberToText(value), "%");
}

}  // namespace

HolderFigures ParseHolderPage(std::string_view pageText) {
  HolderFigures figures;
  const TextArray lines = SplitText(HolderBlock(pageText), "<br/>");
  if (CountOf(lines) < 1) {
    return figures;
  }
  const TextArray newest = SplitText(PieceAt(lines, 0), " ");
  const TextArray before = CountOf(lines) >= 2 ? SplitText(PieceAt(lines, 1), " ") : TextArray{};
  // Pairing needs a second line. It is switched off below if that line runs out before the newest
  // line's last kept item.
  bool paired = CountOf(lines) >= 2;
  TextArray current;
  for (int k = 0; k < CountOf(newest); ++k) {
    if (PieceAt(newest, k).empty()) {
      continue;
    }
    current.push_back(PieceAt(newest, k));
    // The older item is taken at the raw position k. An empty item left by the space collapse
    // therefore skips the same position in both lines.
    if (k < CountOf(before)) {
      figures.previous.push_back(PieceAt(before, k));
    } else {
      paired = false;
    }
  }
  if (current.empty()) {
    return figures;
  }
  figures.date = current.front();
  figures.current.assign(current.begin() + 1, current.end());
  if (paired) {
    // The first older item was paired with the date. Dropping it leaves previous[i] beside
    // current[i].
    figures.previous.erase(figures.previous.begin());
  } else {
    figures.previous.clear();
  }
  // A short newest line, such as a date and only four values, still parses but stays incomplete.
  figures.complete = paired && CountOf(figures.current) >= kHolderClasses;
  return figures;
}

std::array<HolderBar, kHolderBars> HolderBarsOf(const HolderFigures& figures) {
  std::array<HolderBar, kHolderBars> bars;
  for (int b = 1; b < kHolderBars; ++b) {
    bars[static_cast<std::size_t>(b)] = {Current(figures, b),
                                         JoinTexts(PieceAt(figures.current, b - 1), "%")};
  }
  // Bar 0 is derived, so class 1 at 38.5 gives 61.5. Bars 1 to 5 keep the page's own digits in
  // their captions.
  const double ordinary = 100 - Current(figures, 1);
  bars[0] = {ordinary, PercentText(ordinary)};
  return bars;
}

std::array<Text, kHolderBars> HolderChangeTexts(const HolderFigures& figures) {
  std::array<Text, kHolderBars> changes;
  // The ordinary holders' change is the negative of class 1's. Class 1 at 38.5 now against 40
  // before gives 61.5 - 60 = 1.5.
  const double ordinary = (100 - Current(figures, 1)) - (100 - Previous(figures, 1));
  changes[0] = PercentText(RoundTo(ordinary, 2));
  for (int b = 1; b < kHolderBars; ++b) {
    changes[static_cast<std::size_t>(b)] =
        PercentText(RoundTo(Current(figures, b) - Previous(figures, b), 2));
  }
  return changes;
}

HolderBarsTable HolderBarsTableOf(const HolderFigures& figures, std::string_view code) {
  HolderBarsTable table;
  table.dateCaption = JoinTexts(Gbk(u8"更新日期："), figures.date);
  table.complete = figures.complete;
  // The holder site has no data for Shenzhen's main-board codes ("0…").
  table.siteLacksCode = code.starts_with('0');
  // With incomplete figures every bar stays at zero with an empty caption and change. The date
  // caption and both flags are still set.
  if (!figures.complete) return table;
  const std::array<HolderBar, kHolderBars> bars = HolderBarsOf(figures);
  const std::array<Text, kHolderBars> changes = HolderChangeTexts(figures);
  for (std::size_t b = 0; b < bars.size(); ++b) {
    table.bars[b] = {bars[b].value, bars[b].caption, changes[b]};
  }
  return table;
}

}  // namespace zembrin
