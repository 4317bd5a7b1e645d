// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/CurvePainter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QTableWidget>
#include <memory>
#include <vector>

#include "tests/drawing/RenderProbe.h"

namespace zembrin {
namespace {

using testing::CurveNear;
using testing::NothingNear;

// In this colour layout red is the low byte, so 0x0000FFFF is full red plus full green, which is
// yellow. The render probe looks only for green.
constexpr std::uint32_t kYellow = 0x0000FFFF;

// A chart grid as the trend pages have it: black cells 30 pixels wide, dark-red lines.
std::unique_ptr<QTableWidget> MakeChartGrid(int rows, int columns, const QColor& lines) {
  auto grid = std::make_unique<QTableWidget>(rows, columns);
  // With the headers hidden, the scroll bars off and no frame, the viewport's cells start at its
  // origin. The viewport is then 600 by 264 pixels for 20 columns and 8 rows.
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setDefaultSectionSize(30);
  grid->verticalHeader()->setDefaultSectionSize(33);
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setFrameShape(QFrame::NoFrame);
  QPalette palette = grid->palette();
  palette.setColor(QPalette::Base, Qt::black);
  palette.setColor(QPalette::Text, Qt::red);
  grid->setPalette(palette);
  // The gridline colour comes from the style sheet; the palette's Text colour does not set it.
  grid->setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; }").arg(lines.name()));
  grid->resize(columns * 30, rows * 33);
  grid->show();
  return grid;
}

// Grabs the viewport, the widget the painter is attached to, so the image holds the curve over the
// cells.
QImage Grab(QTableWidget& grid) {
  return grid.viewport()->grab().toImage();
}

std::vector<CurvePoint> ZigZag(int count) {
  std::vector<CurvePoint> points;
  // Odd i lies at y 200 and even i at y 30. For example, three points give (30,200), (60,30) and
  // (90,200).
  for (int i = 1; i <= count; ++i) points.push_back({30.0F * i, i % 2 == 0 ? 30.0F : 200.0F});
  return points;
}

void SetCurve(std::vector<CurvePoint> points) {
  CurrentTrendCurve() = TrendCurve{kYellow, 1, std::move(points), {}};
}

class CurvePainterTest : public ::testing::Test {
 protected:
  // TearDown frees the state even in tests that already freed it, so FreeCurveState has to accept
  // a second call.
  void SetUp() override { InitCurveState(); }
  void TearDown() override { FreeCurveState(); }
  // Built in the constructor, so the grid already exists when SetUp calls InitCurveState.
  std::unique_ptr<QTableWidget> grid = MakeChartGrid(8, 20, QColor(0xA6, 0, 0));
};

// The untouched state holds colour 0, width 0 and a single default point. Attaching must leave the
// image pixel-for-pixel as it was.
TEST_F(CurvePainterTest, StartsWithOnePointThatDrawsNothing) {
  const TrendCurve& curve = CurrentTrendCurve();
  EXPECT_EQ(curve.colour, 0U);
  EXPECT_EQ(curve.penWidth, 0);
  EXPECT_EQ(curve.points, std::vector<CurvePoint>{CurvePoint{}});

  grid->setItem(1, 1, new QTableWidgetItem(QStringLiteral("42")));
  const QImage plain = Grab(*grid);
  Attach(grid->viewport());
  EXPECT_EQ(Grab(*grid), plain);
}

TEST_F(CurvePainterTest, TwoPointsDrawAStraightSegmentOverTheGrid) {
  const QImage plain = Grab(*grid);
  Attach(grid->viewport());
  SetCurve({{30, 200}, {330, 50}});
  const QImage drawn = Grab(*grid);
  for (double t : {0.0, 0.2, 0.5, 0.8, 1.0}) {
    SCOPED_TRACE(t);
    // The segment runs from (30,200) to (330,50). At t=0.5 that is (180,125).
    EXPECT_TRUE(CurveNear(drawn, 30 + 300 * t, 200 - 150 * t));
  }
  // The grid painted itself first: its lines away from the curve are untouched.
  EXPECT_EQ(drawn.pixel(449, 100), plain.pixel(449, 100));
  // Proves the pixel compared above is a dark-red gridline and not plain black. The equality
  // therefore shows the grid's own painting survived.
  EXPECT_EQ(QColor(plain.pixel(449, 100)).red(), 0xA6);
  // Where the line crosses x=200, its y is about 115, far from y 30.
  EXPECT_TRUE(NothingNear(drawn, 200, 30));
}

TEST_F(CurvePainterTest, TwentyPointsPassThroughEveryPoint) {
  Attach(grid->viewport());
  const std::vector<CurvePoint> points = ZigZag(20);
  SetCurve(points);
  const QImage drawn = Grab(*grid);
  for (const CurvePoint& point : points) {
    SCOPED_TRACE(point.x);
    // Looks one pixel to the left of each point, within the probe's radius of one pixel.
    EXPECT_TRUE(CurveNear(drawn, point.x - 1, point.y));
  }
  // Lies below 200, the zigzag's lowest y.
  EXPECT_TRUE(NothingNear(drawn, 45, 250));
}

// Attaching records nothing per grid: each grid's cell text stays as it was, and both then draw
// the same current curve.
TEST_F(CurvePainterTest, EachGridKeepsItsOwnPainting) {
  auto other = MakeChartGrid(5, 10, QColor(0, 0, 0xFF));
  other->setItem(2, 3, new QTableWidgetItem(QStringLiteral("7")));
  const QImage plainAccount = Grab(*grid);
  const QImage plainFlow = Grab(*other);
  Attach(grid->viewport());
  Attach(other->viewport());
  EXPECT_EQ(Grab(*grid), plainAccount);
  EXPECT_EQ(Grab(*other), plainFlow);

  // Both grids always draw the one current curve.
  SetCurve({{30, 20}, {270, 120}});
  // (150,70) is the midpoint of (30,20)-(270,120).
  EXPECT_TRUE(CurveNear(Grab(*grid), 150, 70));
  EXPECT_TRUE(CurveNear(Grab(*other), 150, 70));
}

TEST_F(CurvePainterTest, AttachingTwiceDrawsOnce) {
  Attach(grid->viewport());
  SetCurve(ZigZag(6));
  const QImage once = Grab(*grid);
  // A second Attach on the same viewport must not add a second painting of the curve.
  Attach(grid->viewport());
  EXPECT_EQ(Grab(*grid), once);
}

TEST_F(CurvePainterTest, FreeCurveStateTakesThePainterOff) {
  const QImage plain = Grab(*grid);
  Attach(grid->viewport());
  FreeCurveState();
  SetCurve(ZigZag(6));
  EXPECT_EQ(Grab(*grid), plain);
}

// The first grid is gone before FreeCurveState, which must pass over it. A fresh init-and-attach
// cycle on a new grid then draws normally.
TEST_F(CurvePainterTest, AGridDestroyedFirstIsSkippedOnRelease) {
  Attach(grid->viewport());
  grid.reset();
  FreeCurveState();
  InitCurveState();
  auto next = MakeChartGrid(8, 20, QColor(0xA6, 0, 0));
  Attach(next->viewport());
  SetCurve({{30, 200}, {330, 50}});
  EXPECT_TRUE(CurveNear(Grab(*next), 180, 125));
}

// The window's own handling, recorded.
class RecordingWindow : public QWidget {
 public:
  // Mouse tracking makes the window receive moves with no button held.
  RecordingWindow() { setMouseTracking(true); }
  std::vector<QPointF> moves;
  std::vector<int> keys;

 protected:
  void mouseMoveEvent(QMouseEvent* event) override {
    moves.push_back(event->position());
    event->accept();
  }
  void keyPressEvent(QKeyEvent* event) override {
    keys.push_back(event->key());
    // Moves are accepted and keys ignored, so the comparison covers both outcomes of delivery.
    event->ignore();
  }
};

// Holds, for each event, what sendEvent returned and whether the event ended accepted.
struct Delivery {
  bool moveResult;
  bool moveAccepted;
  bool keyResult;
  bool keyAccepted;
  friend bool operator==(const Delivery&, const Delivery&) = default;
};

Delivery Deliver(QWidget& window) {
  QMouseEvent move(QEvent::MouseMove, QPointF(12.5, 7), QPointF(12.5, 7), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  const bool moveResult = QCoreApplication::sendEvent(&window, &move);
  const bool keyResult = QCoreApplication::sendEvent(&window, &key);
  return {moveResult, move.isAccepted(), keyResult, key.isAccepted()};
}

// The painted window must return the same results and record the same events as the plain one: the
// painter lets non-paint events through.
TEST_F(CurvePainterTest, OtherEventsReachTheWindowUnchanged) {
  RecordingWindow plain;
  RecordingWindow painted;
  Attach(&painted);
  SetCurve(ZigZag(4));
  const Delivery expected = Deliver(plain);
  EXPECT_EQ(Deliver(painted), expected);
  EXPECT_TRUE(expected.moveAccepted);
  EXPECT_FALSE(expected.keyAccepted);
  EXPECT_EQ(painted.moves, std::vector<QPointF>{QPointF(12.5, 7)});
  EXPECT_EQ(painted.keys, std::vector<int>{Qt::Key_A});
}

}  // namespace
}  // namespace zembrin
