// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/NameKey.h"
#include "search/Pinyin.h"

namespace zembrin::search {
namespace {

// Maps each typed byte to its search symbol; the result is dereferenced without a check, so only
// letters and digits may be passed.
std::vector<int> Typed(std::string_view letters) {
  std::vector<int> symbols;
  for (const char c : letters) symbols.push_back(*SymbolOf(static_cast<unsigned char>(c)));
  return symbols;
}

// A name matches when the typed symbols are a prefix of its initials under any reading of each
// character; the key's unknown field is passed along for characters without a reading.
bool Matches(std::string_view utf8Name, std::string_view typed) {
  const NameKey key = KeyOfName(utf8Name);
  return InitialsStartWith(key.positions, key.unknown, Typed(typed));
}

const char* Utf8(const char8_t* text) {
  return reinterpret_cast<const char*>(text);
}

TEST(Pinyin, EveryReadingOfACharacterCounts) {
  struct Row {
    const char* name;
    char32_t han;
    std::string letters;  // every initial the table must hold
    // The single initial expected as customary, which is the one shown in a name's initials.
    char customary;
  };
  const Row rows[] = {
      {"bank yin", U'银', "Y", 'Y'},
      {"walk or row", U'行', "HX", 'X'},
      {"heavy or again", U'重', "ZC", 'Z'},
      {"toned vowel start", U'安', "A", 'A'},
      {"toned n interjection", U'嗯', "N", 'N'},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::optional<HanInitials> initials = HanInitialsOf(row.han);
    ASSERT_TRUE(initials);
    for (const char letter : row.letters) {
      // letters is a bit set with bit 0 for A, so letter - 'A' picks the bit; for example, H is
      // bit 7.
      EXPECT_NE(initials->letters & (SymbolSet{1} << (letter - 'A')), 0u) << letter;
    }
    EXPECT_EQ(initials->customary, row.customary);
  }
}

TEST(Pinyin, SymbolsAreLettersAndDigitsInEitherWidth) {
  EXPECT_EQ(SymbolOf(U'a'), SymbolOf(U'A'));
  EXPECT_EQ(SymbolOf(U'Ａ'), SymbolOf(U'A'));
  EXPECT_EQ(SymbolOf(U'ｚ'), SymbolOf(U'Z'));
  EXPECT_EQ(SymbolOf(U'７'), SymbolOf(U'7'));
  EXPECT_EQ(SymbolChar(*SymbolOf(U'7')), '7');
  EXPECT_FALSE(SymbolOf(U'*'));
  EXPECT_FALSE(SymbolOf(U'银'));
  // A Latin letter has no Han initials.
  EXPECT_FALSE(HanInitialsOf(U'A'));
}

TEST(NameKey, InitialsMatchAsAPrefixUnderAnyReading) {
  struct Row {
    const char8_t* name;
    const char* typed;
    bool matches;
  };
  const Row rows[] = {
      {u8"贵州茅台", "GZMT", true},
      {u8"贵州茅台", "gzm", true},
      {u8"贵州茅台", "ZMT", false},  // a prefix, never from the middle
      {u8"平安银行", "PAYH", true},
      {u8"平安银行", "PAYX", true},
      {u8"重庆啤酒", "CQPJ", true},
      {u8"重庆啤酒", "ZQ", true},
      {u8"重庆啤酒", "XQ", false},
      {u8"万  科Ａ", "WKA", true},  // spaces count for nothing, full-width as half-width
      {u8"*ST星源", "STXY", true},  // signs count for nothing
      {u8"TCL科技", "TCLKJ", true},
      {u8"三六零", "SLL", true},
      {u8"中国平安", "ZGPAX", false},  // longer than the name
      {u8"", "A", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(Utf8(row.name)) + " / " + row.typed);
    EXPECT_EQ(Matches(Utf8(row.name), row.typed), row.matches);
  }
}

// 兙 (U+5159) is in GBK but has no Mandarin reading in the database.
TEST(NameKey, ACharacterWithoutAReadingTakesAnyLetterOrNone) {
  // With no reading, the leading character can match any one letter or be skipped, so HKJ, XHKJ,
  // AHK and H all pass. KJ fails because 华 must be matched next.
  ASSERT_FALSE(HanInitialsOf(U'兙'));
  const char* name = Utf8(u8"兙华科技");
  for (const char* typed : {"HKJ", "XHKJ", "AHK", "H"}) {
    SCOPED_TRACE(typed);
    EXPECT_TRUE(Matches(name, typed));
  }
  EXPECT_FALSE(Matches(name, "KJ"));
  // The shown initials leave the unreadable character out.
  EXPECT_EQ(KeyOfName(name).initials, "HKJ");
}

TEST(NameKey, ShownInitialsFollowTheCustomaryReadings) {
  EXPECT_EQ(KeyOfName(Utf8(u8"贵州茅台")).initials, "GZMT");
  EXPECT_EQ(KeyOfName(Utf8(u8"万  科Ａ")).initials, "WKA");
  EXPECT_EQ(KeyOfName(Utf8(u8"*ST星源")).initials, "STXY");
}

TEST(NameKey, FoldingDropsSpacesAndWidthAndCase) {
  EXPECT_EQ(FoldForSearch(Utf8(u8"万  科ａ")), Utf8(u8"万科A"));
  EXPECT_EQ(FoldForSearch(Utf8(u8"　st 星源")), Utf8(u8"ST星源"));
  // An invalid byte becomes U+FFFD, followed by the ASCII letter after it.
  EXPECT_EQ(FoldForSearch("\xFF\x41"), Utf8(u8"\uFFFDA"));
}

TEST(NameKey, AVeryLongNameIsMatchedOnItsStart) {
  std::string name;
  for (int i = 0; i < 100; ++i) name += Utf8(u8"银");
  // A 100-character name keeps only kMaxKeyPositions positions, yet still matches on its start.
  const NameKey key = KeyOfName(name);
  EXPECT_EQ(key.positions.size(), kMaxKeyPositions);
  EXPECT_TRUE(Matches(name, "YYYY"));
}

}  // namespace
}  // namespace zembrin::search
