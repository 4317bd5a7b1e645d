// SPDX-License-Identifier: GPL-3.0-or-later
// An offscreen form whose chart grids draw the trend curve and show its values under the mouse,
// its message boxes recorded and its save dialog answered by the test.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "components/ExportActions.h"
#include "components/MainForm.h"
#include "drawing/CurveHover.h"
#include "drawing/CurvePainter.h"
#include "queries/NetFlowTrend.h"
#include "queries/QueryState.h"
#include "tests/support/FlowResults.h"
#include "tests/support/RecordingDialogs.h"
#include "tests/support/WindowQueries.h"
#include "text/Gbk.h"

namespace zembrin::export_test {

// The curve's yellow (0x00FFFF) somewhere in the 3 x 3 pixels around (x, y); the labels of the
// chart are red, sky blue, green-yellow and grey, the grid black with dark-red lines.
inline bool CurveYellowNear(const QImage& image, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const QColor c(image.pixel(std::clamp(x + dx, 0, image.width() - 1),
                                 std::clamp(y + dy, 0, image.height() - 1)));
      if (c.red() >= 160 && c.green() >= 160 && c.blue() < 80 && c.red() - c.green() < 40 &&
          c.green() - c.red() < 40) {
        return true;
      }
    }
  }
  return false;
}

inline QAction* ActionNamed(QWidget* widget, std::u8string_view text) {
  const QString wanted = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  for (QAction* action : widget->actions()) {
    if (action->text() == wanted) return action;
  }
  return nullptr;
}

class ChartForm : public ::testing::Test {
 protected:
  void SetUp() override {
    form.SetDialogs(&dialogs);
    InitCurveState();
    for (GridControl* grid : {&form.高级表格_帐号, &form.高级表格_净流}) {
      Attach(grid->Viewport());
      AttachHoverValues(grid->Viewport());
    }
    SetSavePathAsker([this](QWidget*, const QString&, const QString& suggested, const QString&) {
      suggestedPaths.push_back(suggested);
      return answeredPath;
    });
    form.编辑框_股票代码.SetContent("600000");
    form.单选框_历史.SetSelected(true);
  }
  void TearDown() override {
    SetSavePathAsker(nullptr);
    FreeCurveState();
    form.SetDialogs(nullptr);
  }

  // The flow grid as the capital-flow query leaves it, then the chart of page 5: point i charts
  // flow row n + 1 - i, dated 2026-12-(10 + row).
  void ChartNetFlow(const std::vector<std::string>& pointValues) {
    const int n = static_cast<int>(pointValues.size());
    testing::ChartableFlow(state, n);
    for (int i = 1; i <= n; ++i) {
      const int row = n + 1 - i;
      testing::SetFlowCell(state.flow, row, 0, "2026-12-" + std::to_string(10 + row));
      testing::SetFlowCell(state.flow, row, 9, pointValues[static_cast<std::size_t>(i - 1)]);
    }
    DrawNetFlowTrend(form, state);
  }

  MainForm form;
  QueryState state;  // what the queries found, as the window keeps it
  zembrin::testing::RecordingDialogs dialogs;
  QString answeredPath;  // what the save dialog answers; empty: the user cancels
  std::vector<QString> suggestedPaths;
};

}  // namespace zembrin::export_test
