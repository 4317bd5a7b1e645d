// SPDX-License-Identifier: GPL-3.0-or-later
// The watchlist's model: its rows, texts, colours and sort, and the rows a drop moves.
#include <gtest/gtest.h>

#include <qcoro/qcorotimer.h>

#include <QCoreApplication>
#include <QMimeData>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QWidget>

#include <chrono>
#include <filesystem>

#include "components/DirectionColours.h"
#include "components/QtBridge.h"
#include "pages/WatchList.h"
#include "tests/support/WatchQuotes.h"
#include "text/Gbk.h"
#include "views/WatchModel.h"

namespace zembrin {
namespace {

using watch_test::Friday;
using watch_test::Quote;

using namespace std::chrono_literals;

// Reads one cell in one role as text; it works on the proxy as well as on the model.
QString Cell(const QAbstractItemModel& model, int row, int column, int role = Qt::DisplayRole) {
  return model.data(model.index(row, column), role).toString();
}

TEST(WatchModelRows, FreshStaleAndUnknownRowsSayWhatTheyShow) {
  WatchModel model;
  const std::vector<Text> codes = {"600519", "000001", "300750", "920001"};
  model.SetCodes(codes);
  // The second list names codes the service refused, and the flag marks a failed request, as the
  // later comments bear out.
  model.Apply({{Quote("600519", 1.5, 2e6, Friday(10, 0)), Quote("000001", -2, -3e6, Friday(10, 0))},
               {"920001"},
               false},
              codes, Friday(10, 0));
  // This answer covers only 600519, so 000001, answered at 10:00, becomes stale.
  model.Apply({{Quote("600519", 2.5, 4e6, Friday(10, 1))}, {}, false}, codes, Friday(10, 1));
  const std::vector<WatchRow>& rows = model.Rows();
  EXPECT_EQ(rows[0].state, WatchRow::State::kFresh);
  EXPECT_EQ(rows[1].state, WatchRow::State::kStale);    // answered before, not now
  EXPECT_EQ(rows[2].state, WatchRow::State::kUnknown);  // never answered
  EXPECT_EQ(rows[3].state, WatchRow::State::kUnknown);  // refused by the service
  EXPECT_EQ(Cell(model, 0, WatchModel::kChangePercent), QStringLiteral("2.50%"));
  // 4e6 shows as 400.00 because the unit is 10,000: 4e6 / 1e4 = 400.
  EXPECT_EQ(Cell(model, 0, WatchModel::kMainNet), QStringLiteral("400.00"));  // 万元
  EXPECT_EQ(Cell(model, 0, WatchModel::kTime), QStringLiteral("10:01:00"));
  // A stale row keeps its figures and its own time, greyed, and says so.
  EXPECT_EQ(Cell(model, 1, WatchModel::kChangePercent), QStringLiteral("-2.00%"));
  EXPECT_EQ(Cell(model, 1, WatchModel::kTime), QStringLiteral("10:00:00"));
  EXPECT_TRUE(Cell(model, 1, 0, Qt::ToolTipRole).contains(QStringLiteral("10:00:00")));
  // The stale row's column 3 is drawn in the unchanged colour.
  EXPECT_EQ(model.data(model.index(1, 3), Qt::ForegroundRole).value<QColor>(),
            ColourToQColor(kUnchangedColour));
  // Rows 2 and 3 have no figures: each shows its code, and its price is a dash.
  for (int row : {2, 3}) {
    EXPECT_EQ(Cell(model, row, WatchModel::kCode), QString::fromLatin1(codes[row].c_str()));
    EXPECT_EQ(Cell(model, row, WatchModel::kPrice), QStringLiteral("--"));
    EXPECT_FALSE(Cell(model, row, 0, Qt::ToolTipRole).isEmpty());
  }
  EXPECT_EQ(model.data(model.index(0, WatchModel::kPrice), Qt::ForegroundRole).value<QColor>(),
            ColourToQColor(kRisingColour));
  EXPECT_EQ(model.NewestTime(), Friday(10, 1));
  // A failed request says nothing of a code never answered; one answered before goes stale.
  model.SetCodes({"600519", "000001", "600000"});
  // The failed request listed 600519 and 600000. The answered code goes stale, while the new,
  // never-answered code waits with an empty price instead of a dash.
  model.Apply({{}, {}, true}, {"600519", "600000"}, Friday(10, 2));
  EXPECT_EQ(model.Rows()[0].state, WatchRow::State::kStale);
  EXPECT_EQ(model.Rows()[2].state, WatchRow::State::kWaiting);
  EXPECT_EQ(Cell(model, 2, WatchModel::kPrice), QString());
  // Rows keep their figures when the list is reordered.
  model.SetCodes({"000001", "600519"});
  EXPECT_EQ(Cell(model, 1, WatchModel::kChangePercent), QStringLiteral("2.50%"));
}

TEST(WatchModelRows, ColumnsSortByTheirNumbersNotTheirTexts) {
  WatchModel model;
  const std::vector<Text> codes = {"600000", "600001", "600002", "600003"};
  model.SetCodes(codes);
  // As texts "-5.00" < "10.00" < "200.00" < "9.00"; as numbers the empty one goes first.
  model.Apply(
      {{Quote("600000", 9, 9e4, 1), Quote("600001", 200, -5e4, 1), Quote("600002", -5, 2e6, 1)},
       {},
       false},
      codes, Friday(15, 30));
  // The proxy sorts by kSortRole, which yields numbers, so 600003, which has no quote, sorts first
  // in both columns.
  QSortFilterProxyModel proxy;
  proxy.setSourceModel(&model);
  proxy.setSortRole(WatchModel::kSortRole);
  const struct {
    int column;
    std::vector<const char*> order;
  } cases[] = {
      {WatchModel::kChangePercent, {"600003", "600002", "600000", "600001"}},
      {WatchModel::kMainNet, {"600003", "600001", "600000", "600002"}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.column);
    proxy.sort(row.column, Qt::AscendingOrder);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(Cell(proxy, i, WatchModel::kCode), QString::fromLatin1(row.order[i]));
    }
  }
}

TEST(WatchModelRows, ADropAsksTheListToMoveTheDraggedRows) {
  WatchModel model;
  model.SetCodes({"600000", "600001", "600002"});
  std::vector<std::size_t> moved;
  // 99 shows whether the handler ever ran.
  std::size_t before = 99;
  model.SetMoveHandler([&](std::vector<std::size_t> rows, std::size_t at) {
    moved = std::move(rows);
    before = at;
  });
  // The rows are dragged as 2 then 0, and the handler receives them in that same order.
  std::unique_ptr<QMimeData> data(model.mimeData({model.index(2, 0), model.index(0, 0)}));
  EXPECT_TRUE(model.dropMimeData(data.get(), Qt::CopyAction, 1, 0, {}));
  // Posted events are delivered before the checks, so a move queued by the drop has reached the
  // handler.
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(moved, (std::vector<std::size_t>{2, 0}));
  EXPECT_EQ(before, 1u);
  // Another program's drop, or rows that are not there, move nothing.
  QMimeData foreign;
  foreign.setText(QStringLiteral("600519"));
  EXPECT_FALSE(model.dropMimeData(&foreign, Qt::CopyAction, 0, 0, {}));
  QMimeData junk;
  // Data of the model's own type, but whose entries are not valid rows, is refused.
  junk.setData(model.mimeTypes().front(), "7,-1,x");
  EXPECT_FALSE(model.dropMimeData(&junk, Qt::CopyAction, 0, 0, {}));
}

}  // namespace
}  // namespace zembrin
