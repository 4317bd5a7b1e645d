// SPDX-License-Identifier: GPL-3.0-or-later
// What the user can take out of the window: the cells of every grid (Ctrl+C and a context menu
// with 复制 and 导出CSV…) and a picture of the two chart grids and the bar chart (保存图片…).
// Only the files the user names are written; nothing else is kept.
#pragma once

#include <QPixmap>
#include <QString>
#include <functional>

#include "components/GridExport.h"

class QTableView;
class QWidget;

namespace zembrin {

class MainForm;
class UserDialogs;

// Asks where to save; the chosen path, or empty when the user cancels.
using SavePathAsker = std::function<QString(QWidget* parent, const QString& caption,
                                            const QString& suggestedPath, const QString& filter)>;

// Replaces the desktop's save dialog (tests answer with a path); an empty function restores it.
void SetSavePathAsker(SavePathAsker asker);

// Gives every grid of the form its copy and export actions, and the chart grids and the bar
// chart their picture action. The form calls it once, after building its controls.
void InstallExportActions(MainForm& form);

// A drawn chart's menu, as the grids have theirs: 导出CSV… writes the rows `cells` gives at that
// moment, 保存图片… the chart as shown. The outcome is said through `dialogs`, which outlives the
// chart.
void InstallChartExportActions(QWidget* chart, UserDialogs& dialogs,
                               std::function<CellRows()> cells);

// A workspace table's rows as the designed grids' 导出CSV… writes them: its header row, then the
// texts its model shows in its order; the file asked for as theirs is, and `dialogs` told how it
// went. `name` suggests the file's name (the table's design name).
void ExportTableCsv(QTableView& table, UserDialogs& dialogs, const QString& name);

// What the window shows of a chart: its rectangle in its container (for a grid, the frame that
// clips it) together with the controls lying over it there, at the screen's pixel ratio.
QPixmap PictureOf(QWidget* chart);

}  // namespace zembrin
