// SPDX-License-Identifier: GPL-3.0-or-later
// The alert page of the workspace: the rules' grid with its buttons and menu, today's log, the
// sound switch and a status label, each under its design name. The view owns these controls;
// what the user does with them is told through Events.
#pragma once

#include <QPointer>
#include <functional>
#include <vector>

#include "alerts/AlertRule.h"
#include "text/Text.h"
#include "views/AlertModels.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class QWidget;

namespace zembrin {

class AlertView {
 public:
  struct Events {
    std::function<void(Text code)> open;  // a row double-clicked or Enter pressed on it
    std::function<void()> add;            // 添加预警…
    std::function<void(alerts::AlertId)> edit;
    // The selected rules: switched off, or back on when every one of them is off.
    std::function<void(std::vector<alerts::AlertId>)> toggle;
    std::function<void(std::vector<alerts::AlertId>)> remove;  // Delete, or 删除
    std::function<void(bool on)> sound;
  };

  explicit AlertView(QWidget* page);

  void SetEvents(Events events) { events_ = std::move(events); }
  AlertRuleModel& Rules() { return *rules_; }
  AlertLogModel& Log() { return *log_; }
  // The ids of the selected rules, in the grid's order.
  std::vector<alerts::AlertId> SelectedRules() const;
  void ShowStatus(const Text& caption);  // GBK
  Text Status() const;
  void SetSound(bool on);
  bool Visible() const;

  // The actions the buttons and the menu run, for the page and its tests.
  void Add();
  void EditCurrent();
  void ToggleSelected();
  void RemoveSelected();

  QTableView* 高级表格_预警;
  QTableView* 高级表格_预警记录;
  QPushButton* 按钮_添加预警;
  QPushButton* 按钮_修改预警;
  QPushButton* 按钮_停用预警;
  QPushButton* 按钮_删除预警;
  QCheckBox* 复选框_预警声音;
  QLabel* 标签_预警状态;

 private:
  void ShowMenu(const QPoint& at);

  AlertRuleModel* rules_;
  AlertLogModel* log_;
  QSortFilterProxyModel* rulesProxy_;
  QSortFilterProxyModel* logProxy_;
  QPointer<QWidget> page_;
  Events events_;
};

}  // namespace zembrin
