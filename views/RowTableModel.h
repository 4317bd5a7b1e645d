// SPDX-License-Identifier: GPL-3.0-or-later
// What the workspace's row grids have in common: rows held by value in the grid's order, one
// column per caption, and a cell asked for only when its index names a row and a column that
// exist. Each grid answers its cells' roles itself; the numbers under kSortRole, so that a sort
// proxy orders by value, not by text, and every row's code under kCodeRole.
#pragma once

#include <QAbstractTableModel>
#include <span>
#include <string_view>
#include <vector>

#include "components/QtBridge.h"
#include "text/Text.h"

namespace zembrin {

template <typename Row>
class RowTableModel : public QAbstractTableModel {
 public:
  static constexpr int kSortRole = Qt::UserRole + 1;
  static constexpr int kCodeRole = Qt::UserRole + 2;

  const std::vector<Row>& Rows() const { return rows_; }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(captions_.size());
  }
  // An index from before a reset, or made up by a caller, answers nothing.
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) {
      return {};
    }
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    if (role == kCodeRole) return QString::fromLatin1(CodeOf(row).c_str());
    return Cell(row, index, role);
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section < 0 || section >= columnCount()) return {};
    return Utf8ToQString(captions_[static_cast<std::size_t>(section)]);
  }

 protected:
  // `captions` (one per column, in order) outlive the model: a table of constants.
  RowTableModel(std::span<const std::u8string_view> captions, QObject* parent)
      : QAbstractTableModel(parent), captions_(captions) {}

  // Every role but kCodeRole of the cell at `index`, which names `row`.
  virtual QVariant Cell(const Row& row, const QModelIndex& index, int role) const = 0;
  virtual const Text& CodeOf(const Row& row) const = 0;

  // Every row replaced: the grid is reset.
  void Reset(std::vector<Row> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
  }
  // The rows changed in place; whoever changes them tells the grid (ChangedAll, or a reset or
  // an insertion of its own around the change).
  std::vector<Row>& EditRows() { return rows_; }
  // Every cell may read otherwise; the rows stay where they are.
  void ChangedAll() {
    if (rows_.empty()) return;
    Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
  }

  static QVariant Alignment(bool left) {
    return QVariant::fromValue(left ? Qt::AlignLeft | Qt::AlignVCenter
                                    : Qt::AlignRight | Qt::AlignVCenter);
  }

 private:
  std::span<const std::u8string_view> captions_;
  std::vector<Row> rows_;
};

}  // namespace zembrin
