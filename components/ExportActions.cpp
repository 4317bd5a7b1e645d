// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/ExportActions.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTableView>
#include <string>
#include <vector>

#include "components/GridExport.h"
#include "components/GridWidget.h"
#include "components/MainForm.h"
#include "components/QtBridge.h"
#include "components/SimpleWidgets.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

// Adds context-menu actions that copy a grid's selection, export cells as CSV or save a picture of
// a grid or chart, and runs them. Export asks for a path through the asker stored in this
// function-local static, which SetSavePathAsker replaces; an empty asker means Qt's save dialog.
// It then writes the file and reports success or failure through the form's UserDialogs in GBK.
// Cells are read from the grid's model as UTF-8, shaped by the GridExport functions and written as
// CSV, or put on the clipboard as TSV.
SavePathAsker& Asker() {
  static SavePathAsker asker;
  return asker;
}

QString AskSavePath(QWidget* parent, const QString& caption, const QString& name,
                    const QString& filter, const QString& suffix) {
  // The suggestion is a file in the home directory named after the widget's object name, e.g.
  // 高级表格_帐号 becomes 高级表格_帐号.csv.
  const QString suggested = QDir::home().filePath(name + QStringLiteral(".") + suffix);
  QString path = Asker() ? Asker()(parent, caption, suggested, filter)
                         : QFileDialog::getSaveFileName(parent, caption, suggested, filter);
  // The suffix is added only when the chosen name has none: "data" becomes "data.csv", while
  // "data.txt" stays as typed. A cancelled dialog gives an empty path, which stays empty.
  if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".") + suffix;
  return path;
}

// The path goes into the message as GBK, like every text of the program's messages.
void TellSaved(UserDialogs& dialogs, const QString& path, bool saved) {
  const Text& opening = saved ? Gbk(u8"已保存到 ") : Gbk(u8"保存失败: ");
  dialogs.ShowMessage(JoinTexts(opening, QStringToGbk(QDir::toNativeSeparators(path))),
                      Gbk(u8"Kavelo提示"), MessageButtons::kOk);
}

bool WriteFile(const QString& path, const std::string& bytes) {
  QFile file(path);
  // Truncate means a shorter export leaves no tail of an older, longer file.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const auto size = static_cast<qint64>(bytes.size());
  // Success needs every byte written and a successful flush.
  return file.write(bytes.data(), size) == size && file.flush();
}

std::string CellUtf8(const GridWidget& grid, int row, int column) {
  return grid.Model().TextAt(row, column).toStdString();
}

CellRows AllCells(const GridWidget& grid) {
  // One vector is made per grid row and filled column by column; the full block is then handed to
  // TrimEmptyEdges.
  CellRows rows(static_cast<std::size_t>(grid.rowCount()));
  for (int row = 0; row < grid.rowCount(); ++row) {
    for (int column = 0; column < grid.columnCount(); ++column) {
      rows[static_cast<std::size_t>(row)].push_back(CellUtf8(grid, row, column));
    }
  }
  return TrimEmptyEdges(std::move(rows));
}

CellRows SelectedCells(const GridWidget& grid) {
  std::vector<CellPosition> selected;
  // The selection can have any shape; SelectedBlock gets the positions plus a reader that fetches
  // each cell's text.
  for (const QModelIndex& index : grid.selectionModel()->selectedIndexes()) {
    selected.push_back({index.row(), index.column()});
  }
  return SelectedBlock(selected,
                       [&grid](int row, int column) { return CellUtf8(grid, row, column); });
}

QAction* AddAction(QWidget* widget, std::u8string_view text, std::function<void()> run) {
  auto* action = new QAction(Utf8ToQString(text), widget);
  // The widget is both the action's parent and the connection's context, so the action and the
  // connection go away with the widget.
  QObject::connect(action, &QAction::triggered, widget, std::move(run));
  widget->addAction(action);
  // The context menu then lists the widget's actions in the order they were added.
  widget->setContextMenuPolicy(Qt::ActionsContextMenu);
  return action;
}

QString DesignName(const QWidget* widget) {
  return widget->objectName();
}

void SavePicture(UserDialogs& dialogs, QWidget* chart) {
  const QPixmap picture = PictureOf(chart);  // what is shown now, before the dialog covers it
  const QString path = AskSavePath(chart->window(), Utf8ToQString(u8"保存图片"), DesignName(chart),
                                   Utf8ToQString(u8"PNG 图片 (*.png)"), QStringLiteral("png"));
  if (path.isEmpty()) return;
  TellSaved(dialogs, path, picture.save(path, "PNG"));
}

void ExportCsv(UserDialogs& dialogs, QWidget* from, const CellRows& cells) {
  const std::string bytes = CellsToCsv(cells);
  const QString path = AskSavePath(from->window(), Utf8ToQString(u8"导出CSV"), DesignName(from),
                                   Utf8ToQString(u8"CSV 文件 (*.csv)"), QStringLiteral("csv"));
  if (path.isEmpty()) return;
  TellSaved(dialogs, path, WriteFile(path, bytes));
}

void CopySelection(const GridWidget& grid) {
  const CellRows block = SelectedCells(grid);
  if (block.empty()) return;  // nothing selected: the clipboard keeps what it had
  QGuiApplication::clipboard()->setText(QString::fromStdString(CellsToTsv(block)));
}

// The item view copies only its current cell on Ctrl+C; a key press that reaches the grid (not
// taken as the action's shortcut first) copies the whole selection instead.
class CopyKey : public QObject {
 public:
  CopyKey(QWidget* grid, QAction* copy) : QObject(grid), copy_(copy) {}

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    // Only a key press matching the platform's Copy sequence is taken; every other event goes on
    // unchanged.
    if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) return false;
    copy_->trigger();
    // Returning true consumes the press, so the view's own single-cell copy never runs.
    return true;
  }

 private:
  QAction* copy_;
};

void InstallGridActions(MainForm& form, GridControl& control, bool chart) {
  auto* grid = qobject_cast<GridWidget*>(control.Widget());
  if (grid == nullptr) return;
  QAction* copy = AddAction(grid, u8"复制", [grid] { CopySelection(*grid); });
  copy->setShortcut(QKeySequence::Copy);
  // WidgetShortcut limits the shortcut to the focused grid, so several grids with Ctrl+C do not
  // clash.
  copy->setShortcutContext(Qt::WidgetShortcut);
  // The filter is parented to the grid and is destroyed with it.
  grid->installEventFilter(new CopyKey(grid, copy));
  // The lambdas keep a raw pointer, so the form has to outlive its grids' actions.
  MainForm* f = &form;
  AddAction(grid, u8"导出CSV…", [f, grid] { ExportCsv(f->Dialogs(), grid, AllCells(*grid)); });
  if (chart) AddAction(grid, u8"保存图片…", [f, grid] { SavePicture(f->Dialogs(), grid); });
}

// A grid is seen through the frame that clips it.
QWidget* ShownPart(QWidget* chart) {
  QWidget* container = chart->parentWidget();
  // When the parent is a FrameWidget, the picture is taken of the frame, as clipped on screen.
  return qobject_cast<FrameWidget*>(container) != nullptr ? container : chart;
}

QRect AreaWithCover(const QWidget* shown, const QWidget* container) {
  QRect area = shown->geometry();
  for (const QObject* child : container->children()) {
    const auto* widget = qobject_cast<const QWidget*>(child);
    if (widget == nullptr || widget == shown || widget->isHidden() || widget->isWindow()) continue;
    // The area grows to take in any visible sibling that overlaps the shown widget, so things
    // drawn over it appear in the picture. Example: a chart at (10,10) sized 100×50 and a label at
    // (90,40) sized 40×20 give an area at (10,10) sized 120×50, then clipped to the container.
    if (widget->geometry().intersects(shown->geometry())) area |= widget->geometry();
  }
  return area & container->rect();
}

}  // namespace

void SetSavePathAsker(SavePathAsker asker) {
  Asker() = std::move(asker);
}

QPixmap PictureOf(QWidget* chart) {
  if (chart == nullptr) return {};
  QWidget* shown = ShownPart(chart);
  QWidget* container = shown->parentWidget();
  // With no parent there is nothing to overlap, so the widget itself is grabbed.
  if (container == nullptr) return shown->grab();
  return container->grab(AreaWithCover(shown, container));
}

void ExportTableCsv(QTableView& table, UserDialogs& dialogs, const QString& name) {
  const QAbstractItemModel* model = table.model();
  if (model == nullptr) return;
  // The first row holds the horizontal header texts, and each model row follows in order.
  CellRows rows(1);
  for (int column = 0; column < model->columnCount(); ++column) {
    rows.front().push_back(model->headerData(column, Qt::Horizontal).toString().toStdString());
  }
  for (int row = 0; row < model->rowCount(); ++row) {
    std::vector<std::string>& cells = rows.emplace_back();
    for (int column = 0; column < model->columnCount(); ++column) {
      cells.push_back(model->index(row, column).data().toString().toStdString());
    }
  }
  const std::string bytes = CellsToCsv(rows);
  const QString path = AskSavePath(table.window(), Utf8ToQString(u8"导出CSV"), name,
                                   Utf8ToQString(u8"CSV 文件 (*.csv)"), QStringLiteral("csv"));
  if (path.isEmpty()) return;
  TellSaved(dialogs, path, WriteFile(path, bytes));
}

void InstallExportActions(MainForm& form) {
  // These four grids get copy and CSV export only; the two in the next loop also get picture
  // saving.
  for (GridControl* grid :
       {&form.高级表格, &form.高级表格_板块, &form.高级表格_个股门诊, &form.高级表格_交易}) {
    InstallGridActions(form, *grid, false);
  }
  for (GridControl* grid : {&form.高级表格_帐号, &form.高级表格_净流}) {
    InstallGridActions(form, *grid, true);
  }
  // The detail bar chart gets only a picture action, and only when its widget exists.
  if (QWidget* bars = form.柱状图控件_明细.Widget()) {
    MainForm* f = &form;
    AddAction(bars, u8"保存图片…", [f, bars] { SavePicture(f->Dialogs(), bars); });
  }
}

void InstallChartExportActions(QWidget* chart, UserDialogs& dialogs,
                               std::function<CellRows()> cells) {
  if (chart == nullptr) return;
  UserDialogs* d = &dialogs;
  AddAction(chart, u8"导出CSV…", [d, chart, cells = std::move(cells)] {
    // An empty cells function gives an empty CSV instead of failing.
    ExportCsv(*d, chart, cells ? cells() : CellRows{});
  });
  AddAction(chart, u8"保存图片…", [d, chart] { SavePicture(*d, chart); });
}

}  // namespace zembrin
