// SPDX-License-Identifier: GPL-3.0-or-later
// The watchlist's files: what is read from the files users and other programs save, and what is
// written.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "pages/WatchFile.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

// Checks ReadWatchFile, which reads a watchlist file's bytes in any of its encodings and line ends
// into normalised codes plus the first line it cannot read. It also checks WatchFileText, which
// writes codes back one per line with their market prefix. Utf16 and Utf8 build the raw bytes that
// the encoding cases feed in, and the last test reads back what was written.
TEST(WatchFile, ImportsTheGoodLinesAndNamesTheFirstBadOne) {
  const WatchImport import =
      ReadWatchFile("\xEF\xBB\xBFsh600519\r\n\n  000001 \nsz600519\n600519\nxyz\nbj920001");
  EXPECT_EQ(import.codes, (std::vector<Text>{"600519", "000001", "920001"}));
  EXPECT_EQ(import.firstBadLine, 4);
  EXPECT_EQ(import.firstBadText, "sz600519");
  // Zero means no line was bad; trailing blank lines are not bad.
  EXPECT_EQ(ReadWatchFile("600519\n\n").firstBadLine, 0);
  // A bad line is cut to 24 bytes.
  EXPECT_EQ(ReadWatchFile(std::string(200, 'x')).firstBadText.size(), 24u);
}

// A file's bytes with UTF-16's mark, in either order.
std::string Utf16(std::u16string_view text, bool littleEndian) {
  std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
  for (const char16_t unit : text) {
    // The high byte comes from the top eight bits and the low byte from the bottom eight; the mark
    // decides which is written first.
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += littleEndian ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

std::string Utf8(const char8_t* text) {
  // Copies the UTF-8 bytes of a char8_t literal into a std::string, up to its terminating zero.
  return reinterpret_cast<const char*>(text);
}

// Files as other programs and this one save them: every encoding and line end, and tables
// whose code column is not the first.
TEST(WatchFile, ReadsEveryEncodingLineEndAndTheCodeColumn) {
  // The bad text is always given in GBK, whatever the file's encoding, and a lone surrogate
  // becomes "?".
  const struct {
    const char* name;
    std::string bytes;
    std::vector<Text> codes;
    int badLine;
    Text badText;  // GBK
  } cases[] = {
      {"LF", "600519\n000001\n", {"600519", "000001"}, 0, ""},
      {"CR LF", "600519\r\n000001\r\nxyz\r\n", {"600519", "000001"}, 3, "xyz"},
      {"CR alone", "600519\r000001\rxyz\r", {"600519", "000001"}, 3, "xyz"},
      {"UTF-8 with its mark", Utf8(u8"\uFEFF600519\n贵州茅台\n"), {"600519"}, 2, Gbk(u8"贵州茅台")},
      {"UTF-8 without a mark", Utf8(u8"600519\n贵州茅台\n"), {"600519"}, 2, Gbk(u8"贵州茅台")},
      {"GBK", JoinTexts("600519\n", Gbk(u8"贵州茅台"), "\n"), {"600519"}, 2, Gbk(u8"贵州茅台")},
      {"UTF-16 LE",
       Utf16(u"sh600519\r\n平安\r\n000001", true),
       {"600519", "000001"},
       2,
       Gbk(u8"平安")},
      {"UTF-16 BE",
       Utf16(u"sh600519\n平安\n000001", false),
       {"600519", "000001"},
       2,
       Gbk(u8"平安")},
      {"UTF-16 with a lone surrogate", Utf16(u"600519\n\xD800\n", true), {"600519"}, 2, "?"},
      {"CSV, codes first",
       Utf8(u8"600519,贵州茅台\n000001,平安银行\n"),
       {"600519", "000001"},
       0,
       ""},
      {"the grid export: a header row, the name column first",
       Utf8(
           u8"\uFEFF股票名称,股票代码,持 仓(股)\r\n贵州茅台,600519,100\r\n平安银行,000001,200\r\n"),
       {"600519", "000001"},
       0,
       ""},
      {"a header row naming no code column",
       "name,price\n600519,1\nabc,2\n",
       {"600519"},
       3,
       "abc,2"},
      {"quoted fields",
       "\"600519\",\"a,\"\"b\"\"\"\n\"sz000001\",x\n",
       {"600519", "000001"},
       0,
       ""},
      {"tab-separated",
       JoinTexts("600519\t", Gbk(u8"贵州茅台"), "\n000001\tx\n"),
       {"600519", "000001"},
       0,
       ""},
      {"a bad line cut at a character's end",
       JoinTexts("600519\nx", Gbk(u8"一二三四五六七八九十百千万"), "\n"),
       {"600519"},
       2,
       JoinTexts("x", Gbk(u8"一二三四五六七八九十百"))},
      {"nothing but blanks", " \r\n\t\r\r\n", {}, 0, ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const WatchImport import = ReadWatchFile(row.bytes);
    EXPECT_EQ(import.codes, row.codes);
    EXPECT_EQ(import.firstBadLine, row.badLine);
    EXPECT_EQ(import.firstBadText, row.badText);
    // A cut never splits a character: x and eleven two-byte GBK characters make 23 bytes, and a
    // twelfth would need 25. A header row is not reported as bad, and a header naming the code
    // column, as 股票代码 does, selects it.
    EXPECT_LE(import.firstBadText.size(), kBadTextBytes);
  }
}

TEST(WatchFile, WritesWhatItReads) {
  const std::vector<Text> codes = {"600519", "000001", "920001", "300750"};
  // The prefix follows the code's first digit as in these rows: sh for 6, sz for 0 and 3, bj for
  // 9. Every line ends with "\n".
  EXPECT_EQ(WatchFileText(codes), "sh600519\nsz000001\nbj920001\nsz300750\n");
  // Reading the written text gives back the same codes in the same order.
  EXPECT_EQ(ReadWatchFile(WatchFileText(codes)).codes, codes);
}

}  // namespace
}  // namespace zembrin
