// SPDX-License-Identifier: GPL-3.0-or-later
// The workspace's row grids, all four: an index kept from before their rows went, or one that
// names a column they do not have, answers nothing in any role, and so does a header outside
// the columns.
#include <gtest/gtest.h>

#include <QStandardItemModel>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "views/AlertModels.h"
#include "views/RankingModel.h"
#include "views/WatchModel.h"

namespace zembrin {
namespace {

// A grid holding two rows, the first of code 600000, and the way all its rows go.
struct Grid {
  std::string name;
  std::unique_ptr<QAbstractItemModel> model;
  std::function<void()> empty;
};

template <typename Model, typename Fill, typename Empty>
Grid Make(std::string name, Fill fill, Empty empty) {
  auto model = std::make_unique<Model>();
  Model* held = model.get();
  fill(*held);
  return {std::move(name), std::move(model), [held, empty] { empty(*held); }};
}

std::vector<Grid> Grids() {
  std::vector<Grid> grids;
  grids.push_back(Make<WatchModel>(
      "watch",
      [](WatchModel& model) {
        model.SetCodes({"600000", "000001"});
      },
      [](WatchModel& model) { model.SetCodes({}); }));
  grids.push_back(Make<RankingModel>(
      "ranking",
      [](RankingModel& model) {
        live::StockRanking ranking;
        ranking.rows.resize(2);
        ranking.rows[0].code = "600000";
        ranking.rows[0].mainNet = 1.5e8;
        ranking.rows[1].code = "000001";
        model.Apply(ranking);
      },
      [](RankingModel& model) { model.Apply({}); }));
  grids.push_back(Make<AlertRuleModel>(
      "alert rules",
      [](AlertRuleModel& model) {
        std::vector<AlertRuleRow> rows(2);
        rows[0].rule.id = 1;
        rows[0].rule.code = "600000";
        rows[1].rule.id = 2;
        rows[1].rule.code = "000001";
        model.SetRows(std::move(rows), 0);
      },
      [](AlertRuleModel& model) { model.SetRows({}, 0); }));
  grids.push_back(Make<AlertLogModel>(
      "alert log",
      [](AlertLogModel& model) {
        std::vector<AlertLogRow> rows(2);
        rows[0].event.code = "000001";  // kept oldest first, shown newest first
        rows[1].event.code = "600000";
        model.SetRows(std::move(rows));
      },
      [](AlertLogModel& model) { model.SetRows({}); }));
  return grids;
}

constexpr int kRoles[] = {Qt::DisplayRole,       Qt::ForegroundRole,     Qt::BackgroundRole,
                          Qt::ToolTipRole,       Qt::TextAlignmentRole,  WatchModel::kSortRole,
                          WatchModel::kCodeRole, AlertRuleModel::kIdRole};

TEST(RowTables, AnIndexOrHeaderOutsideTheGridAnswersNothing) {
  for (Grid& grid : Grids()) {
    SCOPED_TRACE(grid.name);
    QAbstractItemModel& model = *grid.model;
    const int columns = model.columnCount();
    const QModelIndex first = model.index(0, 0);
    const QModelIndex last = model.index(1, columns - 1);
    ASSERT_TRUE(last.isValid());
    EXPECT_EQ(model.data(first, WatchModel::kCodeRole).toString(), QStringLiteral("600000"));

    for (const int section : {-1, columns, columns + 1}) {
      EXPECT_FALSE(model.headerData(section, Qt::Horizontal).isValid()) << section;
    }
    // Made by a caller: the grid's second row, one column past its last.
    QStandardItemModel wider(2, columns + 1);
    const QModelIndex pastLastColumn = wider.index(1, columns);
    for (const int role : kRoles) {
      SCOPED_TRACE(role);
      EXPECT_FALSE(model.data(pastLastColumn, role).isValid());
    }

    // Kept from before the rows went.
    grid.empty();
    ASSERT_EQ(model.rowCount(), 0);
    for (const int role : kRoles) {
      SCOPED_TRACE(role);
      EXPECT_FALSE(model.data(first, role).isValid());
      EXPECT_FALSE(model.data(last, role).isValid());
    }
  }
}

}  // namespace
}  // namespace zembrin
