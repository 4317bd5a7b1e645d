// SPDX-License-Identifier: GPL-3.0-or-later
// Each live reader against small replies in the services' shapes: what a reply gives is read,
// what it lacks stays empty, and a reply that is not the service's answer gives nothing.
#include <gtest/gtest.h>

#include <array>
#include <iostream>
#include <sstream>
#include <string>

#include "live/Readers.h"
#include "text/Gbk.h"

namespace zembrin::live {
namespace {

// Any table entry exactly equal to this value becomes an empty Figure, so a real figure of exactly
// this value cannot be written in the tables below.
constexpr double kNoNumber = 0.123456789;  // a marker for "empty" in the compact tables below

// An empty Figure() stands for a column the reader should leave empty; any other value is wrapped
// as a present figure.
Figure F(double value) {
  return value == kNoNumber ? Figure() : Figure(value);
}
// A one-letter alias so that rows of mostly empty columns still fit on a line.
constexpr double E = kNoNumber;

// ---- 1: daily flow ----

const std::string kDayRow =
    "\"2023-12-18,-58234405.0,47874618.0,10359788.0,-13362003.0,-44872402.0,-9.72,7.99,1.73,"
    "-2.23,-7.49,8.41,-0.94,0.00,0.00\"";

// The twelve figures go in the order of the columns that follow the date in a kline row, so v[0]
// is the first number after the date.
FlowDay Day(const char* date, std::array<double, 12> v) {
  return {date,    F(v[0]), F(v[1]), F(v[2]), F(v[3]),  F(v[4]), F(v[5]),
          F(v[6]), F(v[7]), F(v[8]), F(v[9]), F(v[10]), F(v[11])};
}

// The expected reading of kDayRow. The row carries fourteen numbers after the date, but only the
// first twelve appear here, so the trailing 0.00,0.00 columns are expected to be ignored.
const FlowDay kDay = Day("2023-12-18", {-58234405.0, 47874618.0, 10359788.0, -13362003.0,
                                        -44872402.0, -9.72, 7.99, 1.73, -2.23, -7.49, 8.41, -0.94});

TEST(ReadFlowHistory, ReadsWhatTheReplyGivesAndNothingMore) {
  // An empty expected means the reader must refuse the whole reply. An empty FlowHistory instead
  // means it accepted the reply and found no days.
  struct Case {
    const char* name;
    std::string body;
    std::optional<FlowHistory> expected;
  };
  // The readers hand names out as GBK, so the expected name is converted the same way.
  const Text& name = Gbk(u8"浦发银行");
  // The table separates three outcomes. Null data, a missing data member, truncated or non-object
  // JSON, and HTML all give nothing. A missing klines member, or one that is not a list, gives a
  // history with no days. Inside klines, non-string entries are skipped, and so is a row whose
  // date is not a full YYYY-MM-DD: "2023-1-18", "", "20231218" and ",1,2" all go. A value that
  // does not parse as a finite number becomes empty, including 1e400 (overflow), nan, inf and
  // 0x10. Missing columns are left empty, and a fifteenth column such as 77.7 is ignored.
  const Case cases[] = {
      {"full",
       R"({"rc":0,"data":{"code":"600000","market":1,"name":"浦发银行","klines":[)" + kDayRow +
           "]}}",
       FlowHistory{name, {kDay}}},
      {"null data", R"({"rc":0,"data":null})", std::nullopt},
      {"no data member", R"({"rc":102})", std::nullopt},
      {"dash placeholders",
       R"({"data":{"name":"浦发银行","klines":["2023-12-18,-,1.5,-,2,3,-,-,-,-,-,-,-,0,0"]}})",
       FlowHistory{name, {Day("2023-12-18", {E, 1.5, E, 2, 3, E, E, E, E, E, E, E})}}},
      {"added field and column",
       R"({"data":{"name":"浦发银行","new":{"x":[1]},"klines":[)" +
           kDayRow.substr(0, kDayRow.size() - 1) + R"(,77.7"]},"svr":1})",
       FlowHistory{name, {kDay}}},
      {"missing name and short row", R"({"data":{"klines":["2023-12-18,1,2,3,4,5"]}})",
       FlowHistory{"", {Day("2023-12-18", {1, 2, 3, 4, 5, E, E, E, E, E, E, E})}}},
      {"no klines", R"({"data":{"name":"浦发银行"}})", FlowHistory{name, {}}},
      {"wrong types",
       R"({"data":{"name":5,"klines":[7,null,{"a":1},"2023-12-18,x,1e400,nan,inf,0x10"]}})",
       FlowHistory{"", {Day("2023-12-18", {E, E, E, E, E, E, E, E, E, E, E, E})}}},
      {"klines not a list", R"({"data":{"name":"浦发银行","klines":"2023-12-18,1"}})",
       FlowHistory{name, {}}},
      {"rows without a date are skipped",
       R"({"data":{"klines":["2023-1-18,1,2","","20231218,1",",1,2",)" + kDayRow + "]}}",
       FlowHistory{"", {kDay}}},
      {"truncated", R"({"rc":0,"data":{"name":"浦发银行","klines":[)" + kDayRow, std::nullopt},
      {"array at the top", "[" + kDayRow + "]", std::nullopt},
      {"empty body", "", std::nullopt},
      {"html error page", "<html><body>502 Bad Gateway</body></html>", std::nullopt},
  };
  for (const Case& row : cases) {
    // Tags any failure with the case name so that a failing row of the table can be identified.
    SCOPED_TRACE(row.name);
    // The optionals are compared whole, so presence, name and every day must all match.
    EXPECT_EQ(ReadFlowHistory(row.body), row.expected);
  }
}

// Thirty rows beyond the cap are sent. The reader must stop at kMaxFlowDays rather than refuse the
// reply.
TEST(ReadFlowHistory, KeepsAtMostAYearOfDays) {
  std::string body = R"({"data":{"klines":[)";
  // A comma goes before every row except the first, which keeps the list valid JSON.
  for (int i = 0; i < kMaxFlowDays + 30; ++i) body += (i ? "," : "") + kDayRow;
  body += "]}}";
  const std::optional<FlowHistory> history = ReadFlowHistory(body);
  ASSERT_TRUE(history);
  EXPECT_EQ(CountOf(history->days), kMaxFlowDays);
}

// ---- 2: intraday flow ----

FlowMinute Minute(const char* time, std::array<double, 5> v) {
  // Five figures follow the time in an intraday row, in column order.
  return {time, F(v[0]), F(v[1]), F(v[2]), F(v[3]), F(v[4])};
}

TEST(ReadFlowMinutes, ReadsCumulativeRowsByMinute) {
  struct Case {
    const char* name;
    std::string body;
    std::optional<std::vector<FlowMinute>> expected;
  };
  // An empty klines list, as before the open, reads as an empty vector rather than nothing. A
  // stamp must be a full date plus a two-digit HH:MM inside a real day, so a bare date, 9:31,
  // 09:3x, 24:00 and 09:60 are all dropped. The 09:33 row sends seven figures and only the first
  // five are kept.
  const Case cases[] = {
      {"two minutes",
       R"({"data":{"code":"600000","klines":["2024-06-19 09:31,100.0,-40.0,-60.0,30.0,70.0",)"
       R"("2024-06-19 09:32,150.0,-50.0,-100.0,50.0,100.0"]}})",
       std::vector{Minute("2024-06-19 09:31", {100, -40, -60, 30, 70}),
                   Minute("2024-06-19 09:32", {150, -50, -100, 50, 100})}},
      {"before the open", R"({"data":{"klines":[]}})", std::vector<FlowMinute>{}},
      {"null data", R"({"data":null})", std::nullopt},
      {"dash and missing columns",
       R"({"data":{"klines":["2024-06-19 09:31,-,1,2","2024-06-19 09:32"]}})",
       std::vector{Minute("2024-06-19 09:31", {E, 1, 2, E, E}),
                   Minute("2024-06-19 09:32", {E, E, E, E, E})}},
      {"bad stamps skipped",
       R"({"data":{"klines":["2024-06-19,1","2024-06-19 9:31,1","2024-06-19 09:3x,1",)"
       R"("2024-06-19 24:00,1","2024-06-19 09:60,1","2024-06-19 09:33,1,2,3,4,5,6,7"]}})",
       std::vector{Minute("2024-06-19 09:33", {1, 2, 3, 4, 5})}},
      {"truncated", R"({"data":{"klines":["2024-06-19 09:31,1)", std::nullopt},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ReadFlowMinutes(row.body), row.expected);
  }
}

// All 400 rows carry the same stamp, so duplicates are not merged before the cap applies. The
// count matches kMaxFlowMinutes only if 400 exceeds it. value() throws if the reply is refused,
// which fails the test.
TEST(ReadFlowMinutes, KeepsAtMostOneDayOfMinutes) {
  std::string body = R"({"data":{"klines":[)";
  for (int i = 0; i < 400; ++i) body += (i ? "," : "") + std::string("\"2024-06-19 09:31,1\"");
  body += "]}}";
  EXPECT_EQ(CountOf(ReadFlowMinutes(body).value()), kMaxFlowMinutes);
}

// ---- 3 and 3': quotes, GBK text ----

TEST(ReadQuoteStations, ReadTheirOwnFieldsAndRefuseUnknownCodes) {
  const Text& name = Gbk(u8"浦发银行");
  // Station 1 pieces: 0 market, 1 name, 2 code, 3 price, 4 previous close, ... 31, 32.
  const auto station1 = [&](const Text& price, const Text& previous, const Text& change,
                            const Text& percent) {
    // Pieces 0 to 4 as `~`-separated text: 1, name, 600000, price, previous close.
    Text value = JoinTexts("1~", name, "~600000~", price, "~", previous);
    // Twenty-six "~0" pieces fill indices 5 to 30, so change lands at piece 31 and percent at
    // piece 32, the ones the reader takes.
    for (int piece = 5; piece < 31; ++piece) value = JoinTexts(value, "~0");
    // The trailing "more~fields" pieces sit past 32 and must not disturb the reading.
    return JoinTexts("v_sh600000=\"", value, "~", change, "~", percent, "~more~fields\";\n");
  };
  struct Case {
    const char* name;
    int station;
    // Text rather than std::string, because the bodies carry the GBK bytes the stations send.
    Text body;
    std::optional<LiveQuote> expected;
  };
  // Station 1 reads change and percent as sent, so a price of 0.00 empties only the price, while
  // the 0.00 change and percent stay. Station 2 works them out: with a previous close of 10.00 and
  // a price of 10.50, change is 0.50 and percent is 0.50 / 10.00 * 100 = 5.0. When either input is
  // empty or zero, both are left empty. A body naming an unknown code, an empty quoted value, a
  // missing closing quote and an empty body all give nothing.
  const Case cases[] = {
      {"station 1", 1, station1("10.52", "10.39", "0.13", "1.25"),
       LiveQuote{name, 10.52, 10.39, 0.13, 1.25}},
      {"station 1 dashes", 1, station1("10.52", "-", "-", ""), LiveQuote{name, 10.52, {}, {}, {}}},
      {"station 1 without a trade", 1, station1("0.00", "10.39", "0.00", "0.00"),
       LiveQuote{name, {}, 10.39, 0.0, 0.0}},
      {"station 1 short", 1, JoinTexts("v_sh600000=\"1~", name, "~600000~10.52\";"),
       LiveQuote{name, 10.52, {}, {}, {}}},
      {"station 1 unknown code", 1, "v_pv_none_match=\"1\";\n", std::nullopt},
      {"station 1 no closing quote", 1, JoinTexts("v_sh600000=\"1~", name, "~600000~10.52"),
       std::nullopt},
      {"station 1 empty", 1, "", std::nullopt},
      {"station 2", 2,
       JoinTexts("var hq_str_sh600000=\"", name,
                 ",10.40,10.00,10.50,10.60,10.35,10.51,10.52,352100,36991234\";\n"),
       LiveQuote{name, 10.5, 10.0, 0.5, 5.0}},
      {"station 2 without a trade", 2,
       JoinTexts("var hq_str_sh600000=\"", name, ",0.00,10.00,0.00,0.00\";"),
       LiveQuote{name, {}, 10.0, {}, {}}},
      {"station 2 dashes", 2, JoinTexts("var hq_str_sh600000=\"", name, ",-,-,10.50\";"),
       LiveQuote{name, 10.5, {}, {}, {}}},
      {"station 2 unknown code", 2, "var hq_str_sh600000=\"\";\n", std::nullopt},
      {"station 2 no closing quote", 2, JoinTexts("var hq_str_sh600000=\"", name, ",10.40"),
       std::nullopt},
      {"station 2 empty", 2, "", std::nullopt},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // The station number picks which reader the body goes to, since the two stations' formats
    // differ.
    const std::optional<LiveQuote> quote =
        row.station == 1 ? ReadQuoteStation1(row.body) : ReadQuoteStation2(row.body);
    // Presence is asserted first so that dereferencing expected below is sound. Being an ASSERT, a
    // mismatch ends the whole test, not just this case.
    ASSERT_EQ(quote.has_value(), row.expected.has_value());
    if (!quote) continue;
    EXPECT_EQ(quote->name, row.expected->name);
    // Price and previous close are read as sent, so they are compared exactly.
    EXPECT_EQ(quote->price, row.expected->price);
    EXPECT_EQ(quote->previousClose, row.expected->previousClose);
    // Station 2's change is worked out, so it is compared to the cent.
    ASSERT_EQ(quote->change.has_value(), row.expected->change.has_value());
    ASSERT_EQ(quote->changePercent.has_value(), row.expected->changePercent.has_value());
    if (quote->change) {
      // A 1e-9 tolerance absorbs floating-point rounding in the worked-out division, such as 0.5 /
      // 10.0 * 100.
      EXPECT_NEAR(*quote->change, *row.expected->change, 1e-9);
    }
    if (quote->changePercent) {
      EXPECT_NEAR(*quote->changePercent, *row.expected->changePercent, 1e-9);
    }
  }
}

// ---- 4: sector ranking ----

std::string BoardJson(const char* leaderFields) {
  // The fixed members end with a comma, so leaderFields must be a non-empty member list, or the
  // object would not be valid JSON.
  return std::string(
             R"({"f2":1000.5,"f3":1.25,"f12":"BK0475","f14":"银行","f62":350000000.0,)"
             R"("f66":200000000.0,"f69":2.3,"f72":150000000.0,"f75":1.8,"f78":-100000000.0,)"
             R"("f81":-1.2,"f84":-250000000.0,"f87":-2.9,"f124":1718783999,"f184":4.1,)") +
         leaderFields + "}";
}

// A board with only its code, name and change, every other field empty.
SectorFlowRow Board(const Text& code, const Text& name, Figure change = {}) {
  // Every figure the assignments below do not set keeps its default, which the tests rely on as
  // empty.
  SectorFlowRow board;
  board.boardCode = code;
  board.name = name;
  board.changePercent = change;
  return board;
}

TEST(ReadSectorFlow, ReadsBoardsByFieldName) {
  const Text& bank = Gbk(u8"银行");
  // Field by field, the row pairs with the JSON this way: f12 code, f14 name, f3 change, then
  // f62/f184 main net and percent, f66/f69 super-large, f72/f75 large, f78/f81 medium, f84/f87
  // small, the leader's name and code, and f124 time. The f2 value 1000.5 is sent but appears
  // nowhere in the expected row.
  const SectorFlowRow full{"BK0475", bank,      1.25,  3.5e8, 4.1,    2.0e8, 2.3,
                           1.5e8,    1.8,       -1.e8, -1.2,  -2.5e8, -2.9,  Gbk(u8"招商银行"),
                           "600036", 1718783999};
  const std::string fullJson = BoardJson(R"("f204":"招商银行","f205":"600036")");
  struct Case {
    const char* name;
    std::string body;
    std::optional<std::vector<SectorFlowRow>> expected;
  };
  // A dash in any field leaves that figure empty. A diff sent as an object keyed "0", "1" is read
  // like a list, in that order. A row is kept when it has a string code or a string name. A number
  // string such as "1.5" is read as a number, while true, arrays, objects and a negative time read
  // as empty. A missing diff gives no rows, but null data gives nothing.
  const Case cases[] = {
      {"full", R"({"rc":0,"data":{"total":1,"diff":[)" + fullJson + "]}}", std::vector{full}},
      // The six-digit one of f204/f205 is the leader's code, whichever it is.
      {"leader fields the other way round",
       R"({"data":{"diff":[)" + BoardJson(R"("f204":"600036","f205":"招商银行")") + "]}}",
       std::vector{full}},
      {"new board sends dashes",
       R"({"data":{"diff":[{"f12":"BK1234","f14":"新板块","f2":"-","f3":"-","f62":"-",)"
       R"("f184":"-","f66":"-","f69":"-","f72":"-","f75":"-","f78":"-","f81":"-","f84":"-",)"
       R"("f87":"-","f204":"-","f205":"-","f124":"-"}]}})",
       std::vector{Board("BK1234", Gbk(u8"新板块"))}},
      {"diff keyed by position",
       R"({"data":{"diff":{"0":)" + fullJson + R"(,"1":{"f12":"BK0001"}}}})",
       std::vector{full, Board("BK0001", "")}},
      {"rows without code or name skipped",
       R"({"data":{"diff":[{"f3":1.0},5,"x",null,{"f12":7,"f14":"银行","f3":"1.5"}]}})",
       std::vector{Board("", bank, 1.5)}},
      {"numbers of the wrong type",
       R"({"data":{"diff":[{"f12":"BK0475","f62":true,"f3":[1],"f184":{"v":1},"f124":-5}]}})",
       std::vector{Board("BK0475", "")}},
      {"no diff", R"({"data":{"total":0}})", std::vector<SectorFlowRow>{}},
      {"null data", R"({"rc":0,"data":null})", std::nullopt},
      {"truncated", R"({"data":{"diff":[)" + fullJson.substr(0, 40), std::nullopt},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ReadSectorFlow(row.body), row.expected);
  }
}

// A hundred boards beyond kMaxSectorRows are sent, and the reader must keep exactly the cap.
TEST(ReadSectorFlow, KeepsAtMostTheRankingItCanBeSent) {
  std::string body = R"({"data":{"diff":[)";
  for (int i = 0; i < kMaxSectorRows + 100; ++i) {
    body += (i ? "," : "") + std::string(R"({"f12":"BK0001"})");
  }
  body += "]}}";
  EXPECT_EQ(CountOf(ReadSectorFlow(body).value()), kMaxSectorRows);
}

// ---- the A-share listing ----

TEST(ReadSecurityPage, KeepsTheGoodRowsOfABrokenPage) {
  // The exchange follows the code: 920001 comes out as Beijing and 000001 as Shenzhen, although
  // both are sent with f13 0.
  const Security moutai{"600519", Gbk(u8"贵州茅台"), Exchange::kShanghai};
  const Security pingan{"000001", Gbk(u8"平安银行"), Exchange::kShenzhen};
  const Security beijing{"920001", Gbk(u8"纬达光电"), Exchange::kBeijing};
  struct Case {
    const char* name;
    std::string body;
    std::optional<SecurityPage> expected;
  };
  // The page's total is taken as sent, 9 here, not the number of rows kept. A row is dropped if
  // its code is a number, is not six digits or maps to no exchange, or if its name is missing or
  // "-"; null and bare numbers are dropped too. A total of the wrong type, or null data past the
  // last page, gives an empty page. Only a missing data member or a body that is not JSON gives
  // nothing.
  const Case cases[] = {
      {"whole page",
       R"({"rc":0,"data":{"total":5432,"diff":[{"f12":"600519","f13":1,"f14":"贵州茅台"},)"
       R"({"f12":"000001","f13":0,"f14":"平安银行"},{"f12":"920001","f13":0,"f14":"纬达光电"}]}})",
       SecurityPage{5432, {moutai, pingan, beijing}}},
      {"broken rows among good ones",
       R"({"data":{"total":9,"diff":[{"f12":"600519","f14":"贵州茅台"},{"f12":600000,"f14":"x"},)"
       R"({"f12":"60000","f14":"短"},{"f12":"990001","f14":"无交易所"},{"f12":"600001"},)"
       R"({"f12":"600002","f14":"-"},null,7,{"f12":"000001","f14":"平安银行"}]}})",
       SecurityPage{9, {moutai, pingan}}},
      {"diff keyed by position",
       R"({"data":{"total":1,"diff":{"0":{"f12":"000001","f14":"平安银行"}}}})",
       SecurityPage{1, {pingan}}},
      {"total of the wrong type", R"({"data":{"total":"many","diff":[]}})", SecurityPage{}},
      {"past the last page", R"({"rc":0,"data":null})", SecurityPage{}},
      {"no data at all", R"({"rc":102})", std::nullopt},
      {"not JSON", "<html>busy</html>", std::nullopt},
      {"truncated", R"({"data":{"total":1,"diff":[{"f12":"600519","f1)", std::nullopt},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ReadSecurityPage(row.body), row.expected);
  }
}

// A total of 1e12 is clamped to kMaxListedSecurities, and 500 rows are cut to
// kMaxSecurityPageRows.
TEST(ReadSecurityPage, KeepsAtMostWhatAPageCanHold) {
  std::string body = R"({"data":{"total":1e12,"diff":[)";
  for (int i = 0; i < 500; ++i)
    body += (i ? "," : "") + std::string(R"({"f12":"600000","f14":"a"})");
  body += "]}}";
  const SecurityPage page = ReadSecurityPage(body).value();
  EXPECT_EQ(CountOf(page.rows), kMaxSecurityPageRows);
  EXPECT_EQ(page.total, kMaxListedSecurities);
}

// ---- 5: holder counts ----

TEST(ReadHolderCounts, ReadsReportsByFieldName) {
  struct Case {
    const char* name;
    std::string body;
    std::optional<std::vector<HolderCountReport>> expected;
  };
  // END_DATE keeps only its leading YYYY-MM-DD, so "2026-09-30 00:00:00" becomes "2026-09-30".
  // Counts sent as strings are read, while null, "-" and false leave a figure empty. Unlisted
  // members such as SECURITY_CODE and NEW are ignored. A date in another shape, or sent as a
  // number, drops the row. A null result or a result that is not an object gives nothing.
  const Case cases[] = {
      {"two reports",
       R"({"version":"x","result":{"pages":1,"data":[)"
       R"({"SECURITY_CODE":"600000","END_DATE":"2026-09-30 00:00:00","HOLDER_NUM":120345,)"
       R"("HOLDER_NUM_CHANGE":-2345,"HOLDER_NUM_RATIO":-1.91,"AVG_HOLD_NUM":24567.8,"NEW":1},)"
       R"({"END_DATE":"2026-06-30 00:00:00","HOLDER_NUM":"122690","HOLDER_NUM_CHANGE":null,)"
       R"("HOLDER_NUM_RATIO":"-","AVG_HOLD_NUM":false}],"count":2},"success":true,"code":0})",
       std::vector{HolderCountReport{"2026-09-30", 120345, -2345, -1.91, 24567.8},
                   HolderCountReport{"2026-06-30", 122690, {}, {}, {}}}},
      {"missing fields", R"({"result":{"data":[{"END_DATE":"2026-09-30"}]}})",
       std::vector{HolderCountReport{"2026-09-30", {}, {}, {}, {}}}},
      {"rows without a date skipped",
       R"({"result":{"data":[{"HOLDER_NUM":5},{"END_DATE":"30/09/2026","HOLDER_NUM":5},)"
       R"({"END_DATE":20260930}]}})",
       std::vector<HolderCountReport>{}},
      {"null result", R"({"version":"x","result":null,"success":false,"code":9201})", std::nullopt},
      {"result not an object", R"({"result":[1,2]})", std::nullopt},
      {"truncated", R"({"result":{"data":[{"END_DATE":"2026-09-30 00:)", std::nullopt},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ReadHolderCounts(row.body), row.expected);
  }
}

// ---- 6: holder classes and their report dates ----

TEST(ReadHolderClasses, ReadsClassesByFieldName) {
  struct Case {
    const char* name;
    std::string body;
    std::optional<std::vector<HolderClassRow>> expected;
  };
  // ORG_TYPE must end up as a two-digit code: the number 3 becomes "03", while the string "1" and
  // the number 100 drop the row. A row missing either the class or the date is dropped.
  const Case cases[] = {
      {"two classes",
       R"({"result":{"data":[{"SECUCODE":"600000.SH","REPORT_DATE":"2026-09-30 00:00:00",)"
       R"("ORG_TYPE":"01","TOTAL_ORG_NUM":153,"TOTAL_SHARES_RATIO":4.52,"CHANGE_RATIO":-0.31},)"
       R"({"REPORT_DATE":"2026-09-30 00:00:00","ORG_TYPE":"07","TOTAL_ORG_NUM":"12",)"
       R"("TOTAL_SHARES_RATIO":"-","ORG_NAME_TYPE":"一般法人"}]}})",
       std::vector{HolderClassRow{"2026-09-30", "01", 153, 4.52, -0.31},
                   HolderClassRow{"2026-09-30", "07", 12, {}, {}}}},
      {"class code as a number",
       R"({"result":{"data":[{"REPORT_DATE":"2026-09-30","ORG_TYPE":3,"TOTAL_SHARES_RATIO":1}]}})",
       std::vector{HolderClassRow{"2026-09-30", "03", {}, 1.0, {}}}},
      {"rows without class or date skipped",
       R"({"result":{"data":[{"REPORT_DATE":"2026-09-30"},{"ORG_TYPE":"01"},)"
       R"({"REPORT_DATE":"2026-09-30","ORG_TYPE":"1"},{"REPORT_DATE":"2026-09-30","ORG_TYPE":100}]}})",
       std::vector<HolderClassRow>{}},
      {"null result", R"({"result":null,"success":false})", std::nullopt},
      {"truncated", R"({"result":{"data":[{"ORG_TYPE":"01")", std::nullopt},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ReadHolderClasses(row.body), row.expected);
  }
}

TEST(ReadHolderClassReportDates, GivesEachDateOnceInTheOrderSent) {
  struct Case {
    const char* name;
    std::string body;
    std::optional<std::vector<Text>> expected;
  };
  // A repeated date is given once, at its first position. A "-" or null date is left out.
  const Case cases[] = {
      {"dates",
       R"({"result":{"data":[{"REPORT_DATE":"2026-09-30 00:00:00","IS_COMPLETE":"1"},)"
       R"({"REPORT_DATE":"2026-09-30 00:00:00"},{"REPORT_DATE":"2026-06-30 00:00:00"},)"
       R"({"REPORT_DATE":"-"},{"REPORT_DATE":null}]}})",
       std::vector<Text>{"2026-09-30", "2026-06-30"}},
      {"no rows", R"({"result":{"data":[]}})", std::vector<Text>{}},
      {"null result", R"({"result":null})", std::nullopt},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ReadHolderClassReportDates(row.body), row.expected);
  }
}

// ---- 7: stock scores ----

TEST(ReadStockScores, ReadsScoresByFieldName) {
  struct Case {
    const char* name;
    std::string body;
    std::optional<std::vector<StockScore>> expected;
  };
  // Unlisted members such as CLOSE_PRICE are ignored, and a rank sent as a string is read. A
  // JSONP-wrapped body is refused, since the readers take only the bare object.
  const Case cases[] = {
      {"one day",
       R"({"result":{"data":[{"SECURITY_CODE":"600000","TRADE_DATE":"2026-12-11 00:00:00",)"
       R"("PRIME_COST":10.21,"ORG_PARTICIPATE":0.4312,"TOTALSCORE":71.5,"RANK":812,)"
       R"("RANK_UP":-35,"FOCUS":86.2,"CLOSE_PRICE":10.52}]}})",
       std::vector{StockScore{"2026-12-11", 10.21, 0.4312, 71.5, 812, -35, 86.2}}},
      {"dashes and missing",
       R"({"result":{"data":[{"TRADE_DATE":"2026-12-11","PRIME_COST":"-","RANK":"812"}]}})",
       std::vector{StockScore{"2026-12-11", {}, {}, {}, 812, {}, {}}}},
      {"null result", R"({"result":null})", std::nullopt},
      {"not json", "jQuery123({\"result\":null});", std::nullopt},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ReadStockScores(row.body), row.expected);
  }
}

// Names arrive as UTF-8 and leave as GBK, whatever the reader.
TEST(LiveReaders, NamesAreConvertedToGbkAndZeroBytesDropped) {
  const std::optional<FlowHistory> history =
      ReadFlowHistory(R"({"data":{"name":"平安\u0000银行","klines":[]}})");
  ASSERT_TRUE(history);
  EXPECT_EQ(history->name, Gbk(u8"平安银行"));
  // A name too long to keep leaves the name empty while the rest of the reply is still read.
  const std::optional<FlowHistory> tooLong =
      ReadFlowHistory(R"({"data":{"name":")" + std::string(300, 'x') + R"(","klines":[]}})");
  ASSERT_TRUE(tooLong);
  EXPECT_EQ(tooLong->name, "");
}

}  // namespace
}  // namespace zembrin::live

namespace zembrin::live {
namespace {

// A hostile reply nested 300 000 deep, well within the fetch's 8 MiB cap, neither overflows
// the stack while parsed nor while dropped.
TEST(LiveReaders, DeepNestingIsHarmless) {
  constexpr std::size_t kDepth = 300'000;
  const std::string open(kDepth, '[');
  const std::string close(kDepth, ']');
  // The deep array sits where klines goes. Once closed, it reads as a history with no days. The
  // extra parentheses stop the macro from splitting its arguments at the brace-list comma.
  EXPECT_EQ(ReadFlowHistory(R"({"data":{"klines":)" + open + close + "}}"), (FlowHistory{"", {}}));
  // Left unclosed, the same nesting is a truncated reply and gives nothing.
  EXPECT_EQ(ReadSectorFlow(R"({"data":{"diff":)" + open), std::nullopt);
  // Beside a deep value, the reply's own rows are still read.
  const auto beside =
      ReadFlowHistory(R"({"junk":)" + open + close + R"(,"data":{"klines":[)" + kDayRow + "]}}");
  ASSERT_TRUE(beside);
  EXPECT_EQ(beside->days, std::vector<FlowDay>{kDay});
}

// ---- dates and time stamps a reply cannot be believed on ----

// Dates that can never be a trading day, whatever the clock says today.
const char* const kImpossibleDates[] = {"9999-99-99", "2026-02-30", "2026-13-01", "1989-12-31",
                                        "2999-01-01"};

// Each reader keeps the good row of a reply and drops the ones around it.
TEST(LiveReaders, DropOnlyTheRowsWithoutABelievableDate) {
  // Each impossible date is tried in turn, in every reader that takes a date.
  for (const char* bad : kImpossibleDates) {
    SCOPED_TRACE(bad);
    const std::string b = bad;
    // The bad rows sit on both sides of the good one, so dropping cannot depend on position.
    const auto history = ReadFlowHistory(R"({"data":{"klines":[")" + b + R"(,1,2",)" + kDayRow +
                                         R"(,")" + b + R"(,3,4"]}})");
    ASSERT_TRUE(history);
    EXPECT_EQ(history->days, std::vector<FlowDay>{kDay});

    const auto minutes =
        ReadFlowMinutes(R"({"data":{"klines":[")" + b + R"( 09:31,1","2024-06-19 09:32,2"]}})");
    ASSERT_TRUE(minutes);
    ASSERT_EQ(minutes->size(), 1u);
    EXPECT_EQ(minutes->front().time, "2024-06-19 09:32");

    // One body serves four readers, each taking its own date member. The first row is bad in all
    // three members and the second is good in all of them.
    const std::string rows = R"({"result":{"data":[{"END_DATE":")" + b + R"(","REPORT_DATE":")" +
                             b + R"(","TRADE_DATE":")" + b +
                             R"(","ORG_TYPE":"01"},{"END_DATE":"2026-09-30","REPORT_DATE":)"
                             R"("2026-09-30","TRADE_DATE":"2026-09-30","ORG_TYPE":"01"}]}})";
    const auto counts = ReadHolderCounts(rows);
    ASSERT_TRUE(counts);
    ASSERT_EQ(counts->size(), 1u);
    EXPECT_EQ(counts->front().endDate, "2026-09-30");
    const auto classes = ReadHolderClasses(rows);
    ASSERT_TRUE(classes);
    ASSERT_EQ(classes->size(), 1u);
    EXPECT_EQ(classes->front().reportDate, "2026-09-30");
    EXPECT_EQ(ReadHolderClassReportDates(rows), std::vector<Text>{"2026-09-30"});
    const auto scores = ReadStockScores(rows);
    ASSERT_TRUE(scores);
    ASSERT_EQ(scores->size(), 1u);
    EXPECT_EQ(scores->front().tradeDate, "2026-09-30");
  }
}

// What was dropped is said once per reply, with the first value (printable bytes only), so that
// a service that changed its dates shows in the log rather than as a shorter history.
TEST(LiveReaders, SayOncePerReplyWhatTheyDropped) {
  std::ostringstream log;
  // std::clog is pointed at a local buffer to capture what the readers log.
  std::streambuf* const saved = std::clog.rdbuf(log.rdbuf());
  const auto history = ReadFlowHistory(R"({"data":{"klines":["9999-99-99\u0007,1",)" + kDayRow +
                                       R"(,"2026-02-30,2"]}})");
  // A reply with nothing dropped must add nothing to the log.
  const auto clean = ReadFlowHistory(R"({"data":{"klines":[)" + kDayRow + "]}}");
  // The buffer is restored before any ASSERT can return early, so std::clog never outlives the
  // local stream it writes to.
  std::clog.rdbuf(saved);
  ASSERT_TRUE(history && clean);
  EXPECT_EQ(history->days, std::vector<FlowDay>{kDay});
  EXPECT_EQ(log.str(),
            "zembrin: flow history: dropped 2 rows without a believable date or time, first "
            "\"9999-99-99?\"\n");
}

// A board keeps its figures; only a time stamp outside 1990 to today is left out.
TEST(ReadSectorFlow, LeavesOutATimeStampItCannotBelieve) {
  const struct {
    const char* name;
    const char* stamp;
    std::optional<long long> time;
  } cases[] = {
      {"June 2024", "1718783999", 1718783999},
      {"2099", "4.1e9", std::nullopt},
      {"1989", "600000000", std::nullopt},
      {"past any integer", "1e300", std::nullopt},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const auto boards = ReadSectorFlow(R"({"data":{"diff":[{"f12":"BK0475","f62":5,"f124":)" +
                                       std::string(row.stamp) + "}]}}");
    ASSERT_TRUE(boards);
    ASSERT_EQ(boards->size(), 1u);
    EXPECT_EQ(boards->front().time, row.time);
    // The board itself is always kept, and its other figures, like mainNet here, are read whatever
    // became of the stamp.
    EXPECT_EQ(boards->front().mainNet, 5.0);
  }
}

}  // namespace
}  // namespace zembrin::live
