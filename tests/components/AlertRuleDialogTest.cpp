// SPDX-License-Identifier: GPL-3.0-or-later
// The rule dialog "预警设置" offscreen: its fields and their items, what 确定 gives back, and a
// threshold it refuses with the field marked and nothing returned.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "components/AlertRuleDialog.h"
#include "components/QtBridge.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

using alerts::AlertKind;

TEST(AlertRuleDialog, ListsTheNineConditionsInOrder) {
  AlertRuleDialog dialog;
  EXPECT_EQ(dialog.windowTitle(), Utf8ToQString(u8"预警设置"));
  const char8_t* items[] = {u8"现价高于",       u8"现价低于",          u8"涨幅高于",
                            u8"涨幅低于",       u8"主力净流入高于",    u8"主力净流入低于",
                            u8"主力净流入转向", u8"5日主力净流入高于", u8"5日主力净流入低于"};
  ASSERT_EQ(dialog.组合框_预警条件->count(), 9);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(dialog.组合框_预警条件->itemText(i), Utf8ToQString(items[i]));
  }
  EXPECT_EQ(dialog.组合框_预警条件->objectName(), Utf8ToQString(u8"组合框_预警条件"));
  EXPECT_EQ(dialog.编辑框_预警阈值->accessibleDescription(), Utf8ToQString(u8"编辑框_预警阈值"));
  EXPECT_EQ(dialog.按钮_确定->text(), Utf8ToQString(u8"确定"));
  EXPECT_EQ(dialog.按钮_取消->text(), Utf8ToQString(u8"取消"));
}

// Each case row gives a combo index, what is typed into the threshold box, and the draft 确定 should
// hand back. Worked values: "1000万" gives 1e7 and "-1.5亿" gives -1.5e8; "-3%" gives -3 with the
// sign kept and the percent sign dropped; item 6 with an empty box gives threshold 0.
TEST(AlertRuleDialog, GivesTheRuleThatWasChosen) {
  const struct {
    int item;
    const char8_t* typed;
    AlertRuleDraft rule;
  } cases[] = {
      {0, u8"12.5", {AlertKind::kPriceAbove, 12.5}},
      {3, u8"-3%", {AlertKind::kChangeBelow, -3}},
      {4, u8"1000万", {AlertKind::kMainNetAbove, 1e7}},
      {6, u8"", {AlertKind::kMainNetTurns, 0}},
      {8, u8"-1.5亿", {AlertKind::kMainNet5DayBelow, -1.5e8}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.item);
    // A fresh dialog per row, so a Result left by an earlier row cannot make a later row pass.
    AlertRuleDialog dialog;
    // The name goes in as GBK bytes, and the code label is expected to show code and name joined
    // by one space.
    dialog.SetCode("600519", Gbk(u8"贵州茅台"));
    // The dialog is shown first, so that isVisible() being false after the click proves 确定 closed
    // it.
    dialog.show();
    dialog.组合框_预警条件->setCurrentIndex(row.item);
    dialog.编辑框_预警阈值->setText(Utf8ToQString(row.typed));
    dialog.按钮_确定->click();
    // ASSERT rather than EXPECT, because the next line dereferences Result() and must not run on
    // an empty one.
    ASSERT_TRUE(dialog.Result());
    EXPECT_EQ(*dialog.Result(), row.rule);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.标签_预警代码->text(), Utf8ToQString(u8"600519 贵州茅台"));
  }
}

// Item 4 is a net-flow amount, so a bare "5000" with no 万 or 亿 unit is refused. The dialog stays
// open, Result() stays empty, and the box is flagged.
TEST(AlertRuleDialog, RefusesABadThresholdWithTheFieldMarkedAndGivesNothing) {
  AlertRuleDialog dialog;
  dialog.show();
  dialog.组合框_预警条件->setCurrentIndex(4);  // 主力净流入高于
  dialog.编辑框_预警阈值->setText(QStringLiteral("5000"));
  dialog.按钮_确定->click();
  EXPECT_FALSE(dialog.Result());
  EXPECT_TRUE(dialog.isVisible());
  // The flag is the line edit's dynamic property "invalid". The hint label shows Reason()
  // converted from GBK, so the two texts are checked against each other rather than separately.
  EXPECT_TRUE(dialog.编辑框_预警阈值->property("invalid").toBool());
  EXPECT_EQ(dialog.Reason(), Gbk(u8"请输入带单位 万 或 亿 的金额, 如 1000万 或 1.5亿"));
  EXPECT_EQ(dialog.标签_预警提示->text(), GbkToQString(dialog.Reason()));
  // Typing again clears the mark; a good amount then closes it.
  dialog.编辑框_预警阈值->setText(QStringLiteral("5000"));
  // setText() alone does not emit textEdited, so the test emits it by hand to stand for the user
  // typing, and that is what clears the flag.
  dialog.编辑框_预警阈值->textEdited(QStringLiteral("5000"));
  EXPECT_FALSE(dialog.编辑框_预警阈值->property("invalid").toBool());
  // With the unit added the same number passes: 5000万 is 5000 × 10000 = 5e7.
  dialog.编辑框_预警阈值->setText(Utf8ToQString(u8"5000万"));
  dialog.按钮_确定->click();
  ASSERT_TRUE(dialog.Result());
  EXPECT_EQ(dialog.Result()->threshold, 5e7);
  // 取消 gives nothing.
  AlertRuleDialog cancelled;
  cancelled.show();
  cancelled.编辑框_预警阈值->setText(QStringLiteral("12"));
  cancelled.按钮_取消->click();
  EXPECT_FALSE(cancelled.Result());
  EXPECT_EQ(cancelled.result(), QDialog::Rejected);
}

// Choosing item 6 empties and disables the threshold box, even though "12" was already in it.
// SetRule then selects the matching item, index 7, enables the box again, and writes 1.5e8 back in
// the 亿 form as "1.5亿".
TEST(AlertRuleDialog, ATurnTakesNoThresholdAndAnEditShowsTheRuleAsKept) {
  AlertRuleDialog dialog;
  dialog.编辑框_预警阈值->setText(QStringLiteral("12"));
  dialog.组合框_预警条件->setCurrentIndex(6);
  EXPECT_TRUE(dialog.编辑框_预警阈值->text().isEmpty());
  EXPECT_FALSE(dialog.编辑框_预警阈值->isEnabled());
  dialog.SetRule({AlertKind::kMainNet5DayAbove, 1.5e8});
  EXPECT_EQ(dialog.组合框_预警条件->currentIndex(), 7);
  EXPECT_TRUE(dialog.编辑框_预警阈值->isEnabled());
  EXPECT_EQ(dialog.编辑框_预警阈值->text(), Utf8ToQString(u8"1.5亿"));
}

// OpenAlertRuleDialog returns the dialog already visible instead of blocking. The callback runs
// only when 确定 is accepted: the refused "abc" does not reach it, and "9.8" reaches it exactly
// once.
TEST(AlertRuleDialog, OpensWithoutWaitingAndTellsTheRuleOnce) {
  QWidget window;
  std::vector<AlertRuleDraft> told;
  AlertRuleDialog* dialog =
      OpenAlertRuleDialog(&window, "600519", "", AlertRuleDraft{AlertKind::kPriceBelow, 9.5},
                          [&](const AlertRuleDraft& rule) { told.push_back(rule); });
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  // A price threshold is written back with two decimals: 9.5 shows as "9.50".
  EXPECT_EQ(dialog->编辑框_预警阈值->text(), QStringLiteral("9.50"));
  dialog->编辑框_预警阈值->setText(QStringLiteral("abc"));
  dialog->按钮_确定->click();
  EXPECT_TRUE(told.empty());
  dialog->编辑框_预警阈值->setText(QStringLiteral("9.8"));
  dialog->按钮_确定->click();
  EXPECT_EQ(told, (std::vector<AlertRuleDraft>{{AlertKind::kPriceBelow, 9.8}}));
}

}  // namespace
}  // namespace zembrin
