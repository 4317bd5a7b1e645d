// SPDX-License-Identifier: GPL-3.0-or-later
// The price-and-flow chart over QPainter: daily candles with their moving averages, the main net
// inflow bars and the volume under them, divergence marks and a crosshair; or today's minutes.
// The widget keeps which days are in view; where each lies is pages/KlineLayout's.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "pages/ChartSeries.h"
#include "pages/KlineDays.h"
#include "pages/KlineLayout.h"

class QPainter;

namespace zembrin {

// The averages drawn over the candles, in days.
inline constexpr int kAverageWindows[] = {5, 10, 20};

// The chart's bands on a surface of `width` x `height` pixels: price, flow and volume from the
// top, beside a column on the right for the scales.
KlineBands KlineBandsFor(int width, int height);

// One paint of the days in view, without a crosshair; the layout it drew. `averages` hold one
// line per window, cut to those days; `marks` one mark per day.
KlineLayout PaintKline(QPainter& painter, std::span<const ChartDay> days,
                       std::span<const std::vector<std::optional<double>>> averages,
                       std::span<const Divergence> marks, const KlineBands& bands);

// The crosshair over a painted chart: through x across every band, through y across the price
// band.
void PaintCrosshair(QPainter& painter, const KlineBands& bands, double x, double y);

void PaintMinutes(QPainter& painter, const IntradayChart& minutes, const KlineBands& bands);

class KlineChartWidget : public QWidget {
 public:
  explicit KlineChartWidget(QWidget* parent = nullptr);

  // All the days known, oldest first; the newest ShownCount() of them come into view.
  void SetDays(std::vector<KlineDay> days);
  // How many days the view holds (the day range); the newest days come into view.
  void SetShownCount(int count);
  void SetMinutes(IntradayChart minutes);
  // Today's minutes instead of the days.
  void ShowMinutes(bool minutes);

  const std::vector<KlineDay>& Days() const { return days_; }
  const std::vector<Divergence>& Marks() const { return marks_; }
  const IntradayChart& Minutes() const { return minutes_; }
  bool MinutesShown() const { return minutesShown_; }
  int FirstShown() const { return first_; }
  int ShownCount() const;
  // The day under the crosshair (an index into Days()), none without a crosshair.
  std::optional<int> Crosshair() const { return crosshair_; }
  // The day the label tells of: the crosshair's, else the last day in view; none without days.
  std::optional<int> ToldDay() const;

  // What the keys and the wheel do, callable as they are.
  void MoveCrosshair(int days);  // the crosshair appears on the last day in view, then moves
  void ClearCrosshair();
  void Scroll(int days);  // a positive count shows later days
  void Zoom(int steps);   // a positive count shows fewer, wider days

  // Told after the days in view, the crosshair or the mode changed: the label follows.
  void OnChanged(std::function<void()> changed) { changed_ = std::move(changed); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void Changed();
  // What the chart shows changed, not just the crosshair: the picture is drawn again.
  void Redraw();
  void DrawPicture();
  void KeepInRange();
  void SetCrosshairAt(double x, double y);

  std::vector<KlineDay> days_;
  std::vector<ChartDay> chartDays_;
  std::vector<Divergence> marks_;
  std::vector<std::vector<std::optional<double>>> averages_;  // over every day
  IntradayChart minutes_;
  bool minutesShown_ = false;
  int shown_ = 120;  // days in view, before the days are known
  int first_ = 0;
  std::optional<int> crosshair_;
  double crosshairY_ = -1;  // below zero: on the day's close
  std::function<void()> changed_;
  int wheelRest_ = 0;  // eighths of a degree not yet turned into a step
  // The chart without its crosshair, as last drawn, and where its days lie: a crosshair move
  // repaints this picture and two lines.
  QImage picture_;
  bool pictureValid_ = false;
  KlineLayout layout_;
};

}  // namespace zembrin
