// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/HoverValues.h"

#include <QEvent>
#include <QHelpEvent>
#include <QObject>
#include <QTextDocument>
#include <QToolTip>
#include <cstddef>

#include "components/BarChartWidget.h"
#include "components/MainForm.h"
#include "components/QtBridge.h"

namespace zembrin {
namespace {

bool Holds(const Box& box, int x, int y) {
  return box.height > 0 && box.width > 0 && x >= box.left && x < box.left + box.width &&
         y >= box.top && y < box.top + box.height;
}

// Takes the tooltip events of the bar chart; every other event goes on to the chart.
class BarHover : public QObject {
 public:
  BarHover(BarChartWidget* chart, const LabelControl& classLabel)
      : QObject(chart), chart_(chart), classLabel_(classLabel) {}

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() != QEvent::ToolTip) return false;
    const auto* help = static_cast<QHelpEvent*>(event);
    const Text tip = TipAt(help->pos());
    if (tip.empty()) {
      QToolTip::hideText();
      event->ignore();
    } else {
      // A tooltip guesses rich text from the look of its text, and a caption comes from a page:
      // it is handed over escaped, so that an <img> in it is shown, not loaded.
      QToolTip::showText(help->globalPos(),
                         Qt::convertFromPlainText(GbkToQString(tip), Qt::WhiteSpaceNormal), chart_);
    }
    return true;
  }

 private:
  Text TipAt(const QPoint& at) const {
    const BarChartLayout layout =
        LayOutBarChart(chart_->width(), chart_->height(), chart_->Values());
    const std::optional<int> bar = BarAt(layout, at.x(), at.y());
    if (!bar) return {};
    return BarTip(ClassNames(classLabel_.Caption()), chart_->Captions(), *bar);
  }

  BarChartWidget* chart_;
  LabelControl classLabel_;
};

}  // namespace

std::optional<int> BarAt(const BarChartLayout& layout, int x, int y) {
  for (std::size_t i = 0; i < layout.bars.size(); ++i) {
    if (Holds(layout.bars[i], x, y)) return static_cast<int>(i);
  }
  return std::nullopt;
}

TextArray ClassNames(std::string_view caption) {
  TextArray names;
  Text name;
  std::size_t spaces = 0;
  const auto endName = [&] {
    if (!name.empty()) names.push_back(name);
    name.clear();
  };
  for (const char c : caption) {
    if (c == ' ') {
      ++spaces;
      continue;
    }
    if (spaces >= 3) endName();
    spaces = 0;
    name += c;
  }
  endName();
  return names;
}

Text BarTip(std::span<const Text> classNames, std::span<const Text> captions, int bar) {
  if (bar < 0 || bar >= static_cast<int>(captions.size())) return {};
  const auto b = static_cast<std::size_t>(bar);
  if (b >= classNames.size()) return captions[b];
  return JoinTexts(classNames[b], " ", captions[b]);
}

void InstallBarHover(MainForm& form) {
  auto* chart = qobject_cast<BarChartWidget*>(form.柱状图控件_明细.Widget());
  if (chart == nullptr) return;
  chart->installEventFilter(new BarHover(chart, form.标签_帐户类名));
}

}  // namespace zembrin
