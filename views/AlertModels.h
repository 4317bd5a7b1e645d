// SPDX-License-Identifier: GPL-3.0-or-later
// The alert page's two grids' models: the rules with what each is doing now, and today's log of
// what fired, newest first. Texts are made per display role and the numbers are given under
// kSortRole, so that a sort proxy orders by value, not by text.
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "alerts/AlertBook.h"
#include "text/Text.h"

namespace zembrin {

struct AlertRuleRow {
  alerts::AlertRule rule;
  Text name;  // GBK; empty until a quote or the listing names the code
  alerts::AlertState state = alerts::AlertState::kWaiting;
  bool marked = false;  // fired where neither a notification nor a tray message could tell it
};

class AlertRuleModel : public QAbstractTableModel {
 public:
  enum Column { kCode, kName, kCondition, kThreshold, kState, kLastFired, kColumnCount };
  static constexpr int kSortRole = Qt::UserRole + 1;
  static constexpr int kCodeRole = Qt::UserRole + 2;
  static constexpr int kIdRole = Qt::UserRole + 3;

  explicit AlertRuleModel(QObject* parent = nullptr);

  // Rows with the same rules in the same order change in place, so that the grid keeps its
  // selection across refreshes; any other change resets the grid. `now` (unix seconds) decides
  // how the times are written.
  void SetRows(std::vector<AlertRuleRow> rows, long long now);
  const std::vector<AlertRuleRow>& Rows() const { return rows_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  QVariant Display(const AlertRuleRow& row, int column) const;
  QVariant SortValue(const AlertRuleRow& row, int column) const;

  std::vector<AlertRuleRow> rows_;
  long long now_ = 0;
};

struct AlertLogRow {
  alerts::AlertEvent event;
  long long firedAt = 0;  // unix seconds of the refresh that fired it
};

class AlertLogModel : public QAbstractTableModel {
 public:
  enum Column { kTime, kCode, kName, kCondition, kFigure, kColumnCount };
  static constexpr int kSortRole = Qt::UserRole + 1;
  static constexpr int kCodeRole = Qt::UserRole + 2;

  explicit AlertLogModel(QObject* parent = nullptr);

  // The log as kept, oldest first; shown newest first.
  void SetRows(std::vector<AlertLogRow> rows);
  // Fired now: at the top.
  void Append(std::vector<AlertLogRow> rows);
  const std::vector<AlertLogRow>& Rows() const { return rows_; }  // newest first

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<AlertLogRow> rows_;
};

}  // namespace zembrin
