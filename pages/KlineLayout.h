// SPDX-License-Identifier: GPL-3.0-or-later
// Where the days of the price-and-flow chart lie in pixels (y grows downward): candles and the
// moving averages in the price band, the main net inflow as bars on its own scale about a zero
// line in the flow band, the volume as bars from the bottom of the volume band. Each day owns an
// equal slot of the bands' width; the bands share their left edge and width.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "pages/ChartSeries.h"
#include "pages/CurvePoint.h"

namespace zembrin {

struct PixelRect {
  double left = 0, top = 0, width = 0, height = 0;
  double Bottom() const { return top + height; }
  bool operator==(const PixelRect&) const = default;
};

struct KlineBands {
  PixelRect price, flow, volume;
};

// The part of a slot a candle or bar takes on each side of the slot's centre.
inline constexpr double kBodyShare = 0.35;
inline constexpr double kLeastHalfWidth = 0.5;

struct CandleShape {
  double x = 0, halfWidth = 0;
  double openY = 0, closeY = 0, highY = 0, lowY = 0;
  bool rising = false;  // close at or above open: drawn red; else cyan
  bool operator==(const CandleShape&) const = default;
};

struct BarShape {
  double x = 0, halfWidth = 0;
  double top = 0, bottom = 0;  // top <= bottom
  bool positive = false;       // an inflow (red) or a volume; else an outflow (cyan)
  bool operator==(const BarShape&) const = default;
};

struct KlineLayout {
  double priceLow = 0, priceHigh = 0;               // the price band's scale: its bottom and top
  double flowLow = 0, flowHigh = 0;                 // the flow band's scale; it always holds zero
  double flowZeroY = 0;                             // the zero line
  double volumeHigh = 0;                            // the volume at the top of the volume band
  std::vector<CandleShape> candles;                 // one per day
  std::vector<std::optional<BarShape>> flowBars;    // none for a day without a figure
  std::vector<std::optional<BarShape>> volumeBars;  // likewise
  std::vector<std::vector<std::optional<CurvePoint>>> averages;  // one line per average given
};

// The layout of `days`, oldest on the left. `averages` are lines of one value per day (as
// MovingAverage gives them, cut to the days shown); their values count in the price scale.
// Scales: the price band spans the lowest low to the highest high (and average), a flat day
// lying on its middle; the flow band spans the least and greatest figure with zero always
// inside, and a band without a non-zero figure has its zero line in the middle; the volume band
// spans zero to the greatest volume. A negative volume is no volume.
KlineLayout LayOutKline(std::span<const ChartDay> days,
                        std::span<const std::vector<std::optional<double>>> averages,
                        const KlineBands& bands);

// Today's minutes: the price and its session average as lines in the price band (scaled over
// both and the previous close, which lies on a line of its own), the cumulative main net inflow
// as a line in the flow band about a zero line. Each of `slots` minutes owns an equal slot, so
// that a morning's minutes fill the left half. A minute without a figure breaks its line.
struct MinuteLayout {
  double priceLow = 0, priceHigh = 0;
  double flowLow = 0, flowHigh = 0, flowZeroY = 0;
  std::optional<double> previousCloseY;
  std::vector<std::optional<CurvePoint>> price, average, mainNet;  // one per minute given
};

inline constexpr int kSessionMinutes = 241;

MinuteLayout LayOutMinutes(std::span<const std::optional<double>> price,
                           std::span<const std::optional<double>> average,
                           std::span<const std::optional<double>> mainNet,
                           std::optional<double> previousClose, const PixelRect& priceBand,
                           const PixelRect& flowBand, int slots = kSessionMinutes);

// The index of the day whose slot holds x, or -1 outside the band or without days.
int DayUnder(double x, const PixelRect& band, int dayCount);

}  // namespace zembrin
