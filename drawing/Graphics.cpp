/*
 * Wraps Qt painting in two holder objects. A pen holder and a surface holder each own at most one
 * Qt object through a unique_ptr, and each create call first drops whatever was held. A
 * process-wide flag, set by StartGraphics and cleared by StopGraphics, gates creation. DrawCurve
 * checks its arguments, builds the spline's Bézier segments from the first count points, and
 * strokes the chosen run on the window's painter.
 */
#include "drawing/Graphics.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QWidget>
#include <utility>

#include "drawing/CardinalSpline.h"

namespace zembrin {
namespace {

// Non-zero while the drawing library is started.
std::uintptr_t graphicsToken = 0;

QPointF ToQt(CurvePoint point) {
  return {point.x, point.y};
}

// Expects at least one segment. DrawCurve's checks keep drawn at one or more before calling here.
QPainterPath CurvePath(std::span<const BezierSegment> segments) {
  QPainterPath path(ToQt(segments.front().start));
  for (const BezierSegment& segment : segments) {
    path.cubicTo(ToQt(segment.control1), ToQt(segment.control2), ToQt(segment.end));
  }
  return path;
}

}  // namespace

// Swaps the red and blue bytes and puts alpha on top. For example, 0x00332211 with alpha 255 gives
// red 0x11, green 0x22, blue 0x33, and so 0xFF112233.
Argb ColorToArgb(std::uint32_t colour, int alpha) {
  const Argb red = colour & 0xFFU;
  const Argb green = (colour >> 8U) & 0xFFU;
  const Argb blue = (colour >> 16U) & 0xFFU;
  return (static_cast<Argb>(alpha) << 24U) | (red << 16U) | (green << 8U) | blue;
}

GraphicsStatus StartGraphics() {
  graphicsToken = 1;
  return GraphicsStatus::Ok;
}

void StopGraphics() {
  graphicsToken = 0;
}

bool GraphicsStarted() {
  return graphicsToken != 0;
}

PenObject::PenObject() = default;
PenObject::~PenObject() {
  ReleaseHandle();
}

void PenObject::ReleaseHandle() {
  handle_.reset();
}

void PenObject::AttachHandle(std::unique_ptr<QPen> handle) {
  ReleaseHandle();
  handle_ = std::move(handle);
}

GraphicsStatus PenObject::CreatePen(Argb colour, float width) {
  if (!GraphicsStarted()) {
    AttachHandle(nullptr);
    return GraphicsStatus::NotInitialized;
  }
  // QColor::fromRgba reads the value as 0xAARRGGBB, the form ColorToArgb returns.
  auto pen = std::make_unique<QPen>(QColor::fromRgba(colour), static_cast<qreal>(width),
                                    Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  AttachHandle(std::move(pen));
  return GraphicsStatus::Ok;
}

GraphicsObject::GraphicsObject() = default;
GraphicsObject::~GraphicsObject() {
  ReleaseHandle();
}

void GraphicsObject::ReleaseHandle() {
  handle_.reset();
}

void GraphicsObject::AttachHandle(std::unique_ptr<QPainter> handle) {
  ReleaseHandle();
  handle_ = std::move(handle);
}

GraphicsStatus GraphicsObject::CreateFromWindow(QWidget* window) {
  // Dropping the old painter first leaves the object empty on every failure below.
  AttachHandle(nullptr);
  if (!GraphicsStarted()) return GraphicsStatus::NotInitialized;
  if (window == nullptr) return GraphicsStatus::InvalidParameter;
  if (!window->testAttribute(Qt::WA_WState_InPaintEvent)) return GraphicsStatus::WrongState;
  auto painter = std::make_unique<QPainter>();
  if (!painter->begin(window)) return GraphicsStatus::GenericError;
  AttachHandle(std::move(painter));
  return GraphicsStatus::Ok;
}

GraphicsStatus GraphicsObject::SetSmoothingMode(int mode) {
  if (!handle_) return GraphicsStatus::InvalidParameter;
  // Qt has only on and off, so the fast modes turn anti-aliasing off and the quality ones turn it
  // on.
  switch (mode) {
    case kSmoothingDefault:
    case kSmoothingHighSpeed:
    case kSmoothingNone:
      handle_->setRenderHint(QPainter::Antialiasing, false);
      return GraphicsStatus::Ok;
    case kSmoothingHighQuality:
    case kSmoothingAntiAlias:
    case kSmoothingAntiAlias8x8:
      handle_->setRenderHint(QPainter::Antialiasing, true);
      return GraphicsStatus::Ok;
    default:
      return GraphicsStatus::InvalidParameter;
  }
}

GraphicsStatus GraphicsObject::DrawCurve(const PenObject& pen, std::span<const CurvePoint> points,
                                         std::optional<int> count, int offset,
                                         std::optional<int> segments, float tension) {
  if (!handle_ || pen.GetHandle() == nullptr) return GraphicsStatus::InvalidParameter;
  // Without count every point is used; without segments every gap between them is drawn. With 5
  // points, offset 3 and no segments, drawn is 4 and 3 + 4 exceeds 4, so the call is rejected;
  // segments must then be given as 1.
  const int used = count.value_or(static_cast<int>(points.size()));
  const int drawn = segments.value_or(used - 1);
  if (used < 2 || used > static_cast<int>(points.size()) || offset < 0 || drawn < 1 ||
      offset + drawn > used - 1) {
    return GraphicsStatus::InvalidParameter;
  }
  // Points past used neither shape nor join the spline; the wanted run is then cut out of the
  // built segments.
  const std::vector<BezierSegment> all =
      CardinalSplineSegments(points.first(static_cast<std::size_t>(used)), tension);
  const auto wanted =
      std::span(all).subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(drawn));
  handle_->setPen(*pen.GetHandle());
  handle_->setBrush(Qt::NoBrush);
  handle_->drawPath(CurvePath(wanted));
  return GraphicsStatus::Ok;
}

}  // namespace zembrin
