// SPDX-License-Identifier: GPL-3.0-or-later
#include "live/WatchBatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zembrin::live {
namespace {

// Each code is prefixed with its push market number: Shanghai 1, Shenzhen and Beijing 0. Codes
// that ListedExchangeOf refuses are dropped, such as five digits, letters or 990001. With none
// left the URL is nullopt, and of 150 codes only the first 100 are asked.
TEST(WatchBatchUrl, AsksKnownCodesOnlyAndAtMostABatch) {
  struct Case {
    const char* name;
    std::vector<Text> codes;
    std::optional<Text> secids;  // what follows "&secids="
  };
  std::vector<Text> many;
  Text hundred;
  // `many` holds 600100..600249, while `hundred` is built as the expected secids text of only the
  // first 100 of them.
  for (int i = 0; i < 150; ++i) {
    Text code = "600" + std::to_string(100 + i);
    if (i < 100) hundred += (hundred.empty() ? "1." : ",1.") + code;
    many.push_back(std::move(code));
  }
  const Case cases[] = {
      {"markets of each exchange", {"600519", "000001", "920001"}, "1.600519,0.000001,0.920001"},
      {"refused codes left out", {"12345", "600519", "abcdef", "990001"}, "1.600519"},
      {"nothing left to ask", {"12345", ""}, std::nullopt},
      {"first hundred of a longer list", many, hundred},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // The base ends in "//", and the URL must still start with a single slash before "api".
    const std::optional<Text> url = WatchBatchUrl("http://h:1//", row.codes);
    ASSERT_EQ(url.has_value(), row.secids.has_value());
    if (!url) continue;
    // rfind with position 0 returns 0 only when the URL starts with that prefix.
    EXPECT_EQ(url->rfind("http://h:1/api/qt/ulist.np/get?fltt=2&", 0), 0u) << *url;
    EXPECT_NE(url->find(JoinTexts("fields=", kWatchFields)), Text::npos);
    // 8 is the length of "&secids=", so the rest of the URL after it must be exactly the secids
    // list.
    EXPECT_EQ(url->substr(url->find("&secids=") + 8), *row.secids);
  }
}

// Every figure is found by its column name, not by position. f78 arrives as the string "-68142200"
// and still reads as -68142200.0, the name is turned into GBK bytes, and f124 becomes the time.
TEST(ReadWatchBatch, ReadsEveryFieldByName) {
  const auto quotes = ReadWatchBatch(R"({"rc":0,"data":{"total":1,"diff":[{"f2":1699.56,
      "f3":-0.68,"f12":"600519","f14":"贵州茅台","f62":-137494600.0,"f66":-96452700.0,"f69":-1.36,
      "f72":-41041900.0,"f75":-0.58,"f78":"-68142200","f81":-0.96,"f84":205636800.0,"f87":2.91,
      "f124":1700000000,"f164":261182600.0,"f184":-1.95}]}})");
  ASSERT_TRUE(quotes);
  ASSERT_EQ(quotes->size(), 1u);
  const WatchQuote& q = quotes->front();
  EXPECT_EQ(q.code, "600519");
  EXPECT_EQ(q.name, "\xB9\xF3\xD6\xDD\xC3\xA9\xCC\xA8");  // GBK
  EXPECT_EQ(q.price, 1699.56);
  EXPECT_EQ(q.changePercent, -0.68);
  EXPECT_EQ(q.mainNet, -137494600.0);
  EXPECT_EQ(q.mainPercent, -1.95);
  EXPECT_EQ(q.superLargeNet, -96452700.0);
  EXPECT_EQ(q.superLargePercent, -1.36);
  EXPECT_EQ(q.largeNet, -41041900.0);
  EXPECT_EQ(q.largePercent, -0.58);
  EXPECT_EQ(q.mediumNet, -68142200.0);
  EXPECT_EQ(q.mediumPercent, -0.96);
  EXPECT_EQ(q.smallNet, 205636800.0);
  EXPECT_EQ(q.smallPercent, 2.91);
  EXPECT_EQ(q.mainNet5Day, 261182600.0);
  EXPECT_EQ(q.time, 1700000000);
}

// No answer is nullopt: not JSON, a top-level array, or no data member. An answer without rows is
// an empty list: null data, or a diff that is neither list nor object. An object diff is read by
// its keys in order, and rows whose code is not a six-digit string are dropped, including the
// number 600519.
TEST(ReadWatchBatch, TellsNoAnswerFromAnAnswerWithoutRows) {
  struct Case {
    const char* name;
    const char* body;
    std::optional<std::vector<Text>> codes;
  };
  const Case cases[] = {
      {"not JSON", "<html>busy</html>", std::nullopt},
      {"an array", "[1,2]", std::nullopt},
      {"no data member", R"({"rc":102})", std::nullopt},
      {"no code known", R"({"rc":0,"data":null})", std::vector<Text>{}},
      {"diff not a list", R"({"data":{"diff":"x"}})", std::vector<Text>{}},
      {"object keyed by index", R"({"data":{"diff":{"0":{"f12":"000001"},"1":{"f12":"600000"}}}})",
       std::vector<Text>{"000001", "600000"}},
      {"rows without a code dropped",
       R"({"data":{"diff":[{"f12":"60051"},{"f14":"x"},7,{"f12":"000002"},{"f12":600519}]}})",
       std::vector<Text>{"000002"}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const auto quotes = ReadWatchBatch(row.body);
    ASSERT_EQ(quotes.has_value(), row.codes.has_value());
    if (!quotes) continue;
    std::vector<Text> codes;
    for (const WatchQuote& q : *quotes) codes.push_back(q.code);
    EXPECT_EQ(codes, *row.codes);
  }
}

TEST(ReadWatchBatch, LeavesMissingAndMistypedFiguresEmpty) {
  const auto quotes = ReadWatchBatch(
      R"({"data":{"diff":[{"f12":"600519","f2":"-","f3":null,"f62":"big","f124":-5,"f164":"1e999"}]}})");
  ASSERT_TRUE(quotes);
  ASSERT_EQ(quotes->size(), 1u);
  const WatchQuote& q = quotes->front();
  EXPECT_FALSE(q.price);
  EXPECT_FALSE(q.changePercent);
  EXPECT_FALSE(q.mainNet);
  EXPECT_FALSE(q.mainNet5Day);
  EXPECT_FALSE(q.time);
  EXPECT_TRUE(q.name.empty());
}

TEST(ReadWatchBatch, KeepsAtMostABatchOfRows) {
  std::string body = R"({"data":{"diff":[)";
  // 5000 copies of one code: duplicates are not merged, so only the batch limit cuts the list.
  for (int i = 0; i < 5000; ++i) body += std::string(i ? "," : "") + R"({"f12":"600519"})";
  body += "]}}";
  const auto quotes = ReadWatchBatch(body);
  ASSERT_TRUE(quotes);
  EXPECT_EQ(quotes->size(), kWatchBatchSize);
}

}  // namespace
}  // namespace zembrin::live
