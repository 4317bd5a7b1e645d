// SPDX-License-Identifier: GPL-3.0-or-later
// The rule dialog "预警设置": the kind of line in `组合框_预警条件`, where it lies in
// `编辑框_预警阈值`, and 确定 / 取消. 确定 closes it only with a threshold that reads; otherwise
// the field is marked, the reason shown, and nothing is returned. Tests drive the dialog object
// itself (fill, press, read); the window opens it through OpenAlertRuleDialog, which never
// waits in a loop of its own.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "alerts/AlertRule.h"
#include "text/Text.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zembrin {

struct AlertRuleDraft {
  alerts::AlertKind kind = alerts::AlertKind::kPriceAbove;
  double threshold = 0;  // in the kind's unit, amounts in yuan
  bool operator==(const AlertRuleDraft&) const = default;
};

class AlertRuleDialog : public QDialog {
 public:
  explicit AlertRuleDialog(QWidget* parent = nullptr);

  // The code (and name, GBK) the rule is for, as the dialog names it.
  void SetCode(const Text& code, const Text& name);
  // An existing rule, to edit.
  void SetRule(const AlertRuleDraft& rule);
  // What 确定 gave; nothing before, after 取消, or while the threshold is refused.
  const std::optional<AlertRuleDraft>& Result() const { return result_; }
  // Why the threshold was refused (GBK); empty when nothing is refused.
  const Text& Reason() const { return reason_; }

  void accept() override;

  QComboBox* 组合框_预警条件;
  QLineEdit* 编辑框_预警阈值;
  QLabel* 标签_预警代码;
  QLabel* 标签_预警提示;
  QPushButton* 按钮_确定;
  QPushButton* 按钮_取消;

 private:
  void KindChosen(int position);
  void Mark(const Text& reason);
  void Unmark();

  std::optional<AlertRuleDraft> result_;
  Text reason_;
};

// Opens the dialog for `code`, window-modal over `parent`, and returns at once; `accepted` is
// told the rule when 确定 closes it. The dialog deletes itself when closed.
AlertRuleDialog* OpenAlertRuleDialog(QWidget* parent, const Text& code, const Text& name,
                                     const std::optional<AlertRuleDraft>& initial,
                                     std::function<void(const AlertRuleDraft&)> accepted);

}  // namespace zembrin
