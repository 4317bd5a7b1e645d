// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/CurveHover.h"

#include <QEvent>
#include <QHelpEvent>
#include <QObject>
#include <QString>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>
#include <algorithm>

#include "text/Gbk.h"

namespace zembrin {
namespace {

float SquaredDistance(CurvePoint a, CurvePoint b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// A label holds a day or time from a page: escaped, so that mark-up in it is shown, never
// rendered or followed.
QString TipText(const std::string& gbk) {
  return Qt::convertFromPlainText(QString::fromStdString(GbkToUtf8(gbk)), Qt::WhiteSpaceNormal);
}

// Takes the tooltip events of one surface; every other event goes on to it.
class CurveHover : public QObject {
 public:
  explicit CurveHover(QWidget* window) : QObject(window), window_(window) { setObjectName(kName); }

  static inline const QString kName = QStringLiteral("zembrinCurveHover");

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_ || event->type() != QEvent::ToolTip) return false;
    const auto* help = static_cast<QHelpEvent*>(event);
    const std::string tip =
        CurveTipAt(CurrentTrendCurve(), PointAt(help->pos().x(), help->pos().y()));
    if (tip.empty()) return false;  // the surface's own tooltip handling, which shows none
    QToolTip::showText(help->globalPos(), TipText(tip), window_);
    return true;
  }

 private:
  QWidget* window_;
};

}  // namespace

std::optional<std::size_t> NearestPoint(std::span<const CurvePoint> points, CurvePoint at,
                                        float reach) {
  std::optional<std::size_t> nearest;
  float best = reach * reach;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const float distance = SquaredDistance(points[i], at);
    if (distance < best || (!nearest && distance <= best)) {
      best = distance;
      nearest = i;
    }
  }
  return nearest;
}

std::string CurveTipAt(const TrendCurve& curve, CurvePoint at) {
  const std::size_t labelled = std::min(curve.points.size(), curve.labels.size());
  const std::optional<std::size_t> nearest =
      NearestPoint(std::span(curve.points).first(labelled), at);
  return nearest ? curve.labels[*nearest] : std::string();
}

void AttachHoverValues(QWidget* window) {
  if (window == nullptr ||
      window->findChild<QObject*>(CurveHover::kName, Qt::FindDirectChildrenOnly) != nullptr) {
    return;
  }
  window->installEventFilter(new CurveHover(window));  // a child: it lives as long as the window
}

}  // namespace zembrin
