/*
 * Tests a thin drawing layer over Qt: colour conversion to ARGB, pen and surface objects whose
 * calls return a GraphicsStatus, and a curve call with range checks. The fixture starts the
 * library before each test and stops it after. Pens and surfaces made outside that window report
 * NotInitialized. A surface on a window can be made only while that window paints. Render
 * therefore runs the test's drawing inside the probe's paint event and returns the grabbed pixels
 * for the probe helpers to inspect.
 */
#include "drawing/Graphics.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPen>
#include <optional>
#include <vector>

#include "tests/drawing/RenderProbe.h"

namespace zembrin {
namespace {

using testing::CurveNear;
using testing::NothingNear;
using testing::PaintProbe;

// Alpha in the top byte, then red, green and blue.
constexpr Argb kOpaqueYellow = 0xFFFFFF00;

// The input colour has red in the low byte; the top byte plays no part. Alpha runs from 0 to 255.
struct ArgbCase {
  const char* name;
  std::uint32_t colour;
  int alpha;
  Argb expected;
};

const ArgbCase kArgbCases[] = {
    {"yellow", 0x0000FFFF, 255, 0xFFFFFF00},
    {"rising red", 0x005050FF, 255, 0xFFFF5050},
    {"black", 0x00000000, 255, 0xFF000000},
    {"sky blue", 0x00F4E202, 255, 0xFF02E2F4},
    {"top byte ignored", 0xAB0000FF, 255, 0xFFFF0000},
    {"half transparent blue", 0x00FF0000, 128, 0x800000FF},
};

// "sky blue" 0x00F4E202 has red 02, green E2 and blue F4, so it becomes 0xFF02E2F4. The alpha
// argument alone fills the top byte, as 128 gives 0x80.
TEST(ColorToArgb, SwapsRedAndBlueUnderTheAlpha) {
  for (const ArgbCase& row : kArgbCases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ColorToArgb(row.colour, row.alpha), row.expected);
  }
}

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override { StartGraphics(); }
  void TearDown() override { StopGraphics(); }

  // Runs `draw` inside the probe's paint event and returns what the probe shows.
  QImage Render(const std::function<void(QWidget*)>& draw) {
    probe.onPaint = draw;
    probe.show();
    // grab() renders the widget, which calls paintEvent and so runs `draw` before Render returns.
    return probe.grab().toImage();
  }

  PaintProbe probe;
};

// Releasing is idempotent: on an object never created, on one just released, and on a surface that
// never had a window.
TEST_F(GraphicsTest, ReleasingAnEmptyOrReleasedObjectDoesNothing) {
  PenObject pen;
  pen.ReleaseHandle();
  EXPECT_EQ(pen.GetHandle(), nullptr);
  ASSERT_EQ(pen.CreatePen(kOpaqueYellow, 1.0F), GraphicsStatus::Ok);
  pen.ReleaseHandle();
  pen.ReleaseHandle();
  EXPECT_EQ(pen.GetHandle(), nullptr);

  GraphicsObject graphics;
  graphics.ReleaseHandle();
  graphics.ReleaseHandle();
  EXPECT_EQ(graphics.GetHandle(), nullptr);
}

TEST_F(GraphicsTest, CreatePenReplacesThePenItHeld) {
  PenObject pen;
  ASSERT_EQ(pen.CreatePen(0xFFFF0000, 1.0F), GraphicsStatus::Ok);
  ASSERT_EQ(pen.CreatePen(0xFF00FF00, 2.0F), GraphicsStatus::Ok);
  ASSERT_NE(pen.GetHandle(), nullptr);
  // The handle shows the second pen, green at width 2, not the first red one.
  EXPECT_EQ(pen.GetHandle()->color().rgba(), 0xFF00FF00);
  EXPECT_EQ(pen.GetHandle()->widthF(), 2.0);
}

TEST_F(GraphicsTest, NothingIsMadeOutsideTheStartedLibrary) {
  PenObject pen;
  ASSERT_EQ(pen.CreatePen(kOpaqueYellow, 1.0F), GraphicsStatus::Ok);
  // TearDown stops the library once more, so StopGraphics must accept being called while already
  // stopped.
  StopGraphics();
  EXPECT_EQ(pen.CreatePen(kOpaqueYellow, 1.0F), GraphicsStatus::NotInitialized);
  EXPECT_EQ(pen.GetHandle(), nullptr);  // the failed creation still released the old pen
  std::optional<GraphicsStatus> status;
  // Even inside a real paint event, a surface cannot be made while the library is stopped.
  Render([&status](QWidget* window) {
    GraphicsObject graphics;
    status = graphics.CreateFromWindow(window);
    EXPECT_EQ(graphics.GetHandle(), nullptr);
  });
  EXPECT_EQ(status, GraphicsStatus::NotInitialized);
}

TEST_F(GraphicsTest, AWindowIsDrawnOnOnlyInsideItsPaintEvent) {
  GraphicsObject graphics;
  // Outside any paint event a real window gives WrongState, while a null window gives
  // InvalidParameter.
  EXPECT_EQ(graphics.CreateFromWindow(&probe), GraphicsStatus::WrongState);
  EXPECT_EQ(graphics.GetHandle(), nullptr);
  EXPECT_EQ(graphics.CreateFromWindow(nullptr), GraphicsStatus::InvalidParameter);

  std::optional<GraphicsStatus> status;
  Render([&status](QWidget* window) {
    GraphicsObject inside;
    status = inside.CreateFromWindow(window);
    EXPECT_NE(inside.GetHandle(), nullptr);
  });
  EXPECT_EQ(status, GraphicsStatus::Ok);
}

struct SmoothingCase {
  const char* name;
  int mode;
  GraphicsStatus status;
  bool antialiased;
};

const SmoothingCase kSmoothingCases[] = {
    {"anti-alias", kSmoothingAntiAlias, GraphicsStatus::Ok, true},
    {"high quality", kSmoothingHighQuality, GraphicsStatus::Ok, true},
    {"none", kSmoothingNone, GraphicsStatus::Ok, false},
    {"default", kSmoothingDefault, GraphicsStatus::Ok, false},
    {"unknown mode", 99, GraphicsStatus::InvalidParameter, false},
};

// Anti-alias and high quality both turn on Qt's anti-aliasing hint; none and default leave it off.
// An unknown mode like 99 is refused and leaves the hint off.
TEST_F(GraphicsTest, SmoothingModeSwitchesAntiAliasing) {
  for (const SmoothingCase& row : kSmoothingCases) {
    SCOPED_TRACE(row.name);
    Render([&row](QWidget* window) {
      GraphicsObject graphics;
      ASSERT_EQ(graphics.CreateFromWindow(window), GraphicsStatus::Ok);
      EXPECT_EQ(graphics.SetSmoothingMode(row.mode), row.status);
      EXPECT_EQ(graphics.GetHandle()->testRenderHint(QPainter::Antialiasing), row.antialiased);
    });
  }
  GraphicsObject empty;
  // A surface that was never created refuses every mode.
  EXPECT_EQ(empty.SetSmoothingMode(kSmoothingAntiAlias), GraphicsStatus::InvalidParameter);
}

// count and segments are passed through as std::nullopt when unset. offset indexes the first point
// drawn.
struct CurveCallCase {
  const char* name;
  std::vector<CurvePoint> points;
  std::optional<int> count;
  int offset;
  std::optional<int> segments;
  GraphicsStatus status;
};

const CurveCallCase kCurveCallCases[] = {
    {"no point", {}, std::nullopt, 0, std::nullopt, GraphicsStatus::InvalidParameter},
    {"one point", {{60, 40}}, std::nullopt, 0, std::nullopt, GraphicsStatus::InvalidParameter},
    {"two points", {{10, 10}, {110, 70}}, std::nullopt, 0, std::nullopt, GraphicsStatus::Ok},
    {"count beyond the list",
     {{10, 10}, {110, 70}},
     3,
     0,
     std::nullopt,
     GraphicsStatus::InvalidParameter},
    {"segments beyond the count",
     {{10, 10}, {60, 40}, {110, 70}},
     std::nullopt,
     1,
     2,
     GraphicsStatus::InvalidParameter},
    {"negative offset",
     {{10, 10}, {60, 40}, {110, 70}},
     std::nullopt,
     -1,
     1,
     GraphicsStatus::InvalidParameter},
    {"no segment",
     {{10, 10}, {60, 40}, {110, 70}},
     std::nullopt,
     0,
     0,
     GraphicsStatus::InvalidParameter},
};

TEST_F(GraphicsTest, DrawCurveChecksItsArguments) {
  for (const CurveCallCase& row : kCurveCallCases) {
    SCOPED_TRACE(row.name);
    std::optional<GraphicsStatus> status;
    const QImage image = Render([&row, &status](QWidget* window) {
      GraphicsObject graphics;
      PenObject pen;
      graphics.CreateFromWindow(window);
      pen.CreatePen(kOpaqueYellow, 1.0F);
      status = graphics.DrawCurve(pen, row.points, row.count, row.offset, row.segments);
    });
    EXPECT_EQ(status, row.status);
    // A refused call must also leave no green near any of its input points.
    if (row.status != GraphicsStatus::Ok) {
      for (const CurvePoint& point : row.points) EXPECT_TRUE(NothingNear(image, point.x, point.y));
    }
  }
}

// The first call has no surface, since it runs outside a paint event. The second has a surface but
// a pen that was never created.
TEST_F(GraphicsTest, DrawCurveWithoutSurfaceOrPenFails) {
  const std::vector<CurvePoint> points{{10, 10}, {110, 70}};
  GraphicsObject graphics;
  PenObject pen;
  pen.CreatePen(kOpaqueYellow, 1.0F);
  EXPECT_EQ(graphics.DrawCurve(pen, points), GraphicsStatus::InvalidParameter);
  Render([&points](QWidget* window) {
    GraphicsObject inside;
    PenObject noPen;
    inside.CreateFromWindow(window);
    EXPECT_EQ(inside.DrawCurve(noPen, points), GraphicsStatus::InvalidParameter);
  });
}

TEST_F(GraphicsTest, TwoPointsDrawAStraightSegment) {
  const std::vector<CurvePoint> points{{10, 10}, {110, 70}};
  const QImage image = Render([&points](QWidget* window) {
    GraphicsObject graphics;
    PenObject pen;
    graphics.CreateFromWindow(window);
    pen.CreatePen(kOpaqueYellow, 1.0F);
    graphics.SetSmoothingMode(kSmoothingAntiAlias);
    graphics.DrawCurve(pen, points);
  });
  for (double t : {0.1, 0.25, 0.5, 0.75, 0.9}) {
    SCOPED_TRACE(t);
    // At t=0.5 the point is (60,40). The two bare points at 500 and 501 lie on opposite sides of
    // the line.
    EXPECT_TRUE(CurveNear(image, 10 + 100 * t, 10 + 60 * t));
  }
  EXPECT_TRUE(NothingNear(image, 30, 60));
  EXPECT_TRUE(NothingNear(image, 90, 15));
}

TEST_F(GraphicsTest, OffsetAndSegmentsPickPartOfTheCurve) {
  const std::vector<CurvePoint> points{{10, 70}, {60, 10}, {110, 70}};
  const QImage image = Render([&points](QWidget* window) {
    GraphicsObject graphics;
    PenObject pen;
    graphics.CreateFromWindow(window);
    pen.CreatePen(kOpaqueYellow, 1.0F);
    // Offset 1 and one segment draw only from points[1] to points[2]: the right half of the arch,
    // leaving (10,70) bare.
    EXPECT_EQ(graphics.DrawCurve(pen, points, std::nullopt, 1, 1), GraphicsStatus::Ok);
  });
  EXPECT_TRUE(CurveNear(image, 60, 10));
  EXPECT_TRUE(CurveNear(image, 110, 70));
  EXPECT_TRUE(NothingNear(image, 10, 70));
}

}  // namespace
}  // namespace zembrin
