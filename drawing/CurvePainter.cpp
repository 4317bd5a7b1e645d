#include "drawing/CurvePainter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <algorithm>

#include "drawing/Graphics.h"

namespace zembrin {
namespace {

constexpr int kOpaque = 255;

// The Qt form of replacing a window's procedure: a filter on one window that hands every event
// on to the window's own handling and, after a paint, draws the curve over what was painted.
// One filter per window, so each window keeps its own handling.
class WindowSubclass : public QObject {
 public:
  explicit WindowSubclass(QWidget* window) : QObject(window), window_(window) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    return watched == window_ && CurvePainterProc(event);
  }

 private:
  bool CurvePainterProc(QEvent* event);
  void CallPrevious(QEvent* event);

  QWidget* window_;
  bool passingOn_ = false;
};

// The subclass is a child of its window, so it is alive exactly as long as the window is.
struct AttachedWindow {
  QWidget* window;
  QPointer<WindowSubclass> subclass;
};

struct CurveState {
  TrendCurve curve;
  std::vector<AttachedWindow> attached;
};

CurveState& State() {
  static CurveState state;
  return state;
}

void DrawCurrentCurve(QWidget* window) {
  const TrendCurve& curve = State().curve;
  GraphicsObject graphics;
  PenObject pen;
  graphics.CreateFromWindow(window);
  pen.CreatePen(ColorToArgb(curve.colour, kOpaque), static_cast<float>(curve.penWidth));
  graphics.SetSmoothingMode(kSmoothingAntiAlias);
  graphics.DrawCurve(pen, curve.points);
}

// The window paints itself completely first: the paint event is sent once more while this
// filter lets it pass, so it takes the window's usual route (application-wide filters see it a
// second time; none of ours counts paints).
void WindowSubclass::CallPrevious(QEvent* event) {
  passingOn_ = true;
  QCoreApplication::sendEvent(window_, event);
  passingOn_ = false;
}

// Anything but a paint passes untouched, and no drawing object is made for it. The paint is
// handled here in full, so the original delivery stops.
bool WindowSubclass::CurvePainterProc(QEvent* event) {
  if (event->type() != QEvent::Paint || passingOn_) return false;
  CallPrevious(event);
  DrawCurrentCurve(window_);
  return true;
}

void Detach() {
  for (const AttachedWindow& attached : State().attached) {
    if (WindowSubclass* subclass = attached.subclass.data()) {
      attached.window->removeEventFilter(subclass);
      delete subclass;
    }
  }
  State().attached.clear();
}

}  // namespace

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
      [window](const AttachedWindow& a) { return a.window == window && !a.subclass.isNull(); });
  if (already) return;
  auto* subclass = new WindowSubclass(window);  // owned by the window, removed by Detach
  window->installEventFilter(subclass);
  attached.push_back({window, subclass});
}

}  // namespace zembrin
