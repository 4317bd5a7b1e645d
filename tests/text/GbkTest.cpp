// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "text/Gbk.h"

namespace zembrin {
namespace {

// U+FFFD in UTF-8, which the conversion puts in place of a byte it cannot decode.
constexpr const char* kFffd = "\xEF\xBF\xBD";

// A lead byte whose next byte is not a valid trail byte becomes one U+FFFD, and that next byte is
// read afresh. So 81 30 81 30 gives U+FFFD, "0", U+FFFD, "0", and "<td>" after a lone D6 survives
// whole.
TEST(GbkToUtf8, Table) {
  const struct {
    const char* name;
    Text gbk;
    std::string utf8;
  } cases[] = {
      {"ASCII", "abc 123", "abc 123"},
      {"characters", "\xD6\xD0\xCE\xC4", "中文"},
      {"full-width space", "\xA1\xA1", "\xE3\x80\x80"},
      {"euro at 0x80", "\x80", "€"},
      {"invalid 0xFF", "a\xFFz", std::string("a") + kFffd + "z"},
      {"lead byte at the end", "a\xD6", std::string("a") + kFffd},
      {"lead byte before ASCII keeps the ASCII", "\xD6<td>", std::string(kFffd) + "<td>"},
      {"four-byte GB18030 sequence is not GBK", "\x81\x30\x81\x30",
       std::string(kFffd) + "0" + kFffd + "0"},
      {"only invalid bytes", "\xFF\xFF", std::string(kFffd) + kFffd},
      {"empty", "", ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(GbkToUtf8(row.gbk), row.utf8);
  }
}

// Longer than any internal buffer, so the conversion has to continue across refills.
TEST(GbkToUtf8, LongTextsConvertCompletely) {
  // 10000 rounds of three bytes make 30000 bytes. The closing 0xFF checks that the last byte,
  // after the final refill, is still converted.
  Text gbk;
  std::string utf8;
  for (int i = 0; i < 10000; ++i) {
    gbk += "\xD6\xD0x";
    utf8 += "中x";
  }
  gbk += "\xFF";
  utf8 += kFffd;
  EXPECT_EQ(GbkToUtf8(gbk), utf8);
}

// Each character GBK cannot encode, and each invalid or truncated UTF-8 sequence, becomes one "?".
// The cut-off E4 B8 at the end gives a single "?".
TEST(Utf8ToGbk, Table) {
  const struct {
    const char* name;
    std::string utf8;
    Text gbk;
  } cases[] = {
      {"ASCII", "abc", "abc"},
      {"characters", "中文", "\xD6\xD0\xCE\xC4"},
      {"character GBK lacks is one question mark", "a😀b", "a?b"},
      {"invalid UTF-8 byte",
       "a\xFF"
       "b",
       "a?b"},
      {"truncated UTF-8 at the end", "a\xE4\xB8", "a?"},
      {"empty", "", ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Utf8ToGbk(row.utf8), row.gbk);
  }
}

// Gbk hands out a reference into a cache, so asking again for the same text gives the same object.
TEST(Gbk, ConvertsLiteralsOnce) {
  const Text& marker = Gbk(u8"散户数</b><br/>");
  EXPECT_EQ(marker, "\xC9\xA2\xBB\xA7\xCA\xFD</b><br/>");
  EXPECT_EQ(&Gbk(u8"散户数</b><br/>"), &marker);
  EXPECT_EQ(Gbk(u8"Kavelo提示"), "Kavelo\xCC\xE1\xCA\xBE");
  EXPECT_EQ(Gbk(u8""), "");
}

// References handed out earlier stay valid while other threads add and read entries.
TEST(Gbk, ThreadsShareOneCache) {
  // Four threads each convert 50 distinct texts starting with 关 (GBK B9 D8) while the cache grows,
  // then look up 开 again. Every thread must get the reference the main thread took first.
  const Text& first = Gbk(u8"开");
  std::vector<std::thread> threads;
  std::vector<const Text*> seen(4);
  for (std::size_t t = 0; t < seen.size(); ++t) {
    threads.emplace_back([t, &seen] {
      for (int i = 0; i < 200; ++i) {
        const std::u8string literal =
            u8"关" + std::u8string(static_cast<std::size_t>(i % 50), u8'x');
        EXPECT_EQ(Gbk(literal.c_str()).substr(0, 2), "\xB9\xD8");
      }
      seen[t] = &Gbk(u8"开");
    });
  }
  for (auto& thread : threads) thread.join();
  for (const Text* reference : seen) EXPECT_EQ(reference, &first);
  EXPECT_EQ(first, "\xBF\xAA");
}

}  // namespace
}  // namespace zembrin
