// SPDX-License-Identifier: GPL-3.0-or-later
// The holding-bars chart: a dark chart of a fixed number of bars, each with a value and a caption,
// addressed one bar at a time through the current bar.
#pragma once

#include <QWidget>
#include <span>
#include <vector>

#include "text/Text.h"

namespace zembrin {

class BarChartWidget : public QWidget {
  Q_OBJECT

 public:
  BarChartWidget(QWidget* parent, const QString& title, int barCount, const Text& caption,
                 const Text& valueFormat);

  int CurrentBar() const { return current_; }
  void SetCurrentBar(int bar) { current_ = bar; }
  double BarValue() const;
  void SetBarValue(double value);
  Text BarCaption() const;
  void SetBarCaption(const Text& caption);

  // Every bar at once, for what is shown over the chart (its hover values).
  std::span<const double> Values() const { return values_; }
  std::span<const Text> Captions() const { return captions_; }  // GBK

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool HasCurrent() const;

  QString title_;
  Text valueFormat_;
  std::vector<double> values_;
  std::vector<Text> captions_;  // GBK
  int current_ = 0;
};

}  // namespace zembrin
