// SPDX-License-Identifier: GPL-3.0-or-later
// The account board end to end: a post served by a stand-in blog, loaded into an offscreen form.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <optional>
#include <string>
#include <vector>

#include "bulletin/AccountBoard.h"
#include "bulletin/BulletinAddresses.h"
#include "queries/QueryState.h"
#include "tests/bulletin/BoardState.h"
#include "tests/bulletin/BulletinPages.h"
#include "tests/bulletin/PostServer.h"
#include "tests/support/RecordingDialogs.h"
#include "text/Gbk.h"

namespace zembrin::testing {
namespace {

using Strings = std::vector<std::string>;

// Separates the fields inside a record. Header and trade records are built with it.
const std::string kField = Utf8(u8"|☆|");
// Separates the records of a section: the header first, then one record per trade.
const std::string kRecord = "|xm|";
// Used where a row needs a blog or forum that never answers.
const std::string kUnreachable = "127.0.0.1:1";  // nothing listens there

// The switch and the notice come first. The seven fields after them fill the seven account labels,
// in order.
std::string Header(std::string_view switchField, std::string_view notice) {
  return Joined({std::string(switchField), std::string(notice), "capital", "funds", "value",
                 "+gain", "+ratio", "balance", "remark"},
                kField);
}

std::string OpenHeader() {
  return Header(Utf8(u8"开"), "notice");
}

// Nine fields, each naming its trade and row: "t2 r5" is trade 2, row 5.
Strings TradeCells(int trade) {
  // One distinct cell per row, so a misplaced or shifted cell fails the comparison.
  Strings cells;
  for (int row = 0; row < kTradeRows; ++row) {
    cells.push_back("t" + std::to_string(trade) + " r" + std::to_string(row));
  }
  return cells;
}

std::string Trade(int trade) {
  return Joined(TradeCells(trade), kField);
}

std::string Section(const Strings& records) {
  return Joined(records, kRecord);
}

// Converts UTF-8 literals so they can be compared with what the form shows.
Strings Readable(std::initializer_list<std::u8string_view> texts) {
  Strings readable;
  for (std::u8string_view text : texts) readable.push_back(Utf8(text));
  return readable;
}

// MarkBoard fills the board with marks before each load. A column the load leaves alone therefore
// still reads as MarkedColumn, while a cleared one reads empty.
class AccountBoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.SetDialogs(&dialogs);
    MarkBoard(form);
  }
  // dialogs is destroyed before form, which is declared earlier, so the form must let go of it
  // first.
  void TearDown() override { form.SetDialogs(nullptr); }

  // Blocks until the coroutine load has finished. The account state is passed next to the whole
  // query state.
  void Load() { QCoro::waitFor(LoadAccountBoard(board, state, state.account, sites)); }
  std::string AccountTarget() const { return PostServer::TargetOf(AccountPostUrl(sites)); }
  std::string ForumTarget() const { return PostServer::TargetOf(ForumPageUrl(sites)); }

  // server must be built before sites, which is taken from it, and form before board, which holds
  // it. The declaration order keeps this.
  PostServer server;
  SiteSettings sites = server.Sites();
  MainForm form;
  BoardView board{form};
  QueryState state;  // what the queries found, as the window keeps it
  RecordingDialogs dialogs;
};

TEST_F(AccountBoardTest, ThreeTradePostFillsTheLabelsAndThreeColumns) {
  server.SetAccountPost(ReadFixture("bulletin_account_post.html"));
  // Starting closed shows that the post's switch, not the fixture, opened the board.
  state.account.open = false;

  Load();

  EXPECT_TRUE(state.account.open);
  EXPECT_EQ(Shown(form.简单超文本框_通告.Content()),
            Utf8(u8"<font color=#ff0000>实盘账户本周收益领先大盘</font> 欢迎关注"));
  // Six pixels per GBK byte of the shown notice, the rule checked by the notice test below.
  EXPECT_EQ(form.简单超文本框_通告.Width(), 6 * 60);
  EXPECT_EQ(
      LabelCaptions(form),
      Readable({u8"启动资金:100000", u8"帐户资金:112530", u8"股票市值:86420", u8"盈亏金额:+12530",
                u8"盈亏比例:+12.53%", u8"帐户余额:26110", u8"帐户状态:正常 运行"}));
  EXPECT_EQ(form.标签_盈亏额.TextColour(), kGainColour);
  EXPECT_EQ(form.标签_盈亏比.TextColour(), kGainColour);
  EXPECT_EQ(TradeColumn(form, 1),
            Readable({u8"浦发银行", u8"600000", u8"5000", u8"买入", u8"2026-12-09 10:15", u8"10.52",
                      u8"10.47", u8"9.90", u8"11.80"}));
  EXPECT_EQ(TradeColumn(form, 2),
            Readable({u8"贵州茅台", u8"600519", u8"100", u8"持有", u8"2026-12-08 14:02",
                      u8"1688.00", u8"1702.50", u8"1600.00", u8"1850.00"}));
  EXPECT_EQ(TradeColumn(form, 3),
            Readable({u8"万科A", u8"000002", u8"3000", u8"卖出", u8"2026-12-11 09:45", u8"8.06",
                      u8"8.12", u8"7.50", u8"9.00"}));
  // The post has three trades, so every other column keeps its mark.
  for (int column : {0, 4, 5, 6}) {
    SCOPED_TRACE("column " + std::to_string(column));
    EXPECT_EQ(TradeColumn(form, column), MarkedColumn(column));
  }
  // A usable blog post means the forum is never asked.
  EXPECT_EQ(server.Targets(), Strings{AccountTarget()});
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(AccountBoardTest, SevenTradesShowTheFirstFive) {
  server.SetAccountPost(AccountPage(Section(
      {OpenHeader(), Trade(1), Trade(2), Trade(3), Trade(4), Trade(5), Trade(6), Trade(7)})));

  Load();

  // Only the first five trades reach the columns. Trades 6 and 7 are dropped, and column 6 keeps
  // its mark.
  for (int column = 1; column <= 5; ++column) {
    SCOPED_TRACE("column " + std::to_string(column));
    EXPECT_EQ(TradeColumn(form, column), TradeCells(column));
  }
  EXPECT_EQ(TradeColumn(form, 6), MarkedColumn(6));
  EXPECT_EQ(TradeColumn(form, 0), MarkedColumn(0));
}

struct GainRow {
  const char* name;
  std::u8string_view amount;
  std::u8string_view ratio;
  Colour amountColour;
  Colour ratioColour;
};

// Each field is coloured on its own: the gain colour when a plus sign appears anywhere in it, the
// other colour in every other case, including a minus sign, zero or an empty field.
const GainRow kGainRows[] = {
    {"both gains", u8"+12530", u8"+12.53%", kGainColour, kGainColour},
    {"losses written with a minus", u8"-1790", u8"-3.58%", kOtherColour, kOtherColour},
    {"plain zeros", u8"0", u8"0.00%", kOtherColour, kOtherColour},
    {"a plus anywhere", u8"盈利12530(+)", u8"12.53%+", kGainColour, kGainColour},
    {"a gain beside a loss", u8"+5", u8"-1%", kGainColour, kOtherColour},
    {"empty fields", u8"", u8"", kOtherColour, kOtherColour},
};

TEST_F(AccountBoardTest, GainsShowRedAndEverythingElseSkyBlue) {
  for (const GainRow& row : kGainRows) {
    SCOPED_TRACE(row.name);
    // The board is re-marked for each row so one row's captions cannot pass for the next row's.
    MarkBoard(form);
    server.SetAccountPost(
        AccountPage(Joined({Utf8(u8"开"), "notice", "capital", "funds", "value", Utf8(row.amount),
                            Utf8(row.ratio), "balance", "remark"},
                           kField)));
    Load();
    EXPECT_EQ(form.标签_盈亏额.TextColour(), row.amountColour);
    EXPECT_EQ(form.标签_盈亏比.TextColour(), row.ratioColour);
    EXPECT_EQ(Shown(form.标签_盈亏额.Caption()), Utf8(row.amount));
    EXPECT_EQ(Shown(form.标签_盈亏比.Caption()), Utf8(row.ratio));
  }
}

struct FallbackRow {
  const char* name;
  std::optional<Bytes> post;  // nothing: the blog does not answer at all
};

// Built at run time: the pages need the GBK conversion.
std::vector<FallbackRow> FallbackRows() {
  // The second row shows that the error text makes the answer unusable even when a good section is
  // also present.
  return {
      {"the blog's missing-account answer",
       GbkOf(u8"<html><body><b>错误的QQ号码</b>,请检查后重试</body></html>")},
      {"the missing-account text beside a section",
       AccountPage(Section({OpenHeader(), Trade(1)})) + GbkOf(u8"错误的QQ号码")},
      {"an empty answer", Bytes()},
      {"a dead blog", std::nullopt},
  };
}

// The fixture server serves only the forum. Each row gets its own blog server or an unreachable
// address, so the fixture server sees one forum request per row, four in all.
TEST_F(AccountBoardTest, AnUnusableBlogAnswerFallsBackToTheForum) {
  server.SetForumPage(ReadFixture("bulletin_forum_thread.html"));
  for (const FallbackRow& row : FallbackRows()) {
    SCOPED_TRACE(row.name);
    MarkBoard(form);
    PostServer blog;
    sites.blog = row.post ? blog.HostPort() : kUnreachable;
    if (row.post) blog.SetAccountPost(*row.post);

    Load();

    EXPECT_EQ(Shown(form.简单超文本框_通告.Content()), Utf8(u8"论坛转帖:<b>实盘每日更新</b>"));
    EXPECT_EQ(
        LabelCaptions(form),
        Readable({u8"启动资金:50000", u8"帐户资金:48210", u8"股票市值:30500", u8"盈亏金额:-1790",
                  u8"盈亏比例:-3.58%", u8"帐户余额:17710", u8"帐户状态:论坛备份"}));
    EXPECT_EQ(form.标签_盈亏额.TextColour(), kOtherColour);
    EXPECT_EQ(TradeColumn(form, 1),
              Readable({u8"平安银行", u8"000001", u8"2000", u8"买入", u8"2026-12-10 13:20",
                        u8"11.35", u8"11.28", u8"10.80", u8"12.50"}));
    // Only the second trade's first cell is checked. The forum thread has two trades, so column 3
    // keeps its mark.
    EXPECT_EQ(TradeColumn(form, 2)[0], Utf8(u8"宁德时代"));
    EXPECT_EQ(TradeColumn(form, 3), MarkedColumn(3));
    EXPECT_TRUE(dialogs.messages.empty());
  }
  EXPECT_EQ(server.Targets(), Strings(4, ForumTarget()));
}

// An answer with neither a section nor the error text is kept as the blog's answer. The forum is
// not asked, and nothing on the board or in the state moves.
TEST_F(AccountBoardTest, AUsableBlogAnswerIsNotReplacedByTheForum) {
  server.SetAccountPost(GbkOf(u8"<html><body>这篇日志暂时没有内容</body></html>"));
  server.SetForumPage(ReadFixture("bulletin_forum_thread.html"));
  const Strings before = BoardState(form, state);

  Load();

  EXPECT_EQ(server.Targets(), Strings{AccountTarget()});
  EXPECT_EQ(BoardState(form, state), before);
}

struct QuietRow {
  const char* name;
  std::optional<Bytes> post;   // nothing: the blog is dead
  std::optional<Bytes> forum;  // nothing: the forum is dead
};

std::vector<QuietRow> QuietRows() {
  return {
      {"both answers empty", Bytes(), Bytes()},
      {"both sites dead", std::nullopt, std::nullopt},
      {"missing account and an empty forum", GbkOf(u8"错误的QQ号码"), Bytes()},
      {"missing account and a forum without the section", GbkOf(u8"错误的QQ号码"),
       GbkOf(u8"<html><body>帖子已被删除</body></html>")},
      {"no end marker",
       GbkOf(u8"<p>|账户实盘开始|开|☆|通告|☆|启动资金:1|☆|帐户资金:2</p></body></html>"), Bytes()},
      {"no markers at all", GbkOf(u8"<html><body>今日无更新</body></html>"), Bytes()},
      {"markers side by side", AccountPage(""), Bytes()},
      {"a section of paragraph tags only", AccountPage("<P></P><p></P>"), Bytes()},
  };
}

// Every row ends with no section from either site. The load must leave the form and state as they
// were and show no message.
TEST_F(AccountBoardTest, NoSectionChangesNothingAndSaysNothing) {
  for (const QuietRow& row : QuietRows()) {
    SCOPED_TRACE(row.name);
    PostServer blog;
    PostServer forum;
    sites.blog = row.post ? blog.HostPort() : kUnreachable;
    sites.forum = row.forum ? forum.HostPort() : kUnreachable;
    if (row.post) blog.SetAccountPost(*row.post);
    if (row.forum) forum.SetForumPage(*row.forum);
    state.account.open = false;  // kept unless the post is read
    const Strings before = BoardState(form, state);

    Load();

    EXPECT_EQ(BoardState(form, state), before);
    EXPECT_TRUE(dialogs.messages.empty());
  }
}

struct SwitchRow {
  const char* name;
  std::u8string_view switchField;
};

// Only the exact open word opens the board. A trailing blank or a blank entity before it is enough
// to make the switch read as closed.
const SwitchRow kClosedSwitches[] = {
    {"closed", u8"关"},
    {"empty", u8""},
    {"a word", u8"open"},
    {"a trailing blank", u8"开 "},
    {"a blank entity before it", u8"&nbsp;开"},
};

TEST_F(AccountBoardTest, AClosedSwitchChangesOnlyTheNoticeAndTheSwitch) {
  for (const SwitchRow& row : kClosedSwitches) {
    SCOPED_TRACE(row.name);
    MarkBoard(form);
    state.account.open = true;
    server.SetAccountPost(
        AccountPage(Section({Header(Utf8(row.switchField), Utf8(u8"休市通告")), Trade(1)})));
    const Strings accountBefore = AccountState(form);

    Load();

    EXPECT_FALSE(state.account.open);
    EXPECT_EQ(Shown(form.简单超文本框_通告.Content()), Utf8(u8"休市通告"));
    // The shown closed notice is 8 GBK bytes, at six pixels each.
    EXPECT_EQ(form.简单超文本框_通告.Width(), 6 * 8);
    // A closed switch leaves the labels and trade columns as they were, even though the post
    // carries a trade.
    EXPECT_EQ(AccountState(form), accountBefore);
  }
}

TEST_F(AccountBoardTest, AnOpenSwitchReopensTheBoard) {
  state.account.open = false;
  server.SetAccountPost(AccountPage(Section({OpenHeader(), Trade(1)})));

  Load();

  EXPECT_TRUE(state.account.open);
  EXPECT_EQ(TradeColumn(form, 1), TradeCells(1));
}

struct ShortRow {
  const char* name;
  std::string section;
  Strings labels;
  Strings column1;
  Strings column2;
};

// Missing fields are left empty, an empty trade record clears its column, and fields past the
// ninth are ignored. A header with nothing after the switch empties all seven labels. Columns for
// trades that are not there keep their marks.
const ShortRow kShortRows[] = {
    {"a header of the switch alone",
     Utf8(u8"开"),
     {"", "", "", "", "", "", ""},
     MarkedColumn(1),
     MarkedColumn(2)},
    {"a header of five fields",
     Joined({Utf8(u8"开"), "notice", "capital", "funds", "value"}, kField),
     {"capital", "funds", "value", "", "", "", ""},
     MarkedColumn(1),
     MarkedColumn(2)},
    {"a trade of four fields",
     Section({OpenHeader(), Joined({"a", "b", "c", "d"}, kField), Trade(2)}),
     {"capital", "funds", "value", "+gain", "+ratio", "balance", "remark"},
     {"a", "b", "c", "d", "", "", "", "", ""},
     TradeCells(2)},
    {"an empty trade before a full one",
     Section({OpenHeader(), "", Trade(2)}),
     {"capital", "funds", "value", "+gain", "+ratio", "balance", "remark"},
     {"", "", "", "", "", "", "", "", ""},
     TradeCells(2)},
    {"a trade of eleven fields",
     Section({OpenHeader(), Trade(1) + kField + "extra" + kField + "more"}),
     {"capital", "funds", "value", "+gain", "+ratio", "balance", "remark"},
     TradeCells(1),
     MarkedColumn(2)},
};

TEST_F(AccountBoardTest, ShortRecordsFillWhatTheyHaveAndLeaveTheRestEmpty) {
  for (const ShortRow& row : kShortRows) {
    SCOPED_TRACE(row.name);
    MarkBoard(form);
    server.SetAccountPost(AccountPage(row.section));

    Load();

    EXPECT_TRUE(state.account.open);
    EXPECT_EQ(LabelCaptions(form), row.labels);
    EXPECT_EQ(TradeColumn(form, 1), row.column1);
    EXPECT_EQ(TradeColumn(form, 2), row.column2);
    EXPECT_TRUE(dialogs.messages.empty());
  }
}

TEST_F(AccountBoardTest, AHeaderWithoutANoticeEmptiesTheNoticeBox) {
  server.SetAccountPost(AccountPage(Utf8(u8"开")));

  Load();

  // No notice field clears the box and gives it width 0. The empty gain field takes the other
  // colour.
  EXPECT_EQ(form.简单超文本框_通告.Content(), "");
  EXPECT_EQ(form.简单超文本框_通告.Width(), 0);
  EXPECT_EQ(form.标签_盈亏额.TextColour(), kOtherColour);
}

struct NoticeRow {
  const char* name;
  std::u8string_view posted;
  std::u8string_view shown;
};

// Escaped angle brackets become real tags, whatever their letter case. Blank entities become
// spaces, in any case. Paragraph tags are removed, whatever their case.
const NoticeRow kNotices[] = {
    {"entities become tags", u8"&lt;b&gt;粗体&lt;/b&gt;", u8"<b>粗体</b>"},
    {"entities in capitals", u8"&LT;i&GT;斜体&Lt;/i&gT;", u8"<i>斜体</i>"},
    {"blank entities in any case", u8"a&nbsp;b&NbSp;c", u8"a b c"},
    {"paragraph tags in capitals", u8"<P>上</P>下", u8"上下"},
    {"plain text", u8"通告", u8"通告"},
};

TEST_F(AccountBoardTest, TheNoticeArrivesWithRealTagsAndSixPixelsPerByte) {
  for (const NoticeRow& row : kNotices) {
    SCOPED_TRACE(row.name);
    server.SetAccountPost(AccountPage(Header(Utf8(u8"开"), Utf8(row.posted))));

    Load();

    EXPECT_EQ(Shown(form.简单超文本框_通告.Content()), Utf8(row.shown));
    // The width counts GBK bytes of the shown text, so two-byte characters count twice.
    EXPECT_EQ(form.简单超文本框_通告.Width(), 6 * TextLength(GbkOf(row.shown)));
  }
}

TEST_F(AccountBoardTest, AFortyByteNoticeMakesTheBox240PixelsWide) {
  server.SetAccountPost(AccountPage(
      Header(Utf8(u8"开"), Utf8(u8"&lt;b&gt;本周实盘收益领先大盘欢迎关注交流&lt;/b&gt;!"))));

  Load();

  // Forty GBK bytes at six pixels each give 240.
  ASSERT_EQ(TextLength(form.简单超文本框_通告.Content()), 40);
  EXPECT_EQ(form.简单超文本框_通告.Width(), 240);
}

}  // namespace
}  // namespace zembrin::testing
