// SPDX-License-Identifier: GPL-3.0-or-later
// The bulletin channel against the simulated blog and forum, reached through the window's
// handlers as the user reaches it: the first query, the refresh label, the simulate button and
// the update label.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <string>
#include <vector>

#include "bulletin/AccountBoard.h"
#include "bulletin/UpdateCheck.h"
#include "shell/Handlers.h"
#include "tests/bulletin/BoardState.h"
#include "tests/bulletin/BulletinPages.h"
#include "tests/support/FormFixture.h"
#include "tests/support/RecordingActions.h"
#include "text/Gbk.h"

namespace zembrin::testing {
namespace {

using Strings = std::vector<std::string>;

// The window's actions with the real board load and update check; the queries only recorded.
class BulletinActions final : public RecordingActions {
 public:
  // Holds references only, so the form, board, state and sites must outlive these actions.
  BulletinActions(MainForm& form, BoardView& board, QueryState& state, const SiteSettings& sites)
      : form_(form), board_(board), state_(state), sites_(sites) {}
  // Only these two actions reach the network. Every other action is merely recorded by
  // RecordingActions.
  QCoro::Task<> LoadAccountBoard() override {
    // The account passed is state_.account, so the load writes into the same QueryState the tests
    // inspect.
    return zembrin::LoadAccountBoard(board_, state_, state_.account, sites_);
  }
  QCoro::Task<> CheckForUpdate() override { return zembrin::CheckForUpdate(form_, state_, sites_); }

 private:
  MainForm& form_;
  BoardView& board_;
  QueryState& state_;
  const SiteSettings& sites_;
};

class SimulatorBulletinTest : public FormWithSimulator {
 protected:
  // MarkBoard runs after the base setup, so every control the board writes starts with a
  // recognisable old value for MarkedColumn and the BoardState snapshots to compare against.
  void SetUp() override {
    FormWithSimulator::SetUp();
    MarkBoard(form);
  }

  // Each message becomes "title: text" in UTF-8, so an expectation reads as one line.
  Strings Messages() const {
    Strings shown;
    for (const RecordedMessage& message : dialogs.messages) {
      shown.push_back(Shown(message.title) + ": " + Shown(message.text));
    }
    return shown;
  }

  // board is declared before actions because actions keeps a reference to it, and members are
  // initialised in declaration order.
  BoardView board{form};
  BulletinActions actions{form, board, state, sites};
};

TEST_F(SimulatorBulletinTest, TheFirstQueryFillsTheBoardFromThePost) {
  QCoro::waitFor(OnQueryClicked(form, state, actions));

  EXPECT_TRUE(state.account.open);
  const std::string notice = Shown(form.简单超文本框_通告.Content());
  EXPECT_EQ(notice.rfind(Utf8(u8"<font color=#FFFF00>【公告】</font>欢迎使用Zembrin"), 0), 0u)
      << notice;
  // The board sets the notice width to 6 per character of its content.
  EXPECT_EQ(form.简单超文本框_通告.Width(), 6 * TextLength(form.简单超文本框_通告.Content()));
  EXPECT_EQ(Shown(form.标签_启动资金.Caption()), "1000000.00");
  const Text profit = form.标签_盈亏额.Caption();
  // The profit label takes the gain colour when its caption contains '+', and the other colour
  // otherwise.
  EXPECT_EQ(form.标签_盈亏额.TextColour(),
            profit.find('+') != Text::npos ? kGainColour : kOtherColour);
  // Six trades are posted; the five newest fill columns 1 to 5 and the sixth is not shown.
  const Strings codes{"601318", "002594", "600036", "300750", "000001"};
  // Row 1 of each column carries the trade's code, and row 4 must contain no leftover "&nbsp;".
  for (int column = 1; column <= 5; ++column) {
    SCOPED_TRACE("column " + std::to_string(column));
    EXPECT_EQ(Shown(form.高级表格_交易.CellText(1, column)), codes[column - 1]);
    EXPECT_EQ(Shown(form.高级表格_交易.CellText(4, column)).find("&nbsp;"), std::string::npos);
  }
  // Column 6 must match what MarkedColumn(6) gives, that is, the load must leave it as MarkBoard
  // did.
  EXPECT_EQ(TradeColumn(form, 6), MarkedColumn(6));
  EXPECT_TRUE(dialogs.messages.empty());
}

// Each tick moves the notice one step left from 0. After width - 1 ticks it sits at 1 - width, and
// the next tick wraps it to the frame's width, so the notice must be wider than 204 for the loop
// to mean anything.
TEST_F(SimulatorBulletinTest, TheNoticeScrollsOutOverTheWidthTheBoardSet) {
  QCoro::waitFor(OnRefreshLabelPressed(form, actions));
  const int width = form.简单超文本框_通告.Width();
  ASSERT_GT(width, 204);
  form.简单超文本框_通告.SetLeft(0);

  for (int tick = 1; tick < width; ++tick) OnNoticeTick(form);
  EXPECT_EQ(form.简单超文本框_通告.Left(), 1 - width);
  OnNoticeTick(form);
  EXPECT_EQ(form.简单超文本框_通告.Left(), form.外形框_滚动通告.Width());
}

// The switch-off fault is set only after the first query has opened the account. A second query
// must not reload, so the account stays open. Only the refresh label reloads and sees the account
// closed.
TEST_F(SimulatorBulletinTest, OnlyTheFirstQueryLoadsAndTheRefreshLabelReloads) {
  QCoro::waitFor(OnQueryClicked(form, state, actions));
  ASSERT_TRUE(state.account.open);
  ASSERT_TRUE(simulator.SetFault("blog", "switchoff"));

  QCoro::waitFor(OnQueryClicked(form, state, actions));
  EXPECT_TRUE(state.account.open);

  QCoro::waitFor(OnRefreshLabelPressed(form, actions));
  EXPECT_FALSE(state.account.open);
}

TEST_F(SimulatorBulletinTest, TheSimulateButtonShowsTheFilledTradingPage) {
  QCoro::waitFor(OnSimulateClicked(form, state, actions));

  EXPECT_FALSE(form.高级选择夹1.PageHidden(kTradingPage));
  EXPECT_EQ(form.高级选择夹1.CurrentPage(), kTradingPage);
  EXPECT_EQ(Shown(form.高级表格_交易.CellText(1, 1)), "601318");
  EXPECT_TRUE(dialogs.messages.empty());
}

// With the account closed, the notice is still replaced, but the labels and grid keep their marked
// values, the trading page stays hidden and exactly one message is shown.
TEST_F(SimulatorBulletinTest, AClosedAccountKeepsTheTradingPageHiddenWithTheMessage) {
  ASSERT_TRUE(simulator.SetFault("blog", "switchoff"));
  const Strings accountBefore = AccountState(form);

  QCoro::waitFor(OnSimulateClicked(form, state, actions));

  EXPECT_FALSE(state.account.open);
  EXPECT_NE(Shown(form.简单超文本框_通告.Content()), "old notice");
  EXPECT_EQ(AccountState(form), accountBefore);
  EXPECT_TRUE(form.高级选择夹1.PageHidden(kTradingPage));
  EXPECT_EQ(Messages(), Strings{Utf8(u8"Kavelo提示: 交易信息目前暂时关闭,请过些时间再来!")});
}

// The blog's wronguin fault still ends with the account data on the board, read from the forum
// instead.
TEST_F(SimulatorBulletinTest, TheBlogsMissingAccountAnswerFallsBackToTheForum) {
  ASSERT_TRUE(simulator.SetFault("blog", "wronguin"));

  QCoro::waitFor(OnRefreshLabelPressed(form, actions));

  EXPECT_EQ(Shown(form.标签_启动资金.Caption()), "1000000.00");
  EXPECT_EQ(Shown(form.高级表格_交易.CellText(1, 1)), "601318");
}

// One case in which neither site yields an account section.
struct QuietFault {
  const char* name;
  const char* blog;
  const char* forum;  // empty: the forum answers normally
};

const QuietFault kQuietFaults[] = {
    {"a post without the section", "noaccount", ""},
    {"an empty post and an empty forum", "empty", "empty"},
    {"a reset blog and a forum without the section", "reset", "noaccount"},
};

// Faults are cleared at the start of each case so that one row's faults do not carry into the
// next. The snapshot is taken after the earlier rows, so each row is compared only with its own
// starting state.
TEST_F(SimulatorBulletinTest, NoSectionAnywhereLeavesTheBoardAsItWas) {
  for (const QuietFault& fault : kQuietFaults) {
    SCOPED_TRACE(fault.name);
    simulator.ClearFaults();
    ASSERT_TRUE(simulator.SetFault("blog", fault.blog));
    // An empty forum entry leaves the forum answering normally.
    if (*fault.forum != '\0') {
      ASSERT_TRUE(simulator.SetFault("forum", fault.forum));
    }
    const Strings before = BoardState(form, state);

    QCoro::waitFor(OnRefreshLabelPressed(form, actions));

    EXPECT_EQ(BoardState(form, state), before);
    EXPECT_TRUE(dialogs.messages.empty());
  }
}

// With no fault, the single message names V1.26, the running release, and no address is opened.
TEST_F(SimulatorBulletinTest, TheUpdateCheckAnswersThePublishedReleaseIsRunning) {
  QCoro::waitFor(CheckForUpdate(form, state, sites));

  EXPECT_EQ(Messages(), Strings{Utf8(u8"Kavelo提示: 你使用的已是最新版 V1.26")});
  EXPECT_TRUE(dialogs.openedUrls.empty());
}

// The address built from the simulator's host is both the last line of the offer text and the only
// URL opened.
TEST_F(SimulatorBulletinTest, TheUpdateCheckOffersALaterReleaseAndOkOpensIt) {
  ASSERT_TRUE(simulator.SetFault("update", "laterversion"));

  QCoro::waitFor(CheckForUpdate(form, state, sites));

  const std::string address = "http://" + simulator.HostPort() + "/download/Zembrin_V1.27.zip";
  EXPECT_EQ(Messages(),
            Strings{Utf8(u8"确认更新: 已有新版本：V1.27 更新时间：2026-12-10 20:00\r\n\r\n     "
                         u8"(下载解压缩后覆盖原文件即可)\r\n\r\n          你现在需要更新吗？") +
                    "\r\n\r\n" + address});
  EXPECT_EQ(dialogs.openedUrls, Strings{address});
}

TEST_F(SimulatorBulletinTest, AnUpdatePostWithoutItsSectionIsReportedUnreadable) {
  // Each kind is a fresh case: the messages and faults are cleared first, and every kind must
  // produce the same single message.
  for (const char* kind : {"noaccount", "empty", "reset", "wronguin"}) {
    SCOPED_TRACE(kind);
    dialogs.messages.clear();
    simulator.ClearFaults();
    ASSERT_TRUE(simulator.SetFault("update", kind));

    QCoro::waitFor(CheckForUpdate(form, state, sites));

    EXPECT_EQ(Messages(), Strings{Utf8(u8"Kavelo提示: 暂时无法读取更新信息,请稍后重试")});
    EXPECT_TRUE(dialogs.openedUrls.empty());
  }
}

}  // namespace
}  // namespace zembrin::testing
