// SPDX-License-Identifier: GPL-3.0-or-later
// The window on a screen of twice the pixel density: every curve, bar and line lands on the same
// logical points as at scale 1, drawn with twice the pixels instead of enlarged.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QPixmap>

#include "components/BarChartLayout.h"
#include "components/SimpleWidgets.h"
#include "tests/desktop-export/ChartForm.h"

namespace zembrin {
namespace {

using export_test::ChartForm;
using export_test::CurveYellowNear;

// The device-pixel ratio ScaledTestMain sets through QT_SCALE_FACTOR. A logical coordinate times
// kScale gives the device pixel that the checks below probe.
constexpr int kScale = 2;

// Coordinates are device pixels of the grabbed image, not logical points.
QColor At(const QImage& image, int x, int y) {
  return image.pixelColor(x, y);
}

// ChartForm plus a helper that brings one tab page forward, shows the window and grabs all of it
// at device resolution.
class ScaledPages : public ChartForm {
 protected:
  QImage ShowPage(int page) {
    form.高级选择夹1.SetCurrentPage(page);
    form.Show();
    // Runs pending events so the grab sees the window after the page change and the show.
    QCoreApplication::processEvents();
    return form.窗口.Widget()->grab().toImage();
  }
};

TEST_F(ScaledPages, TheWindowIsDrawnWithTwiceThePixels) {
  // Asserted rather than expected: without the doubled ratio every device coordinate below would
  // point at the wrong pixel.
  ASSERT_EQ(qApp->devicePixelRatio(), 2.0);
  const QImage shot = ShowPage(0);
  EXPECT_EQ(shot.size(), form.窗口.Widget()->size() * kScale);
}

TEST_F(ScaledPages, NetFlowCurvePassesTheSameLogicalPoints) {
  ChartNetFlow({"100", "-50", "25", "0"});
  const std::vector<CurvePoint> logical{{150, 31}, {300, 151}, {450, 91}, {600, 111}};
  // The logical points are checked before anything is drawn, so a failure in the pixel checks
  // below comes from drawing and not from the points.
  ASSERT_EQ(CurrentTrendCurve().points, logical);
  ShowPage(5);

  QWidget* surface = form.高级表格_净流.Viewport();
  const QImage drawn = surface->grab().toImage();
  ASSERT_EQ(drawn.size(), surface->size() * kScale);
  for (const CurvePoint& point : logical) {
    // The last point sits at logical x 600, the viewport's right side. Clamping keeps the probed
    // column inside the image, two columns short of its edge.
    const int x = std::min(static_cast<int>(point.x) * kScale, drawn.width() - 2);
    EXPECT_TRUE(CurveYellowNear(drawn, x, static_cast<int>(point.y) * kScale))
        << point.x << "," << point.y;
  }
  EXPECT_FALSE(CurveYellowNear(drawn, 150 * kScale, 150 * kScale)) << "off the curve";
  // Device pixel (150,31) is where the curve would begin if it were drawn at its logical
  // coordinates without the doubling. No yellow there shows the curve was scaled rather than drawn
  // 1:1.
  EXPECT_FALSE(CurveYellowNear(drawn, 150, 31)) << "where a curve drawn 1:1 would start";
}

TEST_F(ScaledPages, HolderBarsAndTheirBaseFillWholeLogicalPixels) {
  // The six values are set bar by bar through the current-bar index. The layout is then recomputed
  // from the chart's own width, height and the same values, so the test knows in logical pixels
  // where each bar was drawn.
  BarChartControl& chart = form.柱状图控件_明细;
  const std::vector<double> values{10, 15, 20, 25, 30, 35};
  for (int b = 0; b < 6; ++b) {
    chart.SetCurrentBar(b);
    chart.SetBarValue(values[static_cast<std::size_t>(b)]);
  }
  ShowPage(3);
  const QImage drawn = chart.Widget()->grab().toImage();
  ASSERT_EQ(drawn.size(), chart.Widget()->size() * kScale);
  const BarChartLayout layout = LayOutBarChart(chart.Width(), chart.Height(), values);
  const Box& bar = layout.bars[2];
  const int left = bar.left * kScale;
  const int top = bar.top * kScale;
  const int middle = (bar.left + bar.width / 2) * kScale;
  // The bar's first device column and row must be coloured and the device pixel just outside must
  // be black. This shows the bar's edge falls exactly on the doubled logical edge, with no
  // half-covered pixel between.
  EXPECT_GE(At(drawn, left, top + 10).red(), 0x70) << "the bar's first device column";
  EXPECT_EQ(At(drawn, left - 1, top + 10), QColor(Qt::black)) << "just left of the bar";
  EXPECT_GE(At(drawn, middle, top).red(), 0xF0) << "the bar's first device row";
  EXPECT_EQ(At(drawn, middle, top - 1), QColor(Qt::black)) << "just above the bar";

  const int base = (layout.captions.front().top - 2) * kScale;  // the row under the bars
  const int beside = 4;                                         // left of every bar
  // The base line is one logical pixel thick, so exactly two device rows, base and base+1, carry
  // its colour and the rows on either side stay black.
  EXPECT_EQ(At(drawn, beside, base - 1), QColor(Qt::black));
  EXPECT_EQ(At(drawn, beside, base), QColor(0x40, 0, 0));
  EXPECT_EQ(At(drawn, beside, base + 1), QColor(0x40, 0, 0));
  EXPECT_EQ(At(drawn, beside, base + 2), QColor(Qt::black));
}

// A parentless 10×6 frame grabs as 20×12 device pixels. Its one-logical-pixel outline must fill
// the two outermost device pixels on every side and leave the third one in unpainted.
TEST(ScaledFrame, TheOutlineFillsTheEdgePixels) {
  FrameWidget frame(nullptr, QColor(Qt::red));
  frame.resize(10, 6);
  const QImage drawn = frame.grab().toImage();
  ASSERT_EQ(drawn.size(), QSize(20, 12));
  struct Pixel {
    const char* name;
    int x, y;
    bool line;
  };
  const Pixel pixels[] = {
      {"top edge", 9, 0, true},
      {"top edge, second row", 9, 1, true},
      {"inside the top", 9, 2, false},
      {"bottom edge", 9, 11, true},
      {"bottom edge, first row", 9, 10, true},
      {"inside the bottom", 9, 9, false},
      {"left edge", 0, 5, true},
      {"left edge, second column", 1, 5, true},
      {"inside the left", 2, 5, false},
      {"right edge", 19, 5, true},
      {"right edge, first column", 18, 5, true},
      {"inside the right", 17, 5, false},
  };
  for (const Pixel& pixel : pixels) {
    SCOPED_TRACE(pixel.name);
    EXPECT_EQ(At(drawn, pixel.x, pixel.y) == QColor(Qt::red), pixel.line);
  }
}

TEST(ScaledPicture, TheSimulateMarkIsMadeWithTwiceThePixels) {
  // A 20×20 image at ratio 2 is a 10×10 logical picture.
  const QImage mark = SimulateNormalPicture().toImage();
  ASSERT_EQ(mark.size(), QSize(20, 20));
  EXPECT_EQ(mark.devicePixelRatio(), 2.0);
  // The tip of the diamond is two device pixels wide, not a doubled logical pixel pair.
  EXPECT_EQ(At(mark, 8, 2), QColor(Qt::black));
  EXPECT_NE(At(mark, 9, 2), QColor(Qt::black));
  EXPECT_NE(At(mark, 10, 2), QColor(Qt::black));
  EXPECT_EQ(At(mark, 11, 2), QColor(Qt::black));
  // The pixel just above the tip belongs to the border.
  EXPECT_EQ(At(mark, 9, 1), QColor(Qt::black)) << "one logical pixel of black border";
}

}  // namespace
}  // namespace zembrin
