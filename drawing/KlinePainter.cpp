// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/KlinePainter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "pages/PageCell.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

// The designed direction colours (0x5050FF and 0xF4E202 as 0x00BBGGRR) and the chart's own.
const QColor kRising(0xFF, 0x50, 0x50);
const QColor kFalling(0x02, 0xE2, 0xF4);
const QColor kBackground(Qt::black);
const QColor kFrame(0x40, 0x40, 0x40);
const QColor kScaleText(0xC0, 0xC0, 0xC0);
const QColor kMark(0xFF, 0xFF, 0x00);
const QColor kCrosshair(0xE0, 0xE0, 0xE0);
// Index i colours the average of kAverageWindows[i]: Legend indexes this array by window, so it
// needs at least as many entries as there are windows. Line drawing wraps the index with a modulo.
const QColor kAverageColours[] = {QColor(0xFF, 0xFF, 0xFF), QColor(0xFF, 0xFF, 0x00),
                                  QColor(0xFF, 0x00, 0xFF)};
const QColor kAverageOfDay(0xFF, 0xFF, 0x00);

constexpr int kScaleColumn = 64;  // pixels on the right for the scales' figures
constexpr int kMargin = 4;
constexpr int kBandGap = 6;
constexpr int kLegendHeight = 14;
constexpr int kLeastShownDays = 10;
constexpr int kWheelDays = 5;      // days scrolled by one notch of the wheel
// Zoom(1) on 120 days keeps lround(120 * 0.8) = 96; Zoom(-1) keeps lround(120 / 0.8) = 150.
constexpr double kZoomStep = 0.8;  // shown days kept by one step of zoom
constexpr double kMarkSize = 4.0;  // half the width of a divergence mark
constexpr double kMarkGap = 3.0;

QRectF RectOf(const PixelRect& band) {
  return {band.left, band.top, band.width, band.height};
}

// Texts are kept as GBK and become UTF-8 only here, at the Qt boundary.
QString Shown(const Text& gbk) {
  return QString::fromStdString(GbkToUtf8(gbk));
}

QString Price(double yuan) {
  return QString::number(yuan, 'f', 2);
}

// Amounts come in yuan and are shown in units of ten thousand.
QString Amount(double yuan) {
  return Shown(FigureText(yuan / 10000.0, PageCell::Form::kWan, FigureWidth::kLabel));
}

// Centres a 14-pixel box on y but clamps it inside the band, so labels at the band's top and
// bottom edges stay fully within it. For a band from 18 to 118, a label at 118 gets its box top at
// 104, not 111. The text sits in the scale column, 4 pixels right of the band.
void ScaleText(QPainter& painter, const PixelRect& band, double y, const QString& text) {
  painter.setPen(kScaleText);
  const double top = std::clamp(y - 7, band.top, band.Bottom() - 14);
  painter.drawText(QRectF(band.left + band.width + 4, top, kScaleColumn - 6, 14),
                   Qt::AlignLeft | Qt::AlignVCenter, text);
}

// A missing value breaks the line: the next present point starts a new subpath with moveTo. For
// example, p0, p1, none, p3, p4 draws two separate pieces.
void Line(QPainter& painter, const std::vector<std::optional<CurvePoint>>& points,
          const QColor& colour) {
  painter.setPen(QPen(colour, 1));
  QPainterPath path;
  bool open = false;
  for (const auto& point : points) {
    if (!point) {
      open = false;
      continue;
    }
    if (open) {
      path.lineTo(point->x, point->y);
    } else {
      path.moveTo(point->x, point->y);
      open = true;
    }
  }
  painter.drawPath(path);
}

void Bar(QPainter& painter, const BarShape& bar, const QColor& colour) {
  // One pixel at least, so a zero volume or flow still shows as a thin bar.
  const double height = std::max(1.0, bar.bottom - bar.top);
  painter.fillRect(QRectF(bar.x - bar.halfWidth, bar.top, bar.halfWidth * 2, height), colour);
}

void Frames(QPainter& painter, const KlineBands& bands) {
  painter.setPen(kFrame);
  painter.setBrush(Qt::NoBrush);
  for (const PixelRect* band : {&bands.price, &bands.flow, &bands.volume}) {
    // Shrinking by one pixel keeps the 1-pixel outline inside the band rather than on its right
    // and bottom edges.
    painter.drawRect(RectOf(*band).adjusted(0, 0, -1, -1));
  }
}

void Legend(QPainter& painter, const KlineBands& bands) {
  // Writes MA5, MA10 and MA20 in their line colours just above the price band, each shifted right
  // by the previous text's width plus 8.
  double x = bands.price.left + 2;
  for (std::size_t i = 0; i < std::size(kAverageWindows); ++i) {
    painter.setPen(kAverageColours[i]);
    const QString text = QStringLiteral("MA%1").arg(kAverageWindows[i]);
    painter.drawText(QPointF(x, bands.price.top - 3), text);
    x += painter.fontMetrics().horizontalAdvance(text) + 8;
  }
}

}  // namespace

// The three bands share the height left after the margins, legend and gaps, in the ratio 56:24:20.
// At 800 x 600, each band is 732 wide and usable is 600 - 18 - 4 - 12 = 566. The price band then
// takes 316.96 from y 18, flow 135.84 and volume 113.2, ending at 596. The floors of 1 and 3 keep
// sizes positive on tiny widgets.
KlineBands KlineBandsFor(int width, int height) {
  const double left = kMargin;
  const double w = std::max(1.0, static_cast<double>(width) - kMargin - kScaleColumn);
  const double top = kMargin + kLegendHeight;
  const double usable = std::max(3.0, static_cast<double>(height) - top - kMargin - 2 * kBandGap);
  KlineBands bands;
  bands.price = {left, top, w, usable * 0.56};
  bands.flow = {left, bands.price.Bottom() + kBandGap, w, usable * 0.24};
  bands.volume = {left, bands.flow.Bottom() + kBandGap, w, usable * 0.20};
  return bands;
}

KlineLayout PaintKline(QPainter& painter, std::span<const ChartDay> days,
                       std::span<const std::vector<std::optional<double>>> averages,
                       std::span<const Divergence> marks, const KlineBands& bands) {
  // Frames and legend are drawn even when there are no days, so an empty chart still shows its
  // layout.
  Frames(painter, bands);
  Legend(painter, bands);
  KlineLayout layout = LayOutKline(days, averages, bands);
  if (days.empty()) return layout;

  painter.setPen(QPen(kFrame, 1, Qt::DashLine));
  painter.drawLine(QPointF(bands.flow.left, layout.flowZeroY),
                   QPointF(bands.flow.left + bands.flow.width, layout.flowZeroY));
  // Volume and flow bars are indexed in step with the candles. A volume bar takes its candle's
  // colour; a flow bar takes the colour of its own sign.
  for (std::size_t i = 0; i < layout.candles.size(); ++i) {
    const CandleShape& candle = layout.candles[i];
    const QColor& colour = candle.rising ? kRising : kFalling;
    if (layout.volumeBars[i]) Bar(painter, *layout.volumeBars[i], colour);
    if (layout.flowBars[i]) {
      Bar(painter, *layout.flowBars[i], layout.flowBars[i]->positive ? kRising : kFalling);
    }
    painter.setPen(QPen(colour, 1));
    painter.drawLine(QPointF(candle.x, candle.highY), QPointF(candle.x, candle.lowY));
    const double top = std::min(candle.openY, candle.closeY);
    // A flat day, with open equal to close, still gets a 1-pixel body.
    const double height = std::max(1.0, std::fabs(candle.openY - candle.closeY));
    const QRectF body(candle.x - candle.halfWidth, top, candle.halfWidth * 2, height);
    // Rising bodies are hollow: filling with the background first hides the wick drawn through the
    // body before the outline goes on.
    if (candle.rising) {
      painter.fillRect(body, kBackground);
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(body);
    } else {
      painter.fillRect(body, colour);
    }
  }
  for (std::size_t a = 0; a < layout.averages.size(); ++a) {
    Line(painter, layout.averages[a], kAverageColours[a % std::size(kAverageColours)]);
  }
  // Above the high of a day that rose on outflow goes a downward-pointing triangle, its tip 3
  // pixels clear and its base 8 wide, 8 above the tip. A day that fell on inflow gets the mirror
  // image below its low. The loop stops at the shorter of candles and marks.
  painter.setPen(Qt::NoPen);
  painter.setBrush(kMark);
  for (std::size_t i = 0; i < layout.candles.size() && i < marks.size(); ++i) {
    const CandleShape& candle = layout.candles[i];
    if (marks[i] == Divergence::kRoseOnOutflow) {
      const double tip = candle.highY - kMarkGap;
      const QPointF points[] = {{candle.x, tip},
                                {candle.x - kMarkSize, tip - 2 * kMarkSize},
                                {candle.x + kMarkSize, tip - 2 * kMarkSize}};
      painter.drawPolygon(points, 3);
    } else if (marks[i] == Divergence::kFellOnInflow) {
      const double tip = candle.lowY + kMarkGap;
      const QPointF points[] = {{candle.x, tip},
                                {candle.x - kMarkSize, tip + 2 * kMarkSize},
                                {candle.x + kMarkSize, tip + 2 * kMarkSize}};
      painter.drawPolygon(points, 3);
    }
  }
  // Reset so later rectangles are outlined, not filled with the mark colour.
  painter.setBrush(Qt::NoBrush);

  ScaleText(painter, bands.price, bands.price.top, Price(layout.priceHigh));
  ScaleText(painter, bands.price, bands.price.Bottom(), Price(layout.priceLow));
  ScaleText(painter, bands.flow, bands.flow.top, Amount(layout.flowHigh));
  ScaleText(painter, bands.flow, bands.flow.Bottom(), Amount(layout.flowLow));
  // The volume band gets only its top figure, in units of ten thousand, joined with its unit text.
  ScaleText(painter, bands.volume, bands.volume.top,
            Shown(JoinTexts(
                FigureText(layout.volumeHigh / 10000.0, PageCell::Form::kWan, FigureWidth::kLabel),
                Gbk(u8"手"))));

  return layout;
}

void PaintCrosshair(QPainter& painter, const KlineBands& bands, double x, double y) {
  painter.setPen(QPen(kCrosshair, 1, Qt::DotLine));
  // The vertical line runs through all three bands; the horizontal one crosses only the price
  // band's width.
  painter.drawLine(QPointF(x, bands.price.top), QPointF(x, bands.volume.Bottom()));
  painter.drawLine(QPointF(bands.price.left, y), QPointF(bands.price.left + bands.price.width, y));
}

void PaintMinutes(QPainter& painter, const IntradayChart& minutes, const KlineBands& bands) {
  // The flow and volume areas merge into one lower band for the main net inflow; the third band is
  // left empty.
  const KlineBands shown{
      bands.price,
      {bands.flow.left, bands.flow.top, bands.flow.width, bands.volume.Bottom() - bands.flow.top},
      {}};
  painter.setPen(kFrame);
  painter.drawRect(RectOf(shown.price).adjusted(0, 0, -1, -1));
  painter.drawRect(RectOf(shown.flow).adjusted(0, 0, -1, -1));
  std::vector<std::optional<double>> price, average, mainNet;
  for (const IntradayMinute& minute : minutes.minutes) {
    price.push_back(minute.price);
    average.push_back(minute.average);
    mainNet.push_back(minute.mainNet);
  }
  const MinuteLayout layout =
      LayOutMinutes(price, average, mainNet, minutes.previousClose, shown.price, shown.flow);
  painter.setPen(QPen(kFrame, 1, Qt::DashLine));
  // The previous close line appears only when the layout gives it a position.
  if (layout.previousCloseY) {
    painter.drawLine(QPointF(shown.price.left, *layout.previousCloseY),
                     QPointF(shown.price.left + shown.price.width, *layout.previousCloseY));
  }
  painter.drawLine(QPointF(shown.flow.left, layout.flowZeroY),
                   QPointF(shown.flow.left + shown.flow.width, layout.flowZeroY));
  Line(painter, layout.price, kAverageColours[0]);
  Line(painter, layout.average, kAverageOfDay);
  // The curve takes the colour of its sign, segment by segment.
  for (std::size_t i = 1; i < layout.mainNet.size(); ++i) {
    if (!layout.mainNet[i - 1] || !layout.mainNet[i]) continue;
    // Each segment is coloured by the sign of the later minute's value, so a line crossing zero
    // takes the colour of where it ends.
    painter.setPen(QPen(*mainNet[i] >= 0 ? kRising : kFalling, 1));
    painter.drawLine(QPointF(layout.mainNet[i - 1]->x, layout.mainNet[i - 1]->y),
                     QPointF(layout.mainNet[i]->x, layout.mainNet[i]->y));
  }
  // Without minutes there are no figures to show on the scales.
  if (!minutes.minutes.empty()) {
    ScaleText(painter, shown.price, shown.price.top, Price(layout.priceHigh));
    ScaleText(painter, shown.price, shown.price.Bottom(), Price(layout.priceLow));
    ScaleText(painter, shown.flow, shown.flow.top, Amount(layout.flowHigh));
    ScaleText(painter, shown.flow, shown.flow.Bottom(), Amount(layout.flowLow));
  }
}

KlineChartWidget::KlineChartWidget(QWidget* parent) : QWidget(parent) {
  // Tracking lets the crosshair follow the mouse with no button held. Strong focus lets the arrow
  // keys reach keyPressEvent.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, kBackground);
  setPalette(palette);
}

// All derived series are rebuilt over every day, and the view jumps to the newest days. With 300
// days and 120 shown, first_ becomes 180. With only 50 days, ShownCount() is 50 and first_ is 0.
void KlineChartWidget::SetDays(std::vector<KlineDay> days) {
  days_ = std::move(days);
  chartDays_ = ChartDaysOf(days_);
  marks_ = DivergenceMarks(chartDays_);
  averages_.clear();
  for (const int window : kAverageWindows) averages_.push_back(MovingAverage(chartDays_, window));
  crosshair_.reset();
  first_ = static_cast<int>(days_.size()) - ShownCount();
  KeepInRange();
  Redraw();
}

void KlineChartWidget::SetShownCount(int count) {
  // At least kLeastShownDays, whatever the caller asks for.
  shown_ = std::max(kLeastShownDays, count);
  first_ = static_cast<int>(days_.size()) - ShownCount();
  KeepInRange();
  Redraw();
}

void KlineChartWidget::SetMinutes(IntradayChart minutes) {
  minutes_ = std::move(minutes);
  // A hidden minute chart is not redrawn now: ShowMinutes redraws when it is shown.
  if (minutesShown_) Redraw();
}

void KlineChartWidget::ShowMinutes(bool minutes) {
  if (minutesShown_ == minutes) return;
  minutesShown_ = minutes;
  crosshair_.reset();
  Redraw();
}

int KlineChartWidget::ShownCount() const {
  // shown_ may exceed the days known; the view then holds all of them.
  return std::min(shown_, static_cast<int>(days_.size()));
}

std::optional<int> KlineChartWidget::ToldDay() const {
  if (crosshair_) return crosshair_;
  if (days_.empty()) return std::nullopt;
  return first_ + ShownCount() - 1;
}

void KlineChartWidget::MoveCrosshair(int days) {
  if (days_.empty() || minutesShown_) return;
  const int last = static_cast<int>(days_.size()) - 1;
  // The first press only places the crosshair on the last day in view. Later presses move it
  // within all days, and the view scrolls to keep it in sight. For example, with first_ 180 and
  // the crosshair on 180, moving -1 gives 179 and first_ 179. A -1 y puts the horizontal line on
  // the close.
  if (!crosshair_) {
    crosshair_ = first_ + ShownCount() - 1;
  } else {
    crosshair_ = std::clamp(*crosshair_ + days, 0, last);
  }
  crosshairY_ = -1;
  const int before = first_;
  if (*crosshair_ < first_) first_ = *crosshair_;
  if (*crosshair_ >= first_ + ShownCount()) first_ = *crosshair_ - ShownCount() + 1;
  KeepInRange();
  // Only a scrolled view needs the picture redrawn; otherwise the cached picture is repainted with
  // the new crosshair.
  if (first_ != before) pictureValid_ = false;
  Changed();
}

void KlineChartWidget::ClearCrosshair() {
  if (!crosshair_) return;
  crosshair_.reset();
  Changed();
}

void KlineChartWidget::Scroll(int days) {
  const int before = first_;
  first_ += days;
  KeepInRange();
  if (first_ == before) return;
  // The crosshair shifts by the amount the view actually moved, so it keeps its place on screen.
  // It is then clamped into the days now in view.
  if (crosshair_)
    crosshair_ = std::clamp(*crosshair_ + (first_ - before), first_, first_ + ShownCount() - 1);
  Redraw();
}

void KlineChartWidget::Zoom(int steps) {
  if (days_.empty()) return;
  // Zooming keeps the last day in view fixed and moves the first one. The count is capped by the
  // days known, but never below kLeastShownDays.
  const int end = first_ + ShownCount();
  const int most = std::max(kLeastShownDays, static_cast<int>(days_.size()));
  const int count =
      std::clamp(static_cast<int>(std::lround(ShownCount() * std::pow(kZoomStep, steps))),
                 kLeastShownDays, most);
  // Returns only when both the visible count and shown_ are unchanged. With 50 days and shown_
  // 120, zooming out still lowers shown_ to 50.
  if (count == ShownCount() && count == shown_) return;
  shown_ = count;
  first_ = end - ShownCount();
  KeepInRange();
  if (crosshair_) crosshair_ = std::clamp(*crosshair_, first_, first_ + ShownCount() - 1);
  Redraw();
}

void KlineChartWidget::KeepInRange() {
  // first_ stays in 0 .. size - ShownCount(); the max with 0 covers an empty day list.
  first_ = std::clamp(first_, 0, std::max(0, static_cast<int>(days_.size()) - ShownCount()));
}

void KlineChartWidget::Changed() {
  // Schedules a repaint and tells the listener, so the label follows every change.
  update();
  if (changed_) changed_();
}

void KlineChartWidget::Redraw() {
  pictureValid_ = false;
  Changed();
}

void KlineChartWidget::SetCrosshairAt(double x, double y) {
  if (minutesShown_) return;
  const KlineBands bands = KlineBandsFor(width(), height());
  // A negative index means the mouse is off the days, which clears the crosshair.
  const int under = DayUnder(x, bands.price, ShownCount());
  if (under < 0) {
    ClearCrosshair();
    return;
  }
  // Mouse moves that land on the same day and height cause no repaint or notification.
  const bool same = crosshair_ && *crosshair_ == first_ + under && crosshairY_ == y;
  crosshair_ = first_ + under;
  crosshairY_ = y;
  if (!same) Changed();
}

void KlineChartWidget::DrawPicture() {
  const qreal ratio = devicePixelRatioF();
  // The picture is sized in device pixels and carries the ratio, so painting in widget coordinates
  // stays sharp. It is reallocated only when that size changes.
  const QSize pixels = size() * ratio;
  if (picture_.size() != pixels) {
    picture_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    picture_.setDevicePixelRatio(ratio);
  }
  picture_.fill(kBackground);
  QPainter painter(&picture_);
  const KlineBands bands = KlineBandsFor(width(), height());
  if (minutesShown_) {
    PaintMinutes(painter, minutes_, bands);
    // An empty layout leaves paintEvent no candles, so no crosshair is drawn over the minutes.
    layout_ = {};
  } else {
    const auto first = static_cast<std::size_t>(first_);
    const auto count = static_cast<std::size_t>(ShownCount());
    std::vector<std::vector<std::optional<double>>> averages;
    // Each average is cut to the days in view, matching the spans below. KeepInRange keeps first +
    // count within every series.
    for (const auto& line : averages_) {
      averages.emplace_back(line.begin() + static_cast<std::ptrdiff_t>(first),
                            line.begin() + static_cast<std::ptrdiff_t>(first + count));
    }
    const std::span<const ChartDay> days(chartDays_.data() + first, count);
    const std::span<const Divergence> marks(marks_.data() + first, count);
    layout_ = PaintKline(painter, days, averages, marks, bands);
  }
  pictureValid_ = true;
}

void KlineChartWidget::paintEvent(QPaintEvent* /*event*/) {
  // The picture is rebuilt only after a change of content or size; crosshair-only changes reuse
  // it.
  if (!pictureValid_) DrawPicture();
  QPainter painter(this);
  painter.drawImage(QPointF(0, 0), picture_);
  if (!crosshair_ || minutesShown_) return;
  const int at = *crosshair_ - first_;
  // A crosshair outside the drawn candles is skipped rather than indexed.
  if (at < 0 || at >= static_cast<int>(layout_.candles.size())) return;
  const CandleShape& candle = layout_.candles[static_cast<std::size_t>(at)];
  PaintCrosshair(painter, KlineBandsFor(width(), height()), candle.x,
                 crosshairY_ >= 0 ? crosshairY_ : candle.closeY);
}

void KlineChartWidget::resizeEvent(QResizeEvent* event) {
  // A new size changes every band, so the picture must be rebuilt at the next paint.
  pictureValid_ = false;
  QWidget::resizeEvent(event);
}

void KlineChartWidget::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left:
      MoveCrosshair(-1);
      break;
    case Qt::Key_Right:
      MoveCrosshair(1);
      break;
    case Qt::Key_Up:
      // Up shows fewer, wider days and Down more; Page Up and Page Down move by a whole view.
      Zoom(1);
      break;
    case Qt::Key_Down:
      Zoom(-1);
      break;
    case Qt::Key_PageUp:
      Scroll(-ShownCount());
      break;
    case Qt::Key_PageDown:
      Scroll(ShownCount());
      break;
    case Qt::Key_Escape:
      ClearCrosshair();
      break;
    default:
      // Keys the chart does not use go on to the base class, unaccepted.
      QWidget::keyPressEvent(event);
      return;
  }
  event->accept();
}

void KlineChartWidget::wheelEvent(QWheelEvent* event) {
  // angleDelta counts eighths of a degree, and 120 is one notch. Remainders carry over, so two 60
  // deltas make one step. C++ division truncates toward zero, so -60 leaves steps 0 and a rest of
  // -60.
  wheelRest_ += event->angleDelta().y();
  const int steps = wheelRest_ / 120;
  wheelRest_ %= 120;
  if (steps != 0) {
    // With Ctrl held the wheel zooms; without it, each notch scrolls by kWheelDays days.
    if (event->modifiers() & Qt::ControlModifier) {
      Zoom(steps);
    } else {
      Scroll(-steps * kWheelDays);  // the wheel turned away shows earlier days
    }
  }
  event->accept();
}

void KlineChartWidget::mouseMoveEvent(QMouseEvent* event) {
  SetCrosshairAt(event->position().x(), event->position().y());
}

void KlineChartWidget::leaveEvent(QEvent* /*event*/) {
  // Leaving the widget removes the crosshair, so the label goes back to the last day in view.
  ClearCrosshair();
}

}  // namespace zembrin
