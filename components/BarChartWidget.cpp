// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/BarChartWidget.h"

#include <QLinearGradient>
#include <QPainter>
#include <cmath>

#include "components/BarChartLayout.h"
#include "components/QtBridge.h"

namespace zembrin {
namespace {

QRect ToQRect(const Box& box) {
  return QRect(box.left, box.top, box.width, box.height);
}

}  // namespace

// Every bar starts at 0 with the same caption. Nothing here resizes values_ or captions_, so they
// keep barCount entries side by side.
BarChartWidget::BarChartWidget(QWidget* parent, const QString& title, int barCount,
                               const Text& caption, const Text& valueFormat)
    : QWidget(parent),
      title_(title),
      valueFormat_(valueFormat),
      values_(static_cast<size_t>(barCount), 0.0),
      captions_(static_cast<size_t>(barCount), caption) {
  // The black Window colour together with auto-fill makes Qt clear the background to black before
  // each paint.
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, Qt::black);
  setPalette(colours);
}

bool BarChartWidget::HasCurrent() const {
  // SetCurrentBar accepts any number. Outside 0 to count-1, reads give 0 or an empty caption and
  // writes are ignored.
  return current_ >= 0 && current_ < static_cast<int>(values_.size());
}

double BarChartWidget::BarValue() const {
  return HasCurrent() ? values_[static_cast<size_t>(current_)] : 0.0;
}

void BarChartWidget::SetBarValue(double value) {
  if (!HasCurrent()) return;
  // A bar's value is a number to draw: what is not a finite number stands as none.
  values_[static_cast<size_t>(current_)] = std::isfinite(value) ? value : 0.0;
  // update() only schedules a repaint, so several changes in a row are painted once.
  update();
}

Text BarChartWidget::BarCaption() const {
  return HasCurrent() ? captions_[static_cast<size_t>(current_)] : Text();
}

void BarChartWidget::SetBarCaption(const Text& caption) {
  if (!HasCurrent()) return;
  captions_[static_cast<size_t>(current_)] = caption;
  update();
}

void BarChartWidget::paintEvent(QPaintEvent* /*event*/) {
  // The layout is recomputed from the current size on every paint, so a resize needs no extra
  // handling.
  const BarChartLayout layout = LayOutBarChart(width(), height(), values_);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QColor(0xC0, 0xC0, 0xC0));
  painter.drawText(ToQRect(layout.title), Qt::AlignRight | Qt::AlignVCenter, title_);
  // The base line fills its pixel row at any scale (a smoothed pen line would straddle two).
  const int base = layout.captions.empty() ? height() : layout.captions.front().top - 2;
  painter.fillRect(QRect(0, base, width(), 1), QColor(0x40, 0x00, 0x00));
  for (size_t i = 0; i < values_.size(); ++i) {
    const QRect bar = ToQRect(layout.bars[i]);
    // A horizontal dark, light, dark gradient runs across each bar's width. A bar of height 0
    // fills nothing.
    QLinearGradient shade(bar.topLeft(), bar.topRight());
    shade.setColorAt(0.0, QColor(0x80, 0x00, 0x00));
    shade.setColorAt(0.5, QColor(0xFF, 0x50, 0x50));
    shade.setColorAt(1.0, QColor(0x80, 0x00, 0x00));
    painter.fillRect(bar, shade);
    painter.setPen(QColor(0xFF, 0xFF, 0x00));
    // The value text box sits just above the bar's top and takes its text from the shared format.
    painter.drawText(ToQRect(layout.values[i]), Qt::AlignCenter,
                     GbkToQString(FormatBarValue(valueFormat_, values_[i])));
    painter.setPen(QColor(0xC0, 0xC0, 0xC0));
    painter.drawText(ToQRect(layout.captions[i]), Qt::AlignCenter, GbkToQString(captions_[i]));
  }
}

}  // namespace zembrin
