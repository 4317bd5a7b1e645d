// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/KlineLayout.h"

#include <algorithm>
#include <cmath>

namespace zembrin {
namespace {

// A linear scale from [low, high] onto a band, high at the top; a scale without width puts
// everything on the band's middle.
struct Scale {
  // `band` is borrowed, so the rectangle must outlive every call to Y.
  double low = 0, high = 0;
  const PixelRect* band = nullptr;

  double Y(double value) const {
    // A flat range, from one price all period or from no figures, cannot be divided, so every
    // value lands mid-band.
    if (high <= low) return band->top + band->height / 2;
    // Example: low 10, high 12 and a band from top 0 with height 100 put 11 at y = 50 and 12 at
    // the top.
    return band->top + (high - value) / (high - low) * band->height;
  }
};

Scale PriceScale(std::span<const ChartDay> days,
                 std::span<const std::vector<std::optional<double>>> averages,
                 const PixelRect& band) {
  // Needs at least one day; LayOutKline returns before this on an empty span.
  Scale scale{days.front().low, days.front().high, &band};
  for (const ChartDay& day : days) {
    scale.low = std::min(scale.low, day.low);
    scale.high = std::max(scale.high, day.high);
  }
  for (const auto& line : averages) {
    // Only the first days.size() values of a line count, and missing ones are skipped.
    for (std::size_t i = 0; i < std::min(line.size(), days.size()); ++i) {
      if (!line[i]) continue;
      scale.low = std::min(scale.low, *line[i]);
      scale.high = std::max(scale.high, *line[i]);
    }
  }
  return scale;
}

Scale FlowScale(std::span<const ChartDay> days, const PixelRect& band) {
  // Starting at zero keeps zero inside the range. Figures of 5 and 20 give [0, 20] with zero at
  // the band's bottom. No figure at all leaves [0, 0] and a zero line mid-band.
  Scale scale{0, 0, &band};
  for (const ChartDay& day : days) {
    if (!day.mainNet) continue;
    scale.low = std::min(scale.low, *day.mainNet);
    scale.high = std::max(scale.high, *day.mainNet);
  }
  return scale;
}

BarShape Bar(double x, double halfWidth, double valueY, double baseY, bool positive) {
  // Ordering the two y values keeps top <= bottom whether the bar rises above its base or hangs
  // below it.
  return {x, halfWidth, std::min(valueY, baseY), std::max(valueY, baseY), positive};
}

}  // namespace

KlineLayout LayOutKline(std::span<const ChartDay> days,
                        std::span<const std::vector<std::optional<double>>> averages,
                        const KlineBands& bands) {
  KlineLayout layout;
  // Sized before the empty check, so even without days there is one empty line per average.
  layout.averages.resize(averages.size());
  if (days.empty()) return layout;
  const Scale price = PriceScale(days, averages, bands.price);
  const Scale flow = FlowScale(days, bands.flow);
  double volumeHigh = 0;
  for (const ChartDay& day : days) volumeHigh = std::max(volumeHigh, day.volume.value_or(0));
  layout.priceLow = price.low;
  layout.priceHigh = price.high;
  layout.flowLow = flow.low;
  layout.flowHigh = flow.high;
  layout.flowZeroY = flow.Y(0);
  layout.volumeHigh = volumeHigh;

  const double slot = bands.price.width / static_cast<double>(days.size());
  // A 500-pixel band over 250 days gives slots of 2 and half widths of 0.7. The 0.5 floor takes
  // over once slots shrink below about 1.43 pixels.
  const double halfWidth = std::max(kLeastHalfWidth, slot * kBodyShare);
  const double volumeBottom = bands.volume.Bottom();
  for (std::size_t i = 0; i < days.size(); ++i) {
    const ChartDay& day = days[i];
    // Each mark sits at its slot's centre, so day 0 is at left + slot / 2.
    const double x = bands.price.left + (static_cast<double>(i) + 0.5) * slot;
    layout.candles.push_back({x, halfWidth, price.Y(day.open), price.Y(day.close),
                              price.Y(day.high), price.Y(day.low), day.close >= day.open});
    layout.flowBars.push_back(day.mainNet ? std::optional(Bar(x, halfWidth, flow.Y(*day.mainNet),
                                                              layout.flowZeroY, *day.mainNet >= 0))
                                          : std::nullopt);
    const bool hasVolume = day.volume && *day.volume >= 0;
    // When every volume is zero, volumeHigh is 0 and cannot divide, so each bar sits at the bottom
    // with zero height.
    const double volumeY = hasVolume && volumeHigh > 0
                               ? volumeBottom - *day.volume / volumeHigh * bands.volume.height
                               : volumeBottom;
    layout.volumeBars.push_back(
        hasVolume ? std::optional(Bar(x, halfWidth, volumeY, volumeBottom, true)) : std::nullopt);
    for (std::size_t a = 0; a < averages.size(); ++a) {
      const auto& line = averages[a];
      layout.averages[a].push_back(
          i < line.size() && line[i] ? std::optional(PointAt(x, price.Y(*line[i]))) : std::nullopt);
    }
  }
  return layout;
}

MinuteLayout LayOutMinutes(std::span<const std::optional<double>> price,
                           std::span<const std::optional<double>> average,
                           std::span<const std::optional<double>> mainNet,
                           std::optional<double> previousClose, const PixelRect& priceBand,
                           const PixelRect& flowBand, int slots) {
  MinuteLayout layout;
  std::optional<double> low, high;
  const auto widen = [&](const std::optional<double>& value) {
    // Only positive finite values widen the price scale, so a zero or missing quote cannot stretch
    // it down to zero.
    if (!value || !std::isfinite(*value) || *value <= 0) return;
    low = low ? std::min(*low, *value) : *value;
    high = high ? std::max(*high, *value) : *value;
  };
  for (const auto& value : price) widen(value);
  for (const auto& value : average) widen(value);
  widen(previousClose);
  // Without any such value the scale is [0, 0] and every point falls mid-band.
  Scale priceScale{low.value_or(0), high.value_or(0), &priceBand};
  Scale flowScale{0, 0, &flowBand};
  for (const auto& value : mainNet) {
    if (!value || !std::isfinite(*value)) continue;
    flowScale.low = std::min(flowScale.low, *value);
    flowScale.high = std::max(flowScale.high, *value);
  }
  layout.priceLow = priceScale.low;
  layout.priceHigh = priceScale.high;
  layout.flowLow = flowScale.low;
  layout.flowHigh = flowScale.high;
  layout.flowZeroY = flowScale.Y(0);
  if (previousClose && *previousClose > 0) layout.previousCloseY = priceScale.Y(*previousClose);
  // More minutes than slots raise the count so that all of them still fit. A 482-pixel band over
  // 241 slots gives 2 pixels per minute, so 120 morning minutes fill the left half.
  const int count = std::max({slots, static_cast<int>(price.size()), 1});
  const double slot = priceBand.width / count;
  const auto line = [&](std::span<const std::optional<double>> values, const Scale& scale,
                        bool positiveOnly) {
    std::vector<std::optional<CurvePoint>> points;
    points.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
      const auto& value = values[i];
      // Price and average break at non-positive values, matching the scale; the main net may be
      // negative.
      const bool shown = value && std::isfinite(*value) && (!positiveOnly || *value > 0);
      // The flow line also takes its x from priceBand, which relies on the bands sharing a left
      // edge and width.
      const double x = priceBand.left + (static_cast<double>(i) + 0.5) * slot;
      points.push_back(shown ? std::optional(PointAt(x, scale.Y(*value))) : std::nullopt);
    }
    return points;
  };
  layout.price = line(price, priceScale, true);
  layout.average = line(average, priceScale, true);
  layout.mainNet = line(mainNet, flowScale, false);
  return layout;
}

int DayUnder(double x, const PixelRect& band, int dayCount) {
  // !(x >= band.left) also rejects NaN, which fails every comparison.
  if (dayCount <= 0 || band.width <= 0 || !(x >= band.left) || x >= band.left + band.width) {
    return -1;
  }
  const double slot = band.width / dayCount;
  // Example: left 10, width 100 and 4 days put x = 60 at (60 - 10) / 25 = 2. The min keeps a
  // quotient that rounds up to dayCount just inside the right edge on the last day.
  return std::min(dayCount - 1, static_cast<int>(std::floor((x - band.left) / slot)));
}

}  // namespace zembrin
