// SPDX-License-Identifier: GPL-3.0-or-later
// Copying and exporting what the window shows: Ctrl+C on a grid, the CSV file of a grid, the
// picture of a chart, and what the user is told afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include "tests/desktop-export/ChartForm.h"
#include "tests/support/GridCells.h"

namespace zembrin {
namespace {

using export_test::ActionNamed;
using export_test::ChartForm;
using export_test::CurveYellowNear;

// Checks copying and exporting from the form's grids and charts. `GridExport` builds on
// `ChartForm` and adds a temporary folder plus a clipboard preset to "before". Copies are made by
// a key event or by the menu action found by its text. An export asks for its path through the
// replaced asker, which records the suggested path and answers `answeredPath`, and each outcome is
// read from the `RecordingDialogs` messages and the bytes left on disk.
QString Utf8(std::u8string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// An empty array stands both for a file that does not open and for one with no bytes.
QByteArray FileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

class GridExport : public ChartForm {
 protected:
  void SetUp() override {
    ChartForm::SetUp();
    ASSERT_TRUE(folder.isValid());
    // The preset text lets a test tell that no copy took place.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  }

  void FillFlowCells() {
    testing::GridCells& grid = testing::CellsOf(form.高级表格);
    const char8_t* rows[3][4] = {{u8"日   期", u8"涨 跌 幅", u8"收 盘 价", u8"换 手 率"},
                                 {u8"2026-12-11", u8"1.25", u8"10.50", u8"0.8"},
                                 {u8"2026-12-10", u8"-0.40", u8"10.37", u8"1.1"}};
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 4; ++c) grid.SetText(r, c, Gbk(rows[r][c]));
    }
  }

  // `ClearAndSelect` replaces any earlier selection with the block from (top, left) to (bottom,
  // right).
  void SelectBlock(GridControl& grid, int top, int left, int bottom, int right) {
    auto* table = qobject_cast<QTableView*>(grid.Widget());
    ASSERT_NE(table, nullptr);
    QAbstractItemModel* cells = table->model();
    table->selectionModel()->select(
        QItemSelection(cells->index(top, left), cells->index(bottom, right)),
        QItemSelectionModel::ClearAndSelect);
  }

  // The event is sent straight to the widget, so the window needs neither to be shown nor to have
  // focus.
  static void PressCtrlC(QWidget* widget) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("c"));
    QApplication::sendEvent(widget, &press);
  }

  QString PathIn(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }

  QTemporaryDir folder;
};

TEST_F(GridExport, CtrlCCopiesTheSelectedBlockAsTabSeparatedText) {
  FillFlowCells();
  SelectBlock(form.高级表格, 1, 0, 2, 2);
  PressCtrlC(form.高级表格.Widget());
  // Rows 1 to 2 and columns 0 to 2 give tabs between cells and a newline between rows, with no
  // newline after the last row.
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            Utf8(u8"2026-12-11\t1.25\t10.50\n2026-12-10\t-0.40\t10.37"));
}

TEST_F(GridExport, TheCopyActionOfTheMenuCopiesTheSameBlock) {
  FillFlowCells();
  SelectBlock(form.高级表格, 0, 1, 1, 3);
  QAction* copy = ActionNamed(form.高级表格.Widget(), u8"复制");
  ASSERT_NE(copy, nullptr);
  copy->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            Utf8(u8"涨 跌 幅\t收 盘 价\t换 手 率\n1.25\t10.50\t0.8"));
}

// With no selection, Ctrl+C must leave the clipboard untouched.
TEST_F(GridExport, NothingSelectedLeavesTheClipboardAsItWas) {
  FillFlowCells();
  PressCtrlC(form.高级表格.Widget());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

// Copying and CSV export belong to every grid, while saving a picture belongs only to the two
// chart grids and the holder chart.
TEST_F(GridExport, EveryGridOffersCopyAndCsvOnlyTheChartsAPicture) {
  struct Row {
    const char* name;
    QWidget* widget;
    bool picture;
  };
  const Row rows[] = {
      {"flow", form.高级表格.Widget(), false},
      {"sector", form.高级表格_板块.Widget(), false},
      {"clinic", form.高级表格_个股门诊.Widget(), false},
      {"account", form.高级表格_帐号.Widget(), true},
      {"net flow", form.高级表格_净流.Widget(), true},
      {"trade", form.高级表格_交易.Widget(), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_NE(ActionNamed(row.widget, u8"复制"), nullptr);
    EXPECT_NE(ActionNamed(row.widget, u8"导出CSV…"), nullptr);
    EXPECT_EQ(ActionNamed(row.widget, u8"保存图片…") != nullptr, row.picture);
    EXPECT_EQ(row.widget->contextMenuPolicy(), Qt::ActionsContextMenu);
  }
  EXPECT_NE(ActionNamed(form.柱状图控件_明细.Widget(), u8"保存图片…"), nullptr);
}

// The menu a right click opens on the grid's surface, read while it is open and then closed.
QStringList ContextMenuOf(QWidget* surface) {
  QStringList texts;
  const QObject timers;  // a timer that has not fired goes with this call, not into a later test
  QTimer::singleShot(0, &timers, [&texts] {
    QWidget* menu = QApplication::activePopupWidget();
    if (menu == nullptr) return;
    for (const QAction* action : menu->actions()) texts.push_back(action->text());
    menu->close();
  });
  // (40, 30) lies inside the surface, and the global position is what places the menu on screen.
  const QPoint at(40, 30);
  QContextMenuEvent click(QContextMenuEvent::Mouse, at, surface->mapToGlobal(at));
  QApplication::sendEvent(surface, &click);
  // If no popup is active when the timer fires, `texts` stays empty and the comparison in the test
  // fails.
  return texts;
}

TEST_F(GridExport, ARightClickOpensTheMenu) {
  // Page 5 holds the net flow grid; the form is shown so that a popup can open over it.
  form.高级选择夹1.SetCurrentPage(5);
  form.Show();
  EXPECT_EQ(ContextMenuOf(form.高级表格_净流.Viewport()),
            (QStringList{Utf8(u8"复制"), Utf8(u8"导出CSV…"), Utf8(u8"保存图片…")}));
  form.高级选择夹1.SetCurrentPage(0);
  EXPECT_EQ(ContextMenuOf(form.高级表格.Viewport()),
            (QStringList{Utf8(u8"复制"), Utf8(u8"导出CSV…")}));
}

TEST_F(GridExport, CsvFileHasTheMarkQuotesACommaAndTellsWhereItWent) {
  GridControl& grid = form.高级表格_个股门诊;  // 7 rows, 3 columns
  testing::GridCells& cells = testing::CellsOf(grid);
  cells.SetText(0, 0, Gbk(u8"成本定位"));
  cells.SetText(0, 1, Gbk(u8"主力成本 1,234.5"));
  cells.SetText(1, 0, Gbk(u8"异动测度"));
  answeredPath = PathIn("clinic.csv");
  ActionNamed(grid.Widget(), u8"导出CSV…")->trigger();

  // The expected bytes are a UTF-8 byte order mark, then only rows 0 and 1 and columns 0 and 1,
  // lines ending in CRLF. The cell holding a comma is quoted, and the empty second cell of row 1
  // stays as an empty field.
  const QByteArray expected = QByteArray("\xEF\xBB\xBF") +
                              Utf8(u8"成本定位,\"主力成本 1,234.5\"\r\n异动测度,\r\n").toUtf8();
  EXPECT_EQ(FileBytes(answeredPath), expected);
  ASSERT_EQ(dialogs.messages.size(), 1U);
  EXPECT_EQ(dialogs.messages[0].text, JoinTexts(Gbk(u8"已保存到 "), answeredPath.toStdString()));
  EXPECT_EQ(dialogs.messages[0].title, Gbk(u8"Kavelo提示"));
  ASSERT_EQ(suggestedPaths.size(), 1U);
  // The suggested file name is built from the grid's name.
  EXPECT_TRUE(suggestedPaths[0].endsWith(Utf8(u8"高级表格_个股门诊.csv")));
}

TEST_F(GridExport, ANameWithoutSuffixGetsOne) {
  testing::CellsOf(form.高级表格_交易).SetText(0, 0, "x");
  answeredPath = PathIn("trades");
  ActionNamed(form.高级表格_交易.Widget(), u8"导出CSV…")->trigger();
  // The answer "trades" must be written as "trades.csv", and no file without the suffix may exist.
  EXPECT_TRUE(QFile::exists(PathIn("trades.csv")));
  EXPECT_FALSE(QFile::exists(PathIn("trades")));
}

// An empty answer means the user cancelled; both dialogs were still asked, but no file and no
// message may follow.
TEST_F(GridExport, CancellingWritesNothingAndSaysNothing) {
  answeredPath.clear();
  ActionNamed(form.高级表格.Widget(), u8"导出CSV…")->trigger();
  ActionNamed(form.高级表格_净流.Widget(), u8"保存图片…")->trigger();
  EXPECT_EQ(suggestedPaths.size(), 2U);
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(GridExport, AFileThatCannotBeWrittenIsReportedAsSuch) {
  // The folder in the path does not exist, so the write must fail and be reported with the path.
  answeredPath = PathIn("no-such-folder/flow.csv");
  ActionNamed(form.高级表格.Widget(), u8"导出CSV…")->trigger();
  ASSERT_EQ(dialogs.messages.size(), 1U);
  EXPECT_EQ(dialogs.messages[0].text, JoinTexts(Gbk(u8"保存失败: "), answeredPath.toStdString()));
}

TEST_F(GridExport, PictureOfTheNetFlowChartHoldsTheCurve) {
  // Four points give four chart points; their pixel positions are listed beside the call.
  ChartNetFlow({"100", "-50", "25", "0"});  // points (150,31) (300,151) (450,91) (600,111)
  answeredPath = PathIn("chart.png");
  ActionNamed(form.高级表格_净流.Widget(), u8"保存图片…")->trigger();
  ASSERT_EQ(dialogs.messages.size(), 1U);
  EXPECT_EQ(dialogs.messages[0].text, JoinTexts(Gbk(u8"已保存到 "), answeredPath.toStdString()));

  QImage picture;
  ASSERT_TRUE(picture.load(answeredPath, "PNG"));
  // The chart frame as the page shows it: 596 x 207, the grid's surface 2 left and 1 above it.
  EXPECT_EQ(picture.size(), QSize(596, 207));
  // The viewport's offset inside the chart frame maps curve points, given in surface coordinates,
  // to picture coordinates.
  const QPoint surface = form.高级表格_净流.Viewport()->mapTo(form.外形框_画线.Widget(), QPoint());
  for (const CurvePoint& point : CurrentTrendCurve().points) {
    if (point.x >= 596) continue;  // the last point lies at the frame's clipped edge
    EXPECT_TRUE(CurveYellowNear(picture, static_cast<int>(point.x) + surface.x(),
                                static_cast<int>(point.y) + surface.y()))
        << point.x << "," << point.y;
  }
  // (150, 150) lies far below the first point at (150, 31), so no curve yellow may be found there.
  EXPECT_FALSE(CurveYellowNear(picture, 150 + surface.x(), 150 + surface.y()));
}

TEST_F(GridExport, PictureOfTheHolderChartTakesTheLabelsOverIt) {
  BarChartControl& chart = form.柱状图控件_明细;
  for (int b = 0; b < 6; ++b) {
    chart.SetCurrentBar(b);
    chart.SetBarValue(10 + b);
  }
  answeredPath = PathIn("holders.png");
  ActionNamed(chart.Widget(), u8"保存图片…")->trigger();
  QImage picture;
  ASSERT_TRUE(picture.load(answeredPath, "PNG"));
  // The chart is 536 x 216; the change labels under it reach 13 pixels further down.
  EXPECT_EQ(picture.width(), 536);
  // 255 - 26 is 229, the chart's 216 plus the 13 pixels of labels beneath it.
  EXPECT_EQ(picture.height(), 255 - 26);
}

}  // namespace
}  // namespace zembrin
