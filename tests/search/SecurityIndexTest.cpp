// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/SecurityIndex.h"
#include "text/Gbk.h"

namespace zembrin::search {
namespace {

// Builds a security with its name in GBK, always tagged as Shanghai.
live::Security Listed(const char* code, const char8_t* name) {
  return {code, Utf8ToGbk(reinterpret_cast<const char*>(name)), Exchange::kShanghai};
}

std::vector<Text> Codes(const std::vector<Suggestion>& suggestions) {
  std::vector<Text> codes;
  for (const Suggestion& suggestion : suggestions) codes.push_back(suggestion.code);
  return codes;
}

// Ten securities whose codes and names yield code, initials and name-part matches for the ranking
// table.
SecurityIndex SmallMarket() {
  return SecurityIndex({
      Listed("600519", u8"贵州茅台"),
      Listed("000001", u8"平安银行"),
      Listed("601318", u8"中国平安"),
      Listed("600036", u8"招商银行"),
      Listed("000002", u8"万  科Ａ"),
      Listed("600000", u8"浦发银行"),
      Listed("601398", u8"工商银行"),
      Listed("000858", u8"五粮液"),
      Listed("600600", u8"青岛啤酒"),
      Listed("600298", u8"安琪酵母"),
  });
}

TEST(SecurityIndex, RanksCodeThenInitialsThenNamePart) {
  const SecurityIndex index = SmallMarket();
  struct Row {
    const char* name;
    const char8_t* typed;
    std::vector<Text> codes;
  };
  // Expected codes are in rank order: the exact code, then code prefixes in code order, then
  // initials prefixes, then folded name parts. For "a", 600298's initials start with A, while
  // 000002 only contains A in its name.
  const Row rows[] = {
      {"exact code before longer codes", u8"600600", {"600600"}},
      {"code prefix in code order", u8"6000", {"600000", "600036"}},
      {"exact first, then prefix", u8"60060", {"600600"}},
      {"initials", u8"gzmt", {"600519"}},
      {"initials of several", u8"zs", {"600036"}},
      {"initials before name part", u8"a", {"600298", "000002"}},
      {"chinese name part", u8"平安", {"000001", "601318"}},
      {"name part", u8"银行", {"000001", "600000", "600036", "601398"}},
      {"name part with spaces and width", u8"万科a", {"000002"}},
      {"full-width initials", u8"ＧＺ", {"600519"}},
      {"nothing", u8"xyzq", {}},
      {"blank", u8"  ", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Codes(index.Lookup(Gbk(row.typed))), row.codes);
  }
}

TEST(SecurityIndex, SuggestionsCarryNameInitialsAndKind) {
  const std::vector<Suggestion> found = SmallMarket().Lookup("GZMT");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].name, Gbk(u8"贵州茅台"));
  EXPECT_EQ(found[0].initials, "GZMT");
  EXPECT_EQ(found[0].kind, MatchKind::kInitialsPrefix);
}

TEST(SecurityIndex, KeepsTheLimitAndTheBestKinds) {
  std::vector<live::Security> list;
  for (int i = 0; i < 30; ++i) {
    list.push_back(Listed(("6000" + std::to_string(10 + i)).c_str(), u8"银行"));
  }
  list.push_back(Listed("000006", u8"深振业Ａ"));  // initials S Z Y A; "6" is only a name part
  const SecurityIndex index(list);
  // All 30 codes start with 6, so code prefixes fill the limit before the name-part match for
  // 000006; the first ten in code order run from 600010 to 600019.
  const std::vector<Suggestion> found = index.Lookup("6");
  ASSERT_EQ(found.size(), kMaxSuggestions);
  EXPECT_EQ(found.front().code, "600010");
  EXPECT_EQ(found.back().code, "600019");
  // A limit passed in replaces the default, and a limit of 0 returns nothing.
  EXPECT_EQ(index.Lookup("yh", 3).size(), 3u);
  EXPECT_TRUE(index.Lookup("yh", 0).empty());
}

TEST(SecurityIndex, LeavesOutRowsWithoutACodeAndRepeatedCodes) {
  const SecurityIndex index({
      Listed("600519", u8"贵州茅台"),
      Listed("60051", u8"短代码"),
      Listed("ABCDEF", u8"字母"),
      Listed("600519", u8"重复"),
      Listed("123456", u8"无此市场"),
  });
  // Only the first 600519 survives: a five-digit code, letters, a repeated code and 123456 are all
  // left out, so Size is 1.
  EXPECT_EQ(index.Size(), 1u);
  EXPECT_TRUE(index.Lookup(Gbk(u8"无此市场")).empty());
  EXPECT_TRUE(index.Lookup(Gbk(u8"重复")).empty());
  EXPECT_TRUE(index.Lookup(Gbk(u8"字母")).empty());
}

// Both the 92 codes and the 43 code are found by prefix, alongside initials and name parts.
TEST(SecurityIndex, FindsBeijingCodesOldAndNew) {
  const SecurityIndex index({
      Listed("600519", u8"贵州茅台"),
      {"920001", Gbk(u8"纬达光电"), Exchange::kBeijing},
      {"430047", Gbk(u8"诺思兰德"), Exchange::kBeijing},
      {"920002", Gbk(u8"万达轴承"), Exchange::kBeijing},
  });
  const struct {
    const char* name;
    const char8_t* typed;
    std::vector<Text> codes;
  } rows[] = {
      {"exact 92 code", u8"920001", {"920001"}},
      {"92 prefix", u8"92", {"920001", "920002"}},
      {"initials", u8"wdgd", {"920001"}},
      {"name part", u8"轴承", {"920002"}},
      {"the old code still found", u8"4300", {"430047"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Codes(index.Lookup(Gbk(row.typed))), row.codes);
  }
}

TEST(SecurityIndex, AnEmptyIndexFindsNothing) {
  // A default-built index is empty, and any lookup on it returns nothing.
  const SecurityIndex index;
  EXPECT_TRUE(index.Empty());
  EXPECT_TRUE(index.Lookup("600519").empty());
}

}  // namespace
}  // namespace zembrin::search
