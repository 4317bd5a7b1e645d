// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "text/Text.h"

namespace zembrin {
namespace {

using namespace std::string_literals;

// BytesToText keeps the bytes before the first zero byte, or all of them when there is none:
// "ab\0c" gives "ab" and "\0abc" gives an empty text. The s suffix keeps each embedded zero inside
// the Bytes, since a plain literal would be cut at it.
TEST(BytesToText, Table) {
  const struct {
    const char* name;
    Bytes bytes;
    Text expected;
  } cases[] = {
      {"stops at the zero byte", "ab\0c"s, "ab"},
      {"no zero byte", "abc"s, "abc"},
      {"zero first", "\0abc"s, ""},
      {"empty", ""s, ""},
      {"GBK bytes kept", "\xD6\xD0\0\xD6"s, "\xD6\xD0"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(BytesToText(row.bytes), row.expected);
  }
}

// A body that fills its view exactly must not be read beyond it.
TEST(BytesToText, StopsAtTheEndOfTheView) {
  const Bytes buffer = "abcdef"s;
  EXPECT_EQ(BytesToText(std::string_view(buffer).substr(0, 3)), "abc");
}

// Four bytes, least significant first: 258 is 0x00000102, so 02 01 00 00. The lowest value is
// 0x80000000, written as a difference because 2147483648 does not fit an int.
TEST(TextToBytes, Integers) {
  const struct {
    const char* name;
    std::int32_t value;
    Bytes expected;
  } cases[] = {
      {"least significant first", 258, "\x02\x01\x00\x00"s},
      {"zero", 0, "\0\0\0\0"s},
      {"minus one", -1, "\xFF\xFF\xFF\xFF"s},
      {"lowest", -2147483647 - 1, "\x00\x00\x00\x80"s},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(TextToBytes(row.value), row.expected);
  }
}

TEST(TextToBytes, TextHasNoTerminator) {
  EXPECT_EQ(TextToBytes(std::string_view("ab")), "ab"s);
  EXPECT_EQ(TextToBytes(std::string_view("")).size(), 0U);
}

}  // namespace
}  // namespace zembrin
