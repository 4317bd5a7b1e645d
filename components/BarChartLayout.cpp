// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/BarChartLayout.h"

#include <algorithm>
#include <cmath>

namespace zembrin {
namespace {

// The slots line up with the change labels that the page places under the six bars.
constexpr int kLeftMargin = 27;
constexpr int kRightMargin = 5;
constexpr int kTitleHeight = 20;
constexpr int kTextHeight = 16;
constexpr int kCaptionFromBottom = 32;

int SlotWidth(int width, int count) {
  return count > 0 ? std::max(width - kLeftMargin - kRightMargin, 0) / count : 0;
}

int FirstSlotLeft(int width, int count) {
  return width - kRightMargin - SlotWidth(width, count) * count;
}

}  // namespace

BarChartLayout LayOutBarChart(int width, int height, std::span<const double> values) {
  BarChartLayout layout;
  layout.title = {width / 2, 2, width / 2 - kRightMargin, kTitleHeight - 4};
  const int count = static_cast<int>(values.size());
  const int slot = SlotWidth(width, count);
  const int firstLeft = FirstSlotLeft(width, count);
  const int captionTop = height - kCaptionFromBottom;
  const int base = captionTop - 2;
  const int plotTop = kTitleHeight + kTextHeight;
  const int plotHeight = std::max(base - plotTop, 0);
  // Only a finite value is a height; a page that brings something else draws no bar for it.
  const auto drawn = [](double value) { return std::isfinite(value) && value > 0 ? value : 0.0; };
  double largest = 0;
  for (double value : values) largest = std::max(largest, drawn(value));

  for (int i = 0; i < count; ++i) {
    const int slotLeft = firstLeft + i * slot;
    const int barWidth = slot / 2;
    const int barLeft = slotLeft + (slot - barWidth) / 2;
    const double share = largest > 0 ? drawn(values[i]) / largest : 0.0;
    const int barHeight = static_cast<int>(std::lround(share * plotHeight));
    layout.bars.push_back({barLeft, base - barHeight, barWidth, barHeight});
    layout.values.push_back({slotLeft, base - barHeight - kTextHeight, slot, kTextHeight});
    layout.captions.push_back({slotLeft, captionTop, slot, kTextHeight});
  }
  return layout;
}

Text FormatBarValue(std::string_view format, double value) {
  return ReplaceAll(format, "${v}", NumberToText(value));
}

}  // namespace zembrin
