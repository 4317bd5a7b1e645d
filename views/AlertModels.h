// SPDX-License-Identifier: GPL-3.0-or-later
// The alert page's two grids' models: the rules with what each is doing now, and today's log of
// what fired, newest first. Texts are made per display role and the numbers are given under
// kSortRole, so that a sort proxy orders by value, not by text.
#pragma once

#include <vector>

#include "alerts/AlertBook.h"
#include "text/Text.h"
#include "views/RowTableModel.h"

namespace zembrin {

struct AlertRuleRow {
  alerts::AlertRule rule;
  Text name;  // GBK; empty until a quote or the listing names the code
  alerts::AlertState state = alerts::AlertState::kWaiting;
  bool marked = false;  // fired where neither a notification nor a tray message could tell it
};

class AlertRuleModel : public RowTableModel<AlertRuleRow> {
 public:
  enum Column { kCode, kName, kCondition, kThreshold, kState, kLastFired, kColumnCount };
  static constexpr int kIdRole = Qt::UserRole + 3;

  explicit AlertRuleModel(QObject* parent = nullptr);

  // Rows with the same rules in the same order change in place, so that the grid keeps its
  // selection across refreshes; any other change resets the grid. `now` (unix seconds) decides
  // how the times are written.
  void SetRows(std::vector<AlertRuleRow> rows, long long now);

 private:
  QVariant Cell(const AlertRuleRow& row, const QModelIndex& index, int role) const override;
  const Text& CodeOf(const AlertRuleRow& row) const override { return row.rule.code; }
  QVariant Display(const AlertRuleRow& row, int column) const;
  QVariant SortValue(const AlertRuleRow& row, int column) const;

  long long now_ = 0;
};

struct AlertLogRow {
  alerts::AlertEvent event;
  long long firedAt = 0;  // unix seconds of the refresh that fired it
};

class AlertLogModel : public RowTableModel<AlertLogRow> {
 public:
  enum Column { kTime, kCode, kName, kCondition, kFigure, kColumnCount };

  explicit AlertLogModel(QObject* parent = nullptr);

  // The log as kept, oldest first; shown, and held in Rows(), newest first.
  void SetRows(std::vector<AlertLogRow> rows);
  // Fired now: at the top.
  void Append(std::vector<AlertLogRow> rows);

 private:
  QVariant Cell(const AlertLogRow& row, const QModelIndex& index, int role) const override;
  const Text& CodeOf(const AlertLogRow& row) const override { return row.event.code; }
};

}  // namespace zembrin
