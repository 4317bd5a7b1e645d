// SPDX-License-Identifier: GPL-3.0-or-later
// The bulletin posts and the forum page, read as the update check and the account board read
// them.
#include <gtest/gtest.h>

#include "sim/Pages.h"
#include "tests/sim/PageWalk.h"

namespace zembrin::sim {
namespace {

using walk::At;

// The field separator of both the account section and the update section.
const Text& Star() {
  return Gbk(u8"|☆|");
}

// The account section after the clean-up of the account board, split into records and fields.
std::vector<TextArray> AccountRecords(const Text& page) {
  // Only the text between the start marker and the end marker is read. A page without them gives
  // an empty section.
  Text section = TextBetween(page, Gbk(u8"|账户实盘开始|"), Gbk(u8"|账户实盘结束|"));
  section = ReplaceAll(section, "</p>", "", false);
  section = ReplaceAll(section, "<p>", "", false);
  // Blanks become spaces rather than vanishing, so a trade's date and time stay apart.
  section = ReplaceAll(section, "&nbsp;", " ", false);
  std::vector<TextArray> records;
  // Returning early keeps a missing section at zero records, instead of one record holding one
  // empty field.
  if (section.empty()) return records;
  // Records are split on "|xm|", and each record's fields on the star separator.
  for (const Text& record : SplitText(section, "|xm|"))
    records.push_back(SplitText(record, Star()));
  return records;
}

struct AccountCase {
  const char* name;
  bool forum;
};

class AccountSectionTest : public ::testing::TestWithParam<AccountCase> {};

TEST_P(AccountSectionTest, HasAnOpenSwitchNineHeaderFieldsAndFiveOrMoreTrades) {
  const MarketMoment moment = At("2026-12-11", "15:30");
  const Text page = GetParam().forum ? ForumPage(moment) : AccountPost(moment);
  EXPECT_NE(FindText(page, "&nbsp;"), -1);
  EXPECT_NE(FindText(page, "<P>"), -1);
  const std::vector<TextArray> records = AccountRecords(page);
  // One header record plus at least five trade records.
  ASSERT_GE(CountOf(records), 6);
  const TextArray& header = records[0];
  ASSERT_EQ(CountOf(header), 9);
  // Field 0 is the switch. The switch-off variant further down turns it into the other marker.
  EXPECT_EQ(header[0], Gbk(u8"开"));
  // The notice arrives escaped. Only after &lt; and &gt; are turned back do its font tags show.
  const Text notice = ReplaceAll(ReplaceAll(header[1], "&lt;", "<", false), "&gt;", ">", false);
  EXPECT_NE(FindText(notice, "<font color="), -1);
  EXPECT_NE(FindText(notice, "</font>"), -1);
  // Funds = cash + market value; profit = funds - starting capital, signed "+" for a gain.
  const double start = TextToNumber(header[2]);
  const double funds = TextToNumber(header[3]);
  // The 0.011 tolerance allows a cent's rounding. For example, cash 1000.00 and market value
  // 2345.67 must give funds within 0.011 of 3345.67.
  EXPECT_NEAR(funds, TextToNumber(header[4]) + TextToNumber(header[7]), 0.011);
  EXPECT_NEAR(TextToNumber(header[5]), funds - start, 0.011);
  // A "+" appears exactly on a gain. Funds equal to the starting capital give a profit of zero,
  // which must carry no "+".
  EXPECT_EQ(FindText(header[5], "+") != -1, funds > start);
  EXPECT_EQ(FindText(header[6], "+") != -1, funds > start);
  EXPECT_EQ(FindText(header[8], "&nbsp;"), -1);
  for (std::size_t t = 1; t < records.size(); ++t) {
    SCOPED_TRACE("trade " + std::to_string(t));
    ASSERT_EQ(CountOf(records[t]), 9);
    // Each trade's field 1 is exactly six characters long.
    EXPECT_EQ(TextLength(records[t][1]), 6);
    EXPECT_GT(TextToInteger(records[t][2]), 0);
    EXPECT_NE(FindText(records[t][4], " "), -1);  // date and time, the blank written as &nbsp;
  }
  EXPECT_TRUE(walk::IsReadableGbk(page));
}

INSTANTIATE_TEST_SUITE_P(Sources, AccountSectionTest,
                         ::testing::Values(AccountCase{"BlogPost", false},
                                           AccountCase{"ForumPage", true}),
                         walk::CaseName());

TEST(AccountSection, SwitchOffFaultClosesTheSwitch) {
  const std::vector<TextArray> records =
      AccountRecords(AccountPost(At("2026-12-11", "15:30"), Variant::kSwitchOff));
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records[0][0], Gbk(u8"关"));
}

TEST(AccountSection, NoAccountFaultLeavesNoSection) {
  const MarketMoment moment = At("2026-12-11", "15:30");
  EXPECT_TRUE(AccountRecords(AccountPost(moment, Variant::kNoAccount)).empty());
  EXPECT_TRUE(AccountRecords(ForumPage(moment, Variant::kNoAccount)).empty());
}

TEST(BlogAnswers, WrongAccountAndMissingPost) {
  // The wrong-account answer carries the error phrase and the missing-post answer does not, so the
  // two can be told apart. The missing-post answer also yields no account section.
  EXPECT_NE(FindText(WrongUinAnswer(), Gbk(u8"错误的QQ号码")), -1);
  EXPECT_EQ(FindText(MissingPostAnswer(), Gbk(u8"错误的QQ号码")), -1);
  EXPECT_TRUE(AccountRecords(MissingPostAnswer()).empty());
}

// The update section is cut and split like the account section, but its blanks are not replaced.
TextArray UpdateFields(const Text& page) {
  Text section = TextBetween(page, Gbk(u8"|升级开始|"), Gbk(u8"|升级结束|"));
  section = ReplaceAll(section, "</p>", "", false);
  section = ReplaceAll(section, "<p>", "", false);
  return SplitText(section, Star());
}

struct UpdateCase {
  const char* name;
  Variant variant;
  const char* version;
};

class UpdatePostTest : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(UpdatePostTest, NamesTheReleaseItsDownloadAddressAndItsTime) {
  const TextArray fields = UpdateFields(UpdatePost("127.0.0.1:8650", GetParam().variant));
  ASSERT_EQ(CountOf(fields), 4);
  EXPECT_EQ(fields[0], GetParam().version);
  // The first 22 bytes are the scheme, host, port and slash of the host passed in, so the download
  // link points back at that host.
  EXPECT_EQ(LeftBytes(fields[1], 22), "http://127.0.0.1:8650/");
  EXPECT_NE(FindText(fields[1], GetParam().version), -1);
  EXPECT_EQ(TextLength(fields[3]), 16);  // "YYYY-MM-DD HH:MM"
}

INSTANTIATE_TEST_SUITE_P(Releases, UpdatePostTest,
                         ::testing::Values(UpdateCase{"Published", Variant::kNormal, "V1.26"},
                                           UpdateCase{"Later", Variant::kLaterVersion, "V1.27"}),
                         walk::CaseName());

TEST(UpdatePost, NoSectionFaultLeavesNoSection) {
  // The no-account variant drops the update markers too, so cutting between them yields an empty
  // text.
  EXPECT_EQ(
      TextBetween(UpdatePost("h:1", Variant::kNoAccount), Gbk(u8"|升级开始|"), Gbk(u8"|升级结束|")),
      "");
}

}  // namespace
}  // namespace zembrin::sim
