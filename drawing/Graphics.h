// Drawing surfaces and pens over QPainter. Each object owns at most one drawing resource, made
// by its creating operation and released exactly once; the objects cannot be copied.
//
// The drawing library is started with the main window and stopped when it closes; surfaces
// and pens can be made only in between.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "drawing/CurvePoint.h"

class QPainter;
class QPen;
class QWidget;

namespace zembrin {

// Results of the drawing operations; the numbers follow the usual drawing-library codes.
enum class GraphicsStatus : int {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  WrongState = 8,
  NotInitialized = 18,
};

using Argb = std::uint32_t;  // 0xAARRGGBB

// Smoothing modes of SetSmoothingMode.
inline constexpr int kSmoothingDefault = 0;
inline constexpr int kSmoothingHighSpeed = 1;
inline constexpr int kSmoothingHighQuality = 2;
inline constexpr int kSmoothingNone = 3;
inline constexpr int kSmoothingAntiAlias = 4;
inline constexpr int kSmoothingAntiAlias8x8 = 5;

inline constexpr float kDefaultCurveTension = 0.5F;

// A colour 0x00BBGGRR (its top byte ignored) as 0xAARRGGBB with the given alpha.
Argb ColorToArgb(std::uint32_t colour, int alpha);

// Called when the main window is created and when it closes.
GraphicsStatus StartGraphics();
void StopGraphics();
bool GraphicsStarted();

class PenObject {
 public:
  PenObject();
  ~PenObject();
  PenObject(const PenObject&) = delete;
  PenObject& operator=(const PenObject&) = delete;

  void ReleaseHandle();
  void AttachHandle(std::unique_ptr<QPen> handle);  // releases the pen held before
  const QPen* GetHandle() const { return handle_.get(); }

  // A solid pen of that colour and width in pixels. On failure the object holds nothing.
  GraphicsStatus CreatePen(Argb colour, float width);

 private:
  std::unique_ptr<QPen> handle_;
};

class GraphicsObject {
 public:
  GraphicsObject();
  ~GraphicsObject();
  GraphicsObject(const GraphicsObject&) = delete;
  GraphicsObject& operator=(const GraphicsObject&) = delete;

  void ReleaseHandle();
  void AttachHandle(std::unique_ptr<QPainter> handle);  // releases the surface held before
  QPainter* GetHandle() const { return handle_.get(); }

  // A surface on the window's client area. Qt lets a widget be drawn on only while it handles
  // its paint event, so anywhere else this fails with WrongState and the object holds nothing.
  GraphicsStatus CreateFromWindow(QWidget* window);
  GraphicsStatus SetSmoothingMode(int mode);

  // A cardinal spline through points[offset] .. points[offset + segments], shaped by the
  // first `count` points. Defaults: every point, offset 0, count - 1 segments, tension 0.5.
  // Fewer than two points draw nothing.
  GraphicsStatus DrawCurve(const PenObject& pen, std::span<const CurvePoint> points,
                           std::optional<int> count = std::nullopt, int offset = 0,
                           std::optional<int> segments = std::nullopt,
                           float tension = kDefaultCurveTension);

 private:
  std::unique_ptr<QPainter> handle_;
};

}  // namespace zembrin
