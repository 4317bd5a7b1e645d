// SPDX-License-Identifier: GPL-3.0-or-later
// Values under a resting mouse: the nearest curve point and its label on the chart grids, the
// bar and its class on the holder chart, and the tooltips the user sees.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <QApplication>
#include <QHelpEvent>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <optional>
#include <string>
#include <vector>

#include "components/HoverValues.h"
#include "queries/RetailTrend.h"
#include "tests/desktop-export/ChartForm.h"
#include "tests/support/WindowQueries.h"

namespace zembrin {
namespace {

using export_test::ChartForm;

// The cases put the reach at 8 pixels, inclusive. (150,39) is exactly 8 below (150,31) and
// matches, while 39.5 does not. (303,147) is 5 away from (300,151). At (457,91) the point at 460
// is nearer (3 against 7). At (455,91) both are 5 away and the earlier index, 2, wins.
TEST(NearestPoint, TheClosestPointWithinReach) {
  const std::vector<CurvePoint> points{{150, 31}, {300, 151}, {450, 91}, {460, 91}};
  struct Case {
    const char* name;
    CurvePoint at;
    std::optional<std::size_t> expected;
  };
  const Case cases[] = {
      {"on a point", {300, 151}, 1},
      {"a few pixels off", {303, 147}, 1},
      {"exactly at the reach", {150, 39}, 0},
      {"just beyond the reach", {150, 39.5F}, std::nullopt},
      {"between two close points, the nearer", {457, 91}, 3},
      {"half way between two points, the earlier", {455, 91}, 2},
      {"far from every point", {220, 90}, std::nullopt},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(NearestPoint(points, row.at), row.expected);
  }
  // No points, no match, rather than an index into an empty vector.
  EXPECT_EQ(NearestPoint({}, CurvePoint{0, 0}), std::nullopt);
}

// The curve has three points but only two labels. A point with no label gives an empty tip even
// when the mouse is on it, and so does the default curve with no points. (31,29) is within reach
// of (30,30), so it still finds "first".
TEST(CurveTipAt, OnlyLabelledPointsHaveATip) {
  TrendCurve curve;
  curve.points = {{30, 30}, {60, 200}, {90, 100}};
  curve.labels = {"first", "second"};
  EXPECT_EQ(CurveTipAt(curve, {31, 29}), "first");
  EXPECT_EQ(CurveTipAt(curve, {60, 195}), "second");
  EXPECT_EQ(CurveTipAt(curve, {90, 100}), "") << "the third point has no label";
  EXPECT_EQ(CurveTipAt(TrendCurve{}, {0, 0}), "") << "the empty curve of the program's start";
}

// The expected names drop the spaces inside a name as well as those before and after the caption.
// A caption of nothing but spaces yields no names, not one empty name.
TEST(ClassNames, TheNamesOfTheClassLabel) {
  struct Case {
    const char* name;
    Text caption;
    TextArray expected;
  };
  const Case cases[] = {
      {"the design caption",
       Gbk(u8"普  通        主  力        超大户        大  户        中  户        散  户"),
       {Gbk(u8"普通"), Gbk(u8"主力"), Gbk(u8"超大户"), Gbk(u8"大户"), Gbk(u8"中户"),
        Gbk(u8"散户")}},
      {"spaces around the names", Gbk(u8"   普  通     散  户   "), {Gbk(u8"普通"), Gbk(u8"散户")}},
      {"one name", "single", {"single"}},
      {"nothing but spaces", "     ", {}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ClassNames(row.caption), row.expected);
  }
}

// Read through the cases, a bar covers x from left up to but not including left+width, and y from
// top up to but not including top+height. So (30,100) misses the first bar and (15,49) lies above
// it. A bar of height 0 can never be hit.
TEST(BarAt, TheBarUnderThePoint) {
  BarChartLayout layout;
  layout.bars = {{10, 50, 20, 100}, {40, 150, 20, 0}, {70, 140, 20, 10}};
  struct Case {
    const char* name;
    int x, y;
    std::optional<int> expected;
  };
  const Case cases[] = {
      {"inside the first bar", 15, 100, 0},
      {"its top left pixel", 10, 50, 0},
      {"one pixel right of it", 30, 100, std::nullopt},
      {"above the bar", 15, 49, std::nullopt},
      {"over a bar of no height", 45, 150, std::nullopt},
      {"inside a short bar", 80, 145, 2},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(BarAt(layout, row.x, row.y), row.expected);
  }
}

// The tip is the class name, a space, then the caption, when the index has both. An index with a
// caption but no class name gives the caption alone. An index with no caption, past the end or
// negative, gives the empty string.
TEST(BarTip, ClassAndCaption) {
  const TextArray names{Gbk(u8"普通"), Gbk(u8"主力")};
  const TextArray captions{"59.5%", "40.5%", "10%"};
  EXPECT_EQ(BarTip(names, captions, 1), Gbk(u8"主力 40.5%"));
  EXPECT_EQ(BarTip(names, captions, 2), "10%") << "a bar the label names no class for";
  EXPECT_EQ(BarTip(names, captions, 3), "");
  EXPECT_EQ(BarTip(names, captions, -1), "");
}

// The tooltip event Qt sends after the mouse rests at `at` over `widget`.
bool RestMouse(QWidget* widget, QPoint at) {
  QHelpEvent rest(QEvent::ToolTip, at, widget->mapToGlobal(at));
  QApplication::sendEvent(widget, &rest);
  // sendEvent delivers the event before returning, so visibility here says whether the widget
  // answered with a tip. Callers assert it before reading the text.
  return QToolTip::isVisible();
}

QString Utf8(std::u8string_view text) {
  // The size is cast because QString takes qsizetype while size() is unsigned.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// What the user reads in the tooltip, whether it was handed over as plain or escaped text.
QString ShownTip() {
  const QString tip = QToolTip::text();
  // mightBeRichText is a guess by Qt. A tip handed over as escaped HTML is turned back into plain
  // text, so both forms compare equal to the label.
  return Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText() : tip;
}

using HoverTips = ChartForm;

TEST_F(HoverTips, NetFlowPointShowsItsDayAndValue) {
  // The tip is checked first as a string, then through the real viewport. (302,148) is within
  // reach of the second point, (150,33) of the first. The day in the label falls by one from each
  // point to the next.
  ChartNetFlow({"100", "-50", "25", "0"});  // points (150,31) (300,151) (450,91) (600,111)
  EXPECT_EQ(CurveTipAt(CurrentTrendCurve(), {300, 151}), Gbk(u8"2026-12-13 净流入 -50"));
  form.高级选择夹1.SetCurrentPage(5);
  form.Show();
  ASSERT_TRUE(RestMouse(form.高级表格_净流.Viewport(), {302, 148}));
  EXPECT_EQ(ShownTip(), Utf8(u8"2026-12-13 净流入 -50"));
  ASSERT_TRUE(RestMouse(form.高级表格_净流.Viewport(), {150, 33}));
  EXPECT_EQ(ShownTip(), Utf8(u8"2026-12-14 净流入 100"));
  // Hidden so the tip does not carry into the next test.
  QToolTip::hideText();
}

TEST_F(HoverTips, RealTimePointShowsItsTime) {
  form.单选框_实时.SetSelected(true);
  // Flow rows 1 and 2 get a time in column 0 and a net value in column 9. The expected tips put
  // the later row on point 0, so the curve runs from the last row back.
  testing::ChartableFlow(state, 2);
  testing::SetFlowCell(state.flow, 1, 0, "14:55");
  testing::SetFlowCell(state.flow, 1, 9, "-3.5");
  testing::SetFlowCell(state.flow, 2, 0, "15:00");
  testing::SetFlowCell(state.flow, 2, 9, "7");
  DrawNetFlowTrend(form, state);
  const TrendCurve& curve = CurrentTrendCurve();
  ASSERT_EQ(curve.points.size(), 2U);
  EXPECT_EQ(CurveTipAt(curve, curve.points[0]), Gbk(u8"15:00 净流入 7"));
  EXPECT_EQ(CurveTipAt(curve, curve.points[1]), Gbk(u8"14:55 净流入 -3.5"));
}

// Twenty-one counts, newest first, dated 2026-11-30 backwards.
Text RetailPage(const std::vector<int>& counts) {
  Text page = Gbk(u8"<table><tr><td><b>日期 散户数</b><br/>");
  for (std::size_t k = 0; k < counts.size(); ++k) {
    page += "2026-11-" + std::to_string(30 - k) + " " + std::to_string(counts[k]) + "<br/>";
  }
  return page + "</td></tr></table>";
}

TEST_F(HoverTips, RetailPointShowsItsDayAndCount) {
  // 21 counts all at 8000 except day 30 (9100) and day 28 (7400). Only 20 of them become points.
  // Point k carries day 30−k, which the tip writes as its day number followed by 日.
  std::vector<int> counts(21, 8000);
  counts[0] = 9100;
  counts[2] = 7400;
  ShowRetailTrend(form, RetailPage(counts));
  const TrendCurve& curve = CurrentTrendCurve();
  ASSERT_EQ(curve.points.size(), 20U);
  EXPECT_EQ(CurveTipAt(curve, curve.points[0]), Gbk(u8"30日 散户数 9100"));
  EXPECT_EQ(CurveTipAt(curve, curve.points[2]), Gbk(u8"28日 散户数 7400"));
  form.高级选择夹1.SetCurrentPage(4);
  form.Show();
  const CurvePoint third = curve.points[2];
  // Two pixels right and one up from the third point, well within reach, so this exercises the
  // search rather than an exact hit.
  ASSERT_TRUE(RestMouse(form.高级表格_帐号.Viewport(),
                        {static_cast<int>(third.x) + 2, static_cast<int>(third.y) - 1}));
  EXPECT_EQ(ShownTip(), Utf8(u8"28日 散户数 7400"));
  QToolTip::hideText();
}

// A curve label comes from a page too: mark-up in it is shown as written.
TEST_F(HoverTips, CurveLabelWithMarkupIsShownAsText) {
  // The curve is written straight into the shared one, with no query behind it, so only the
  // tooltip path is exercised.
  TrendCurve& curve = CurrentTrendCurve();
  curve.points = {CurvePoint{100, 50}, CurvePoint{200, 80}};
  curve.labels = {"<img src=/dev/zero>1", "<b>2</b>"};
  form.高级选择夹1.SetCurrentPage(4);
  form.Show();
  for (std::size_t k = 0; k < curve.points.size(); ++k) {
    SCOPED_TRACE(curve.labels[k]);
    const CurvePoint point = curve.points[k];
    ASSERT_TRUE(RestMouse(form.高级表格_帐号.Viewport(),
                          {static_cast<int>(point.x), static_cast<int>(point.y)}));
    EXPECT_EQ(ShownTip(), QString::fromLatin1(curve.labels[k]));
    // The raw tip must not hold the tag either. The label was therefore escaped, not handed to Qt
    // as mark-up.
    EXPECT_FALSE(QToolTip::text().contains(QStringLiteral("<img"), Qt::CaseInsensitive));
  }
  QToolTip::hideText();
}

TEST_F(HoverTips, HolderBarShowsItsClassAndValue) {
  BarChartControl& chart = form.柱状图控件_明细;
  // Each bar gets a value for the layout and a caption for its tip. Bars 1 and 5 are expected to
  // carry the class names read in the tips below.
  const std::vector<std::pair<double, Text>> bars{
      {59.5, "59.5%"}, {40.5, "40.5%"}, {10, "10%"}, {30.5, "30.5%"}, {20, "20%"}, {59.5, "59.5%"}};
  for (int b = 0; b < 6; ++b) {
    chart.SetCurrentBar(b);
    chart.SetBarValue(bars[static_cast<std::size_t>(b)].first);
    chart.SetBarCaption(bars[static_cast<std::size_t>(b)].second);
  }
  form.高级选择夹1.SetCurrentPage(3);
  form.Show();
  // The same values as set above, so this layout matches the one the chart drew from.
  const std::vector<double> values{59.5, 40.5, 10, 30.5, 20, 59.5};
  const BarChartLayout layout = LayOutBarChart(chart.Width(), chart.Height(), values);
  const Box& main = layout.bars[1];
  ASSERT_TRUE(RestMouse(chart.Widget(), {main.left + main.width / 2, main.top + 3}));
  EXPECT_EQ(ShownTip(), Utf8(u8"主力 40.5%"));
  const Box& retail = layout.bars[5];
  // The last device row inside bar 5 (top+height−1) still finds the bar, on the real widget as in
  // BarAt's cases.
  ASSERT_TRUE(RestMouse(chart.Widget(), {retail.left + 1, retail.top + retail.height - 1}));
  EXPECT_EQ(ShownTip(), Utf8(u8"散户 59.5%"));
  QToolTip::hideText();
}

// A caption is page text: mark-up in it is shown as written and never loads what it names.
TEST_F(HoverTips, HolderBarCaptionWithMarkupIsShownAsText) {
  // Image tags, a bold tag, a link and an already-escaped entity. Each is expected back exactly as
  // written, so "&lt;x&gt;%" must show its entity text and not "<x>%".
  const char* const captions[] = {
      "25<img src=/dev/zero>%",
      "25<img src=/some/file.png>%",
      "<b>40</b>%",
      "<a href=\"file:///etc/passwd\">1</a>%",
      "&lt;x&gt;%",
  };
  BarChartControl& chart = form.柱状图控件_明细;
  // Equal values keep the layout fixed while only bar 1's caption changes on each pass.
  for (int b = 0; b < 6; ++b) {
    chart.SetCurrentBar(b);
    chart.SetBarValue(25);
  }
  form.高级选择夹1.SetCurrentPage(3);
  form.Show();
  const std::vector<double> values(6, 25.0);
  const BarChartLayout layout = LayOutBarChart(chart.Width(), chart.Height(), values);
  const Box& bar = layout.bars[1];
  for (const char* caption : captions) {
    SCOPED_TRACE(caption);
    chart.SetCurrentBar(1);
    chart.SetBarCaption(caption);
    ASSERT_TRUE(RestMouse(chart.Widget(), {bar.left + bar.width / 2, bar.top + 3}));
    EXPECT_EQ(ShownTip(), Utf8(u8"主力 ") + QString::fromLatin1(caption));
    EXPECT_FALSE(QToolTip::text().contains(QStringLiteral("<img"), Qt::CaseInsensitive));
    EXPECT_FALSE(QToolTip::text().contains(QStringLiteral("<a "), Qt::CaseInsensitive));
  }
  QToolTip::hideText();
}

}  // namespace
}  // namespace zembrin
