// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces of a post that the board indexes: every index is checked against the count.
#include <gtest/gtest.h>

#include "pages/AccountPost.h"
#include "pages/UpdatePost.h"
#include "tests/bulletin/BulletinPages.h"

namespace zembrin::testing {
namespace {

// One table case for FieldAt: a label for the trace, the position asked for, and the text expected
// back.
struct FieldRow {
  const char* name;
  int number;
  Text expected;
};

// Per this table, FieldAt counts from 1. With the record {"a","b","c"}, 1 gives "a" and 3 gives
// "c", while 0, -1 and 4 fall outside the record and give an empty text.
const FieldRow kFields[] = {
    {"before the first", 0, ""}, {"negative", -1, ""},      {"the first", 1, "a"},
    {"the last", 3, "c"},        {"after the last", 4, ""},
};

TEST(AccountPostTest, FieldsOutsideTheRecordAreEmpty) {
  const TextArray record{"a", "b", "c"};
  for (const FieldRow& row : kFields) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FieldAt(record, row.number), row.expected);
  }
  // An empty record has no field 1, so even the first position comes back empty.
  EXPECT_EQ(FieldAt(TextArray{}, 1), "");
}

// TradeFields(records, i) splits record i on the separator. Index 0 is the header and yields
// nothing, and so do an index past the end (3 for three records) and any index into an empty list.
TEST(AccountPostTest, TradesAreTheRecordsAfterTheHeader) {
  const Text separator = GbkOf(u8"|☆|");
  const TextArray records{"header", "x" + separator + "y", "z"};
  EXPECT_FALSE(TradeFields(records, 0));
  EXPECT_EQ(TradeFields(records, 1), (TextArray{"x", "y"}));
  // A record with no separator in it comes back as a single field.
  EXPECT_EQ(TradeFields(records, 2), TextArray{"z"});
  EXPECT_FALSE(TradeFields(records, 3));
  EXPECT_FALSE(TradeFields(TextArray{}, 1));
}

TEST(AccountPostTest, TheNoticeIsTheSecondHeaderField) {
  // The expected header shows the first field converted to GBK and the escaped tags turned back
  // into "<b>x</b>". The tail appended after the header gives the post two records.
  const std::optional<AccountPost> post = ParseAccountPost(AccountPage(
      Joined({Utf8(u8"开"), "&lt;b&gt;x&lt;/b&gt;", "capital"}, Utf8(u8"|☆|")) + "|xm|t1"));
  ASSERT_TRUE(post);
  EXPECT_EQ(post->header, (TextArray{Gbk(u8"开"), "<b>x</b>", "capital"}));
  EXPECT_EQ(CountOf(post->records), 2);
}

TEST(AccountPostTest, AHeaderOfTheSwitchAloneHasNoNoticeToRestore) {
  // A section holding only the switch field still parses, into a one-field header.
  const std::optional<AccountPost> post = ParseAccountPost(AccountPage(Utf8(u8"开")));
  ASSERT_TRUE(post);
  EXPECT_EQ(post->header, TextArray{Gbk(u8"开")});
}

TEST(UpdatePostTest, FourFieldsMakeAnOfferAndFieldThreeIsNotRead) {
  const std::optional<ReleaseNotice> notice = ParseUpdatePost(
      UpdatePage(Joined({"V1.27", "http://x/", "notes", "2026-12-10", "more"}, Utf8(u8"|☆|"))));
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->release, "V1.27");
  EXPECT_EQ(notice->address, "http://x/");
  EXPECT_EQ(notice->updateTime, "2026-12-10");
}

}  // namespace
}  // namespace zembrin::testing
