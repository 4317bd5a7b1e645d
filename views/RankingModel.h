// SPDX-License-Identifier: GPL-3.0-or-later
// The ranking grid's model: the stocks of one ranking in the service's order, holding their
// numbers; texts are made once per ranking, and the numbers are given under kSortRole. A figure
// the service sent as "-" is an empty cell with no number, and RankingSortProxy keeps such rows
// after every number whichever way a column is ordered.
#pragma once

#include <QSortFilterProxyModel>
#include <array>
#include <vector>

#include "live/StockRanking.h"
#include "views/RowTableModel.h"

namespace zembrin {

class RankingModel : public RowTableModel<live::RankedStock> {
 public:
  enum Column {
    kRank,
    kCode,
    kName,
    kPrice,
    kChangePercent,
    kMainNet,
    kMainPercent,
    kSuperLargeNet,
    kLargeNet,
    kMediumNet,
    kSmallNet,
    kColumnCount
  };

  explicit RankingModel(QObject* parent = nullptr);

  // The ranking as one value: its rows replace the shown ones, at most live::kMaxRankingRows.
  void Apply(const live::StockRanking& ranking);
  // The newest stamp among the rows (the time of the data), 0 when none.
  long long NewestTime() const;

 private:
  QVariant Cell(const live::RankedStock& stock, const QModelIndex& index, int role) const override;
  const Text& CodeOf(const live::RankedStock& stock) const override { return stock.code; }

  std::vector<std::array<QString, kColumnCount>> texts_;
};

// Sorts by kSortRole; a cell without a number goes after every number in either order.
class RankingSortProxy : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

 protected:
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

}  // namespace zembrin
