// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard habits over the whole window: a digit typed elsewhere lands in the code box, and
// Ctrl+Tab / Ctrl+Shift+Tab step through the tab pages that are shown.
#include <gtest/gtest.h>

#include <QTabBar>
#include <QTest>
#include <QWidget>
#include <set>
#include <string>
#include <vector>

#include "components/MainForm.h"
#include "shell/Handlers.h"
#include "shell/KeyboardHabits.h"
#include "tests/support/RecordingActions.h"

namespace zembrin {
namespace {

struct StepRow {
  const char* name;
  int current;
  int step;
  int pageCount;
  std::set<int> hidden;
  int expected;
};

// The rows expect a step to wrap round at both ends and skip hidden pages. A lone shown page stays
// where it is, and no pages give 0. Current −1 forward looks at page 0 first and, since 0 is
// hidden, lands on 1. Current −1 backward lands on 5 past hidden 6. Current 9 of 7 pages forward
// gives 0.
TEST(StepVisiblePage, GoesToTheNearestShownPageRoundTheEnds) {
  const StepRow rows[] = {
      {"forward to the next page", 0, 1, 7, {6}, 1},
      {"forward from the last shown page skips the hidden one", 5, 1, 7, {6}, 0},
      {"backward from the first page skips the hidden last one", 0, -1, 7, {6}, 5},
      {"forward onto the last page once it is shown", 5, 1, 7, {}, 6},
      {"forward from the last page goes round", 6, 1, 7, {}, 0},
      {"backward from the last page", 6, -1, 7, {}, 5},
      {"several hidden pages in a row", 1, 1, 7, {2, 3, 4}, 5},
      {"the only shown page stays", 3, 1, 7, {0, 1, 2, 4, 5, 6}, 3},
      {"the only shown page stays backward", 3, -1, 7, {0, 1, 2, 4, 5, 6}, 3},
      {"no pages", 0, 1, 0, {}, 0},
      {"no current page, forward", -1, 1, 7, {0}, 1},
      {"no current page, backward", -1, -1, 7, {6}, 5},
      {"a current page outside the pages", 9, 1, 7, {}, 0},
  };
  for (const StepRow& row : rows) {
    SCOPED_TRACE(row.name);
    // The predicate also fails the test if it is asked about an index outside 0..pageCount−1,
    // including for the rows where current is −1 or 9.
    const auto hidden = [&row](int page) {
      EXPECT_GE(page, 0);
      EXPECT_LT(page, row.pageCount);
      return row.hidden.count(page) > 0;
    };
    EXPECT_EQ(StepVisiblePage(row.current, row.step, row.pageCount, hidden), row.expected);
  }
}

// Wires the window's handlers, records the current page on every tab change, then shows the
// window. The window must be active, because focusWidget and QTest key clicks act on the active
// window.
class KeyboardHabitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::RecordingActions actions;
    OnMainWindowCreated(form, actions);
    FormEvents events;
    events.tabPageChanged = [this] { pageChanges.push_back(form.高级选择夹1.CurrentPage()); };
    form.SetEvents(std::move(events));
    form.Show();
    QWidget* window = form.窗口.Widget();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }

  QWidget* FocusedWidget() const { return form.窗口.Widget()->focusWidget(); }
  QWidget* CodeBox() const { return form.编辑框_股票代码.Widget(); }

  MainForm form;
  // Declared after form, so form is built first when the fixture is constructed.
  KeyboardHabits keyboard{form};
  std::vector<int> pageChanges;
};

struct DigitRow {
  const char* name;
  const char* startControl;  // where the focus is when the key is typed
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  const char* before;
  const char* after;
};

// The focus starts on the grid, the query button, the day-range list or the tab bar. A digit,
// including a keypad digit, or a letter replaces the old code and moves the focus to the code box.
// Letters arrive lowercase, since no Shift is held.
TEST_F(KeyboardHabitsTest, ADigitOrLetterTypedElsewhereMovesTheFocusToTheCodeBoxWithIt) {
  const DigitRow rows[] = {
      {"on the flow grid, over an old code", "grid", Qt::Key_6, Qt::NoModifier, "600519", "6"},
      {"on the query button, into an empty box", "button", Qt::Key_0, Qt::NoModifier, "", "0"},
      {"on the day-range list", "combo", Qt::Key_3, Qt::NoModifier, "000001", "3"},
      {"a keypad digit on the tab strip", "tabs", Qt::Key_9, Qt::KeypadModifier, "", "9"},
      {"a letter on the flow grid starts initials", "grid", Qt::Key_G, Qt::NoModifier, "600519",
       "g"},
      {"a letter on the day-range list", "combo", Qt::Key_Z, Qt::NoModifier, "000001", "z"},
  };
  for (const DigitRow& row : rows) {
    SCOPED_TRACE(row.name);
    form.编辑框_股票代码.SetContent(row.before);
    QWidget* start = nullptr;
    const std::string control = row.startControl;
    if (control == "grid") start = form.高级表格.Widget();
    if (control == "button") start = form.按钮_查询.Widget();
    if (control == "combo") start = form.组合框1.Widget();
    // The tab strip is the QTabBar inside the tab control, found as its child.
    if (control == "tabs") start = form.高级选择夹1.Widget()->findChild<QTabBar*>();
    ASSERT_NE(start, nullptr);
    start->setFocus();
    ASSERT_NE(FocusedWidget(), CodeBox());

    QTest::keyClick(FocusedWidget(), row.key, row.modifiers);
    EXPECT_EQ(FocusedWidget(), CodeBox());
    EXPECT_EQ(form.编辑框_股票代码.Content(), row.after);
    // The list still showing selection 1 shows the key went to the code box and not to the list.
    EXPECT_EQ(form.组合框1.CurrentSelection(), 1) << "the list did not take the digit";
  }
}

TEST_F(KeyboardHabitsTest, TheNextDigitsGoOnTheNewCodeInTheCodeBox) {
  form.编辑框_股票代码.SetContent("000001");
  form.高级表格.GiveFocus();
  // The first digit replaces "000001" and moves the focus. The other five go on in the code box,
  // giving "600519".
  for (const char digit : std::string("600519")) QTest::keyClick(FocusedWidget(), digit);
  EXPECT_EQ(FocusedWidget(), CodeBox());
  EXPECT_EQ(form.编辑框_股票代码.Content(), "600519");
}

struct NotADigitRow {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
};

// A letter or digit with Ctrl or Alt, and Enter, are expected to leave both the focus and the code
// box as they were.
TEST_F(KeyboardHabitsTest, OtherKeysLeaveTheFocusWhereItIs) {
  const NotADigitRow rows[] = {
      {"a letter with Ctrl", Qt::Key_A, Qt::ControlModifier},
      {"a digit with Ctrl", Qt::Key_5, Qt::ControlModifier},
      {"a digit with Alt", Qt::Key_5, Qt::AltModifier},
      {"Enter", Qt::Key_Return, Qt::NoModifier},
  };
  for (const NotADigitRow& row : rows) {
    SCOPED_TRACE(row.name);
    form.编辑框_股票代码.SetContent("600519");
    form.高级表格.GiveFocus();
    QTest::keyClick(FocusedWidget(), row.key, row.modifiers);
    EXPECT_EQ(FocusedWidget(), form.高级表格.Widget());
    EXPECT_EQ(form.编辑框_股票代码.Content(), "600519");
  }
}

struct TabRow {
  const char* name;
  bool tradingPageShown;
  int from;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  std::vector<int> expectedPages;  // after one key press each
};

// These rows hide page 6, kTradingPage, unless tradingPageShown is set. Ctrl+Shift+Tab steps
// backward whether it arrives as Backtab or as Tab.
TEST_F(KeyboardHabitsTest, CtrlTabStepsThroughTheShownPagesAsTheUserWould) {
  const auto ctrl = Qt::ControlModifier;
  const auto ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
  const TabRow rows[] = {
      {"forward, past the hidden trading page and round", false, 4, Qt::Key_Tab, ctrl, {5, 0, 1}},
      {"backward, round and past the hidden trading page",
       false,
       1,
       Qt::Key_Backtab,
       ctrlShift,
       {0, 5, 4}},
      {"backward as Tab with Shift", false, 0, Qt::Key_Tab, ctrlShift, {5}},
      {"forward onto the shown trading page", true, 5, Qt::Key_Tab, ctrl, {6, 0, 1}},
      {"backward onto the shown trading page", true, 0, Qt::Key_Backtab, ctrlShift, {6, 5, 4}},
  };
  for (const TabRow& row : rows) {
    SCOPED_TRACE(row.name);
    form.高级选择夹1.SetPageHidden(kTradingPage, !row.tradingPageShown);
    form.高级选择夹1.SetCurrentPage(row.from);
    form.编辑框_股票代码.GiveFocus();
    // Cleared after choosing the start page, so only the key presses' page changes are compared.
    pageChanges.clear();
    for (std::size_t i = 0; i < row.expectedPages.size(); ++i) {
      QTest::keyClick(FocusedWidget(), row.key, row.modifiers);
      EXPECT_EQ(form.高级选择夹1.CurrentPage(), row.expectedPages[i]);
    }
    // One page-change event per key press, in order, with none extra.
    EXPECT_EQ(pageChanges, row.expectedPages) << "each step runs the page's query";
  }
}

TEST_F(KeyboardHabitsTest, CtrlTabWorksWhereverTheFocusIs) {
  form.高级选择夹1.SetCurrentPage(0);
  form.高级表格.GiveFocus();
  QTest::keyClick(FocusedWidget(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(form.高级选择夹1.CurrentPage(), 1);
  // The code box started empty and stays so: Ctrl+Tab is not taken as typing.
  EXPECT_EQ(form.编辑框_股票代码.Content(), "") << "the key typed nothing";
}

}  // namespace
}  // namespace zembrin
