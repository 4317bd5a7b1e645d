// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/CurvePainter.h"

#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <algorithm>

#include "drawing/CardinalSpline.h"

namespace zembrin {
namespace {

QPointF ToQt(CurvePoint point) {
  return {point.x, point.y};
}

// A filter on one window that lets the window paint itself and then draws the curve over what
// it painted. One filter per window, so each window keeps its own handling.
class CurveOverlay : public QObject {
 public:
  explicit CurveOverlay(QWidget* window) : QObject(window), window_(window) {}

  // Anything but a paint passes untouched. The paint is handled here in full, so the original
  // delivery stops.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_ || event->type() != QEvent::Paint || passingOn_) return false;
    PaintWindowFirst(event);
    PaintCurrentCurve();
    return true;
  }

 private:
  // The paint event is sent once more while this filter lets it pass, so it takes the window's
  // usual route (application-wide filters see it a second time; none of ours counts paints).
  void PaintWindowFirst(QEvent* event) {
    passingOn_ = true;
    QCoreApplication::sendEvent(window_, event);
    passingOn_ = false;
  }

  void PaintCurrentCurve();

  QWidget* window_;
  bool passingOn_ = false;
};

// The overlay is a child of its window, so it is alive exactly as long as the window is.
struct AttachedWindow {
  QWidget* window;
  QPointer<CurveOverlay> overlay;
};

struct CurveState {
  TrendCurve curve;
  std::vector<AttachedWindow> attached;
};

CurveState& State() {
  static CurveState state;
  return state;
}

void CurveOverlay::PaintCurrentCurve() {
  QPainter painter(window_);
  PaintCurve(painter, State().curve);
}

void Detach() {
  for (const AttachedWindow& attached : State().attached) {
    if (CurveOverlay* overlay = attached.overlay.data()) {
      attached.window->removeEventFilter(overlay);
      delete overlay;
    }
  }
  State().attached.clear();
}

}  // namespace

QPen CurvePen(const TrendCurve& curve) {
  const auto channel = [&curve](unsigned shift) {
    return static_cast<int>((curve.colour >> shift) & 0xFFU);
  };
  return {QColor(channel(0), channel(8), channel(16)), static_cast<qreal>(curve.penWidth),
          Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin};
}

QPainterPath CurvePath(std::span<const CurvePoint> points, float tension) {
  const std::vector<BezierSegment> segments = CardinalSplineSegments(points, tension);
  if (segments.empty()) return {};
  QPainterPath path(ToQt(segments.front().start));
  for (const BezierSegment& segment : segments) {
    path.cubicTo(ToQt(segment.control1), ToQt(segment.control2), ToQt(segment.end));
  }
  return path;
}

void PaintCurve(QPainter& painter, const TrendCurve& curve) {
  if (curve.points.size() < 2) return;
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(CurvePen(curve));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(CurvePath(curve.points));
}

void InitCurveState() {
  Detach();
  State().curve = TrendCurve{};
}

void FreeCurveState() {
  State().curve.points.clear();
  Detach();
}

TrendCurve& CurrentTrendCurve() {
  return State().curve;
}

void Attach(QWidget* window) {
  if (window == nullptr) return;
  auto& attached = State().attached;
  const bool already = std::any_of(
      attached.begin(), attached.end(),
      [window](const AttachedWindow& a) { return a.window == window && !a.overlay.isNull(); });
  if (already) return;
  auto* overlay = new CurveOverlay(window);  // owned by the window, removed by Detach
  window->installEventFilter(overlay);
  attached.push_back({window, overlay});
}

}  // namespace zembrin
