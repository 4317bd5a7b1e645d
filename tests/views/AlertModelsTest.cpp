// SPDX-License-Identifier: GPL-3.0-or-later
// The alert page's grids: the rules grid keeps the user's selection across refreshes and sorts
// thresholds by value; the log lists the newest first.
#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QSortFilterProxyModel>
#include <QTableView>

#include "components/QtBridge.h"
#include "text/Gbk.h"
#include "views/AlertModels.h"

namespace zembrin {
namespace {

using alerts::AlertKind;
using alerts::AlertState;

// Row builds a rule for one fixed stock code and name; only the id, kind, threshold and state
// vary, so two calls with the same id stand for the same rule at different times.
AlertRuleRow Row(alerts::AlertId id, AlertKind kind, double threshold,
                 AlertState state = AlertState::kWatching) {
  return {{id, "600519", kind, threshold, true, 0}, Gbk(u8"贵州茅台"), state, false};
}

// Cell reads the display text of a cell through the abstract model interface, so the same helper
// reads the model itself or a sort proxy over it.
QString Cell(const QAbstractItemModel& model, int row, int column) {
  return model.index(row, column).data().toString();
}

TEST(AlertRuleRows, ARefreshOfTheSameRulesKeepsTheSelection) {
  AlertRuleModel model;
  QTableView grid;
  grid.setModel(&model);
  grid.setSelectionBehavior(QAbstractItemView::SelectRows);
  model.SetRows({Row(1, AlertKind::kPriceAbove, 12), Row(2, AlertKind::kPriceBelow, 10)}, 0);
  // With SelectRows the whole second row is selected, which holds the rule with id 2.
  grid.selectRow(1);
  // The same ids in the same order with only new states: the model must update the rows in place,
  // not reset, or the selection on row 1 would be lost.
  model.SetRows({Row(1, AlertKind::kPriceAbove, 12, AlertState::kMet),
                 Row(2, AlertKind::kPriceBelow, 10, AlertState::kStale)},
                0);
  ASSERT_EQ(grid.selectionModel()->selectedRows().size(), 1);
  EXPECT_EQ(grid.selectionModel()->selectedRows()[0].row(), 1);
  EXPECT_EQ(Cell(model, 0, AlertRuleModel::kState), Utf8ToQString(u8"已达到"));
  EXPECT_EQ(Cell(model, 1, AlertRuleModel::kState), Utf8ToQString(u8"数据未更新"));
  // Another set of rules is another grid.
  model.SetRows({Row(1, AlertKind::kPriceAbove, 12)}, 0);
  // One rule where there were two counts as a new set, so the selection is expected to be dropped
  // rather than moved.
  EXPECT_EQ(model.rowCount(), 1);
  EXPECT_TRUE(grid.selectionModel()->selectedRows().isEmpty());
}

TEST(AlertRuleRows, ThresholdsSortByValueNotByText) {
  AlertRuleModel model;
  // As texts "-200万" < "1.5亿" < "1000万"; as yuan -2e6 < 1e7 < 1.5e8.
  model.SetRows({Row(1, AlertKind::kMainNetAbove, 1.5e8), Row(2, AlertKind::kMainNetAbove, 1e7),
                 Row(3, AlertKind::kMainNetBelow, -2e6)},
                0);
  QSortFilterProxyModel proxy;
  proxy.setSourceModel(&model);
  // Sorting on kSortRole compares the thresholds as numbers; the display texts would sort in the
  // text order given above.
  proxy.setSortRole(AlertRuleModel::kSortRole);
  // Ascending by value: -2e6 shows as "-200万", 1e7 as "1000万", 1.5e8 as "1.5亿", which is the
  // expected list.
  proxy.sort(AlertRuleModel::kThreshold, Qt::AscendingOrder);
  QStringList shown;
  for (int row = 0; row < proxy.rowCount(); ++row) {
    shown << Cell(proxy, row, AlertRuleModel::kThreshold);
  }
  EXPECT_EQ(shown, (QStringList{Utf8ToQString(u8"-200万"), Utf8ToQString(u8"1000万"),
                                Utf8ToQString(u8"1.5亿")}));
}

TEST(AlertLogRows, TheNewestIsOnTop) {
  // fired builds a log entry for the given code whose firing time is `at`; kind, threshold 5 and
  // figure 5.5 are the same for each entry.
  const auto fired = [](long long at, const char* code) {
    return AlertLogRow{{1, code, {}, AlertKind::kChangeAbove, 5, 5.5, at}, at};
  };
  // 2026-12-11 10:30:00 China time.
  const long long first = 1796956200;
  AlertLogModel model;
  // Entries arrive at first, +60, +120 and +180 seconds across SetRows and Append, so newest-first
  // order is the reverse of arrival across both calls.
  model.SetRows({fired(first, "600519"), fired(first + 60, "000001")});
  model.Append({fired(first + 120, "300750"), fired(first + 180, "600036")});
  QStringList codes;
  for (int row = 0; row < model.rowCount(); ++row) codes << Cell(model, row, AlertLogModel::kCode);
  EXPECT_EQ(codes, (QStringList{QStringLiteral("600036"), QStringLiteral("300750"),
                                QStringLiteral("000001"), QStringLiteral("600519")}));
  // Row 3 is the oldest entry, fired at `first`, and its time column shows only the clock time.
  EXPECT_EQ(Cell(model, 3, AlertLogModel::kTime), QStringLiteral("10:30:00"));
  EXPECT_EQ(Cell(model, 3, AlertLogModel::kCondition), Utf8ToQString(u8"涨幅高于 5%"));
  // The figure 5.5 of a change alert shows with two decimals and a percent sign.
  EXPECT_EQ(Cell(model, 3, AlertLogModel::kFigure), QStringLiteral("5.50%"));
}

}  // namespace
}  // namespace zembrin
