// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/AlertRuleDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "alerts/Threshold.h"
#include "components/QtBridge.h"

namespace zembrin {
namespace {

// The same name goes into both the object name and the accessible description, so findChild and
// assistive technology see one name for each widget.
void Name(QWidget* widget, std::u8string_view name) {
  widget->setObjectName(Utf8ToQString(name));
  widget->setAccessibleDescription(Utf8ToQString(name));
}

// The placeholder follows the unit of the given kind. A kind without a threshold falls out of the
// switch to the last return.
QString Example(alerts::AlertKind kind) {
  switch (alerts::UnitOf(kind)) {
    case alerts::ThresholdUnit::kPrice:
      return Utf8ToQString(u8"价格, 如 12.50");
    case alerts::ThresholdUnit::kPercent:
      return Utf8ToQString(u8"百分数, 如 5 或 5%");
    case alerts::ThresholdUnit::kAmount:
      return Utf8ToQString(u8"金额, 如 1000万 或 1.5亿");
    case alerts::ThresholdUnit::kNone:
      break;
  }
  return Utf8ToQString(u8"无需阈值");
}

// This dynamic property is true while the threshold is refused and false once it is cleared, so
// the field's state can be read as well as seen.
constexpr char kInvalid[] = "invalid";

}  // namespace

AlertRuleDialog::AlertRuleDialog(QWidget* parent)
    : QDialog(parent),
      组合框_预警条件(new QComboBox(this)),
      编辑框_预警阈值(new QLineEdit(this)),
      标签_预警代码(new QLabel(this)),
      标签_预警提示(new QLabel(this)),
      按钮_确定(new QPushButton(Utf8ToQString(u8"确定"), this)),
      按钮_取消(new QPushButton(Utf8ToQString(u8"取消"), this)) {
  setWindowTitle(Utf8ToQString(u8"预警设置"));
  Name(组合框_预警条件, u8"组合框_预警条件");
  Name(编辑框_预警阈值, u8"编辑框_预警阈值");
  Name(标签_预警代码, u8"标签_预警代码");
  Name(标签_预警提示, u8"标签_预警提示");
  Name(按钮_确定, u8"按钮_确定");
  Name(按钮_取消, u8"按钮_取消");
  // Items are added in kAlertKinds order. KindAt and PositionOf map between combo positions and
  // kinds, and both depend on this order.
  for (const alerts::AlertKind kind : alerts::kAlertKinds) {
    组合框_预警条件->addItem(GbkToQString(alerts::KindName(kind)));
  }
  编辑框_预警阈值->setMaxLength(32);
  标签_预警提示->setWordWrap(true);
  标签_预警提示->setTextFormat(Qt::PlainText);
  标签_预警代码->setTextFormat(Qt::PlainText);
  // The hint label stays hidden until Mark shows a reason.
  标签_预警提示->hide();

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(按钮_确定, QDialogButtonBox::AcceptRole);
  buttons->addButton(按钮_取消, QDialogButtonBox::RejectRole);
  // As the default button, 确定 turns Enter in the threshold field into accept() with all its
  // checks.
  按钮_确定->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &AlertRuleDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &AlertRuleDialog::reject);

  auto* form = new QFormLayout;
  form->addRow(Utf8ToQString(u8"条件"), 组合框_预警条件);
  form->addRow(Utf8ToQString(u8"阈值"), 编辑框_预警阈值);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(标签_预警代码);
  layout->addLayout(form);
  layout->addWidget(标签_预警提示);
  layout->addWidget(buttons);

  // Changing the kind runs KindChosen again. Any edit of the threshold clears an earlier refusal
  // at the first keystroke.
  connect(组合框_预警条件, &QComboBox::currentIndexChanged, this, &AlertRuleDialog::KindChosen);
  connect(编辑框_预警阈值, &QLineEdit::textEdited, this, [this] { Unmark(); });
  // The items were added before this connection existed, so the first kind's field state is
  // applied here directly.
  KindChosen(0);
}

void AlertRuleDialog::SetCode(const Text& code, const Text& name) {
  // An empty name shows the code alone; otherwise code and name are joined by a blank, for example
  // "600519 贵州茅台".
  标签_预警代码->setText(GbkToQString(name.empty() ? code : JoinTexts(code, " ", name)));
}

void AlertRuleDialog::SetRule(const AlertRuleDraft& rule) {
  // The kind is set first: a changed index runs KindChosen, which may clear the field, so the
  // threshold text has to be written after it.
  组合框_预警条件->setCurrentIndex(alerts::PositionOf(rule.kind));
  编辑框_预警阈值->setText(GbkToQString(alerts::ThresholdText(rule.kind, rule.threshold)));
}

// A change of sign has no line: its field is emptied and closed.
void AlertRuleDialog::KindChosen(int position) {
  // A position outside the list, such as -1 from an empty combo box, falls back to kPriceAbove.
  const alerts::AlertKind kind = alerts::KindAt(position).value_or(alerts::AlertKind::kPriceAbove);
  const bool hasLine = alerts::UnitOf(kind) != alerts::ThresholdUnit::kNone;
  if (!hasLine) 编辑框_预警阈值->clear();
  编辑框_预警阈值->setEnabled(hasLine);
  编辑框_预警阈值->setPlaceholderText(Example(kind));
  Unmark();
}

void AlertRuleDialog::accept() {
  // result_ is reset first, so a refused or ignored press leaves Result() empty.
  result_.reset();
  const std::optional<alerts::AlertKind> kind = alerts::KindAt(组合框_预警条件->currentIndex());
  // With no kind chosen, the press does nothing and the dialog stays open.
  if (!kind) return;
  const alerts::ThresholdReading reading =
      alerts::ReadThreshold(*kind, QStringToGbk(编辑框_预警阈值->text()));
  // A threshold that does not read keeps the dialog open, because QDialog::accept is never
  // reached, and shows the reason on the field.
  if (!reading.value) {
    Mark(reading.reason);
    return;
  }
  Unmark();
  result_ = AlertRuleDraft{*kind, *reading.value};
  // result_ is set before this call, so handlers of the accepted signal already see the rule.
  QDialog::accept();
}

void AlertRuleDialog::Mark(const Text& reason) {
  reason_ = reason;
  编辑框_预警阈值->setProperty(kInvalid, true);
  编辑框_预警阈值->setStyleSheet(QStringLiteral("QLineEdit { border: 2px solid red; }"));
  编辑框_预警阈值->setToolTip(GbkToQString(reason));
  标签_预警提示->setText(GbkToQString(reason));
  标签_预警提示->show();
  // Focus and selection move to the field so the user can type over the refused value at once.
  编辑框_预警阈值->setFocus();
  编辑框_预警阈值->selectAll();
}

void AlertRuleDialog::Unmark() {
  reason_.clear();
  编辑框_预警阈值->setProperty(kInvalid, false);
  // The empty values bring back the default look and drop the tool tip.
  编辑框_预警阈值->setStyleSheet({});
  编辑框_预警阈值->setToolTip({});
  标签_预警提示->clear();
  标签_预警提示->hide();
}

AlertRuleDialog* OpenAlertRuleDialog(QWidget* parent, const Text& code, const Text& name,
                                     const std::optional<AlertRuleDraft>& initial,
                                     std::function<void(const AlertRuleDraft&)> accepted) {
  auto* dialog = new AlertRuleDialog(parent);
  // The dialog frees itself when closed, so the returned pointer must not be used after that.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->SetCode(code, name);
  if (initial) dialog->SetRule(*initial);
  // The dialog is the context object, so this connection ends with the dialog. The rule is
  // forwarded only when Result() is set, and accept() sets it before the accepted signal fires.
  QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, accepted = std::move(accepted)] {
    if (accepted && dialog->Result()) accepted(*dialog->Result());
  });
  // open() shows the dialog window-modal and returns at once, unlike exec(), so no nested event
  // loop runs.
  dialog->open();
  return dialog;
}

}  // namespace zembrin
