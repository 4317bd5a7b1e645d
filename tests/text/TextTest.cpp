// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "text/Text.h"

namespace zembrin {
namespace {

// "中" in GBK: its second byte on its own is no character, but byte-wise searches see it.
const Text kZhong = "\xD6\xD0";
// A double-byte character whose second byte is 'A' (0x41): "丂" is 0x81 0x40, "丄" 0x81 0x41.
const Text kTrailA = "\x81\x41";

// A search row: `start` is a 1-based byte position, and `expected` is the 1-based position of the
// match or -1.
struct FindCase {
  const char* name;
  Text text;
  Text needle;
  int start;
  bool ignoreCase;
  int expected;
};

// FindText searches byte by byte, so it finds "\xD0\xD6" across the boundary of two GBK
// characters, at position 3. A start below 1 reads from byte 1. An empty needle gives -1.
// ignoreCase folds only ASCII letters, so '[' and '{', which differ by 0x20, stay apart, as do
// 0xC1 and 0xE1.
TEST(FindText, Table) {
  const FindCase cases[] = {
      {"first occurrence", "abcabc", "c", 1, false, 3},
      {"from start 4", "abcabc", "c", 4, false, 6},
      {"start on the match", "abcabc", "c", 6, false, 6},
      {"start past the match", "abcabc", "c", 7, false, -1},
      {"start far beyond", "abc", "a", 1000, false, -1},
      {"start below 1 reads from byte 1", "abc", "a", -5, false, 1},
      {"missing", "abc", "x", 1, false, -1},
      {"needle longer than text", "ab", "abc", 1, false, -1},
      {"needle at the very end", "abcd", "cd", 1, false, 3},
      {"case ignored", "Accept: x", "ACCEPT:", 1, true, 1},
      {"case kept", "Accept: x", "ACCEPT:", 1, false, -1},
      {"ignore case leaves non-letters exact", "a[b", "A{B", 1, true, -1},
      {"high bytes never fold", "\xC1", "\xE1", 1, true, -1},
      {"matches inside a character", "x" + kZhong + kZhong, "\xD0\xD6", 1, false, 3},
      {"empty needle", "abc", "", 1, false, -1},
      {"empty text", "", "a", 1, false, -1},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FindText(row.text, row.needle, row.start, row.ignoreCase), row.expected);
  }
}

// FindTextReverse returns the 1-based start of the last occurrence: "ab" in "abab" is at 3. The
// rows' `start` and `ignoreCase` fields are not passed.
TEST(FindTextReverse, Table) {
  const FindCase cases[] = {
      {"last marker", "a>b>c", ">", 1, false, 4},
      {"last of a longer needle", "abab", "ab", 1, false, 3},
      {"missing", "abc", ">", 1, false, -1},
      {"empty text", "", ">", 1, false, -1},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FindTextReverse(row.text, row.needle), row.expected);
  }
}

// A cut row: `start` is 1-based and `n` is a byte count.
struct CutCase {
  const char* name;
  Text text;
  int start;
  int n;
  Text expected;
};

// MiddleBytes clips the count to the bytes left and reads a start of 0 from byte 1. A start past
// the end, or a count of zero or below, gives empty text; the 1 << 30 row must not overflow. It
// cuts bytes, so it can return half a GBK character.
TEST(MiddleBytes, Table) {
  const CutCase cases[] = {
      {"runs to the end", "abcdef", 3, 100, "cdef"},
      {"inside", "abcdef", 2, 3, "bcd"},
      {"negative count", "abc", 1, -2, ""},
      {"zero count", "abc", 1, 0, ""},
      {"start after the last byte", "abc", 4, 1, ""},
      {"start far beyond", "abc", 1 << 30, 1 << 30, ""},
      {"start 0 reads from byte 1", "abc", 0, 3, "abc"},
      {"huge count", "abc", 2, 2147483647, "bc"},
      {"half a character", kZhong, 2, 1, "\xD0"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(MiddleBytes(row.text, row.start, row.n), row.expected);
  }
}

// Both clip `n` to the range 0 to the length; RightBytes takes the last `n` bytes, so with 1 it
// returns the trail byte of "中".
TEST(LeftRightBytes, Table) {
  struct Row {
    const char* name;
    Text text;
    int n;
    Text left;
    Text right;
  };
  const Row cases[] = {
      {"part", "abcdef", 2, "ab", "ef"},
      {"exactly the length", "abc", 3, "abc", "abc"},
      {"more than the length", "abc", 10, "abc", "abc"},
      {"zero", "abc", 0, "", ""},
      {"negative", "abc", -1, "", ""},
      {"first byte of a character", kZhong, 1, "\xD6", "\xD0"},
      {"empty text", "", 3, "", ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(LeftBytes(row.text, row.n), row.left);
    EXPECT_EQ(RightBytes(row.text, row.n), row.right);
  }
}

// TextLength counts bytes, not characters: "a" plus one GBK character is 3.
TEST(TextLength, CountsBytes) {
  EXPECT_EQ(TextLength(kZhong), 2);
  EXPECT_EQ(TextLength(""), 0);
  EXPECT_EQ(TextLength("a" + kZhong), 3);
}

// CompareTexts returns -1, 0 or 1 and compares bytes as unsigned, so 0x80 sorts above 0x7F. The
// first differing byte decides before length does: "abd" is above "abcz". A proper prefix is
// smaller.
TEST(CompareTexts, Table) {
  struct Row {
    const char* name;
    Text a;
    Text b;
    int expected;
  };
  const Row cases[] = {
      {"equal", "abc", "abc", 0},
      {"both empty", "", "", 0},
      {"prefix is smaller", "ab", "abc", -1},
      {"longer is larger", "abc", "ab", 1},
      {"empty is smaller", "", "a", -1},
      {"first difference decides", "abd", "abcz", 1},
      {"bytes are unsigned", "\x80", "\x7F", 1},
      {"high byte against ASCII", "a", kZhong, -1},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CompareTexts(row.a, row.b), row.expected);
  }
}

TEST(JoinTexts, JoinsInOrder) {
  // Literals, Text values and empty pieces mix in one call, and the pieces join in argument order.
  EXPECT_EQ(JoinTexts("a", Text("bc"), "", kZhong), "abc" + kZhong);
  EXPECT_EQ(JoinTexts(""), "");
}

// ReplaceAll scans left to right without overlap and never rescans inserted text: "aaa" with "aa"
// to "b" gives "ba", and "a" to "aa" gives "aaaaaa". Ignoring case folds only ASCII letters, so
// "\xD6\xD0" does not match "\xF6\xD0". An empty `old` leaves the text as it is.
TEST(ReplaceAll, Table) {
  struct Row {
    const char* name;
    Text text;
    Text old;
    Text replacement;
    bool caseSensitive;
    Text expected;
  };
  const Row cases[] = {
      {"ignoring case", "aAa", "a", "b", false, "bbb"},
      {"keeping case", "aAa", "a", "b", true, "bAb"},
      {"no overlap, left to right", "aaa", "aa", "b", true, "ba"},
      {"replacement not searched again", "ab", "a", "aa", true, "aab"},
      {"replacement holding old", "aaa", "a", "aa", true, "aaaaaa"},
      {"delete by default", "a<br>b<br>", "<br>", "", true, "ab"},
      {"not found", "abc", "x", "y", true, "abc"},
      {"empty old changes nothing", "abc", "", "y", true, "abc"},
      {"high bytes match exactly", kZhong + "\xF6\xD0", "\xD6\xD0", "x", false, "x\xF6\xD0"},
      {"longer old than text", "ab", "abc", "x", true, "ab"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ReplaceAll(row.text, row.old, row.replacement, row.caseSensitive), row.expected);
  }
}

// ReplaceSpan removes `n` bytes from the 1-based `start` and inserts the replacement there;
// "Set-Cookie: " is 12 bytes, so it leaves "a=1". The count is clipped at the end, a start past
// the end appends, a negative count only inserts, and a start below 1 acts as 1.
TEST(ReplaceSpan, Table) {
  const struct {
    const char* name;
    Text text;
    int start;
    int n;
    Text replacement;
    Text expected;
  } cases[] = {
      {"cookie prefix", "Set-Cookie: a=1", 1, 12, "", "a=1"},
      {"middle", "abcdef", 2, 3, "X", "aXef"},
      {"count beyond the end", "abc", 2, 100, "X", "aX"},
      {"start beyond the end appends", "abc", 10, 2, "X", "abcX"},
      {"short line loses everything", "Set-", 1, 12, "", ""},
      {"negative count inserts", "abc", 2, -1, "X", "aXbc"},
      {"start below 1", "abc", -3, 1, "X", "Xbc"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ReplaceSpan(row.text, row.start, row.n, row.replacement), row.expected);
  }
}

// n separators give n + 1 parts, empty parts included, so empty text gives one empty part. An
// empty separator returns the text whole. Matches do not overlap: in "a,,,b" the first ",," takes
// bytes 2 and 3, leaving ",b".
TEST(SplitText, Table) {
  const struct {
    const char* name;
    Text text;
    Text separator;
    TextArray expected;
  } cases[] = {
      {"adjacent separators", "a|xm|b|xm||xm|c", "|xm|", {"a", "b", "", "c"}},
      {"no separator", "abc", "|", {"abc"}},
      {"trailing separator", "a,b,", ",", {"a", "b", ""}},
      {"leading separator", ",a", ",", {"", "a"}},
      {"empty text", "", ",", {""}},
      {"empty separator", "abc", "", {"abc"}},
      {"separator is the text", "|", "|", {"", ""}},
      {"overlapping separator", "a,,,b", ",,", {"a", ",b"}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(SplitText(row.text, row.separator), row.expected);
  }
}

// Only ' ' counts as a space here; tabs stay both when trimming and when removing.
TEST(Spaces, Table) {
  const struct {
    const char* name;
    Text text;
    Text trimmed;
    Text removed;
  } cases[] = {
      {"both ends", "  a b  ", "a b", "ab"},
      {"only spaces", "   ", "", ""},
      {"empty", "", "", ""},
      {"none", "abc", "abc", "abc"},
      {"tabs are not spaces", "\ta\t", "\ta\t", "\ta\t"},
      {"around a character", " " + kZhong + " ", kZhong, kZhong},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(TrimSpaces(row.text), row.trimmed);
    EXPECT_EQ(RemoveSpaces(row.text), row.removed);
  }
}

TEST(SpaceText, Table) {
  EXPECT_EQ(SpaceText(3), "   ");
  EXPECT_EQ(SpaceText(0), "");
  // A negative count gives empty text, as zero does.
  EXPECT_EQ(SpaceText(-4), "");
  EXPECT_EQ(SpaceText(1024).size(), 1024U);
}

// The case change skips the byte after a GBK lead byte (0x81 to 0xFE), so a trail byte that looks
// like 'A' or 'a' is left as it is. 0x80 and 0xFF are single bytes, so the next byte is folded. A
// lead byte at the very end has nothing to skip.
TEST(CaseChange, Table) {
  const struct {
    const char* name;
    Text text;
    Text upper;
    Text lower;
  } cases[] = {
      {"letters", "aBc", "ABC", "abc"},
      {"character whose second byte is A", "ABC" + kTrailA, "ABC" + kTrailA, "abc" + kTrailA},
      {"character whose second byte is a", "x\x81\x61y", "X\x81\x61Y", "x\x81\x61y"},
      {"lead byte at the end", "A\x81", "A\x81", "a\x81"},
      {"0x80 and 0xFF are single bytes", "\x80Q\xFFq", "\x80Q\xFFQ", "\x80q\xFFq"},
      {"sector page tag", "<TD>" + kZhong + "</TD>", "<TD>" + kZhong + "</TD>",
       "<td>" + kZhong + "</td>"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(UpperAscii(row.text), row.upper);
    EXPECT_EQ(LowerAscii(row.text), row.lower);
  }
}

// The left marker's end starts the search for the right marker, and the text between is returned.
// If the right marker is missing after it, the result is empty. An absent left marker starts at
// its length minus 1: "|A|" gives byte 2 of "ab|B|", so "b"; "<" gives byte 0, read as 1, so "ab";
// a ten-byte marker starts at 9, past "ab", so empty.
TEST(TextBetween, Table) {
  const struct {
    const char* name;
    Text text;
    Text left;
    Text right;
    Text expected;
  } cases[] = {
      {"both markers", "x|A|val|B|y", "|A|", "|B|", "val"},
      {"right marker missing", "x|A|val", "|A|", "|B|", ""},
      {"left marker absent starts at its length minus 1", "ab|B|", "|A|", "|B|", "b"},
      {"absent one-byte left marker starts at byte 1", "ab|B|", "<", "|B|", "ab"},
      {"right marker at once", "|A||B|", "|A|", "|B|", ""},
      {"right marker only before the left one", "|B|x|A|y", "|A|", "|B|", ""},
      {"first left, first right after it", "|A|1|B|2|A|3|B|", "|A|", "|B|", "1"},
      {"empty text", "", "|A|", "|B|", ""},
      {"left marker at the very end", "x|A|", "|A|", "|B|", ""},
      {"absent long left marker beyond the text", "ab", "0123456789", "b", ""},
      {"GBK markers",
       "\xC9\xFD"
       "1.26"
       "\xBD\xE1",
       "\xC9\xFD", "\xBD\xE1", "1.26"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(TextBetween(row.text, row.left, row.right), row.expected);
  }
}

// An absent marker returns the whole text, and a marker in last place returns empty text.
TEST(TextAfterLast, Table) {
  const struct {
    const char* name;
    Text text;
    Text marker;
    Text expected;
  } cases[] = {
      {"after the last marker", "a>b>c", ">", "c"},
      {"marker absent", "abc", ">", "abc"},
      {"marker last", "ab>", ">", ""},
      {"empty text", "", ">", ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(TextAfterLast(row.text, row.marker), row.expected);
  }
}

TEST(CountOf, CountsMembers) {
  // CountOf returns an int, which is why the counts compare with plain int literals.
  EXPECT_EQ(CountOf(TextArray{}), 0);
  EXPECT_EQ(CountOf(SplitText("a,b,c", ",")), 3);
}

}  // namespace
}  // namespace zembrin
