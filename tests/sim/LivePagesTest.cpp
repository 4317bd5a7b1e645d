// SPDX-License-Identifier: GPL-3.0-or-later
// The live services' formats as the simulator speaks them: shapes, sums, orders, the
// unknown-code answers, odd queries and determinism.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <httplib.h>

#include "live/SectorBoards.h"
#include "sim/LivePages.h"
#include "sim/LiveQuery.h"
#include "sim/Market.h"
#include "sim/SimServer.h"
#include "tests/sim/PageWalk.h"
#include "text/Gbk.h"

namespace zembrin::sim {
namespace {

using nlohmann::json;
using walk::At;

// A request as the server hands it over: the path, and the query undecoded.
SimRequest RequestFor(const std::string& target) {
  // Everything after the first ? is kept undecoded as rawQuery. A target without ? gives the whole
  // target as path, because substr takes the rest at npos. The host is fixed, so these checks
  // never reach the mirror.
  SimRequest request;
  const std::size_t mark = target.find('?');
  request.path = target.substr(0, mark);
  if (mark != std::string::npos) request.rawQuery = target.substr(mark + 1);
  request.hostPort = "127.0.0.1:8650";
  return request;
}

// Routes by LiveSiteOf as the server does. It returns 404 with an empty body and content type when
// no live site takes the path.
SimAnswer Ask(const std::string& target, const MarketMoment& moment,
              Variant variant = Variant::kNormal) {
  const SimRequest request = RequestFor(target);
  const auto site = LiveSiteOf(request);
  if (!site) return {404, "", ""};
  return LiveAnswer(request, *site, moment, variant);
}

// Status and content type are only expected, not asserted, so the test goes on. The body is parsed
// with exceptions off, so a bad body becomes a discarded value that fails the later checks.
json AskJson(const std::string& target, const MarketMoment& moment,
             Variant variant = Variant::kNormal) {
  const SimAnswer answer = Ask(target, moment, variant);
  EXPECT_EQ(answer.status, 200) << target;
  EXPECT_EQ(answer.contentType, kJsonType) << target;
  return json::parse(answer.body, nullptr, false);
}

// Always gives at least one part. An empty text gives one empty part, and a trailing separator
// gives an empty last part: "a,b," splits into a, b and "". That is why three statements ending in
// newlines split into four.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    // When at is npos, at - start wraps to a huge count, and substr takes the rest of the text.
    parts.push_back(text.substr(start, at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

// std::stod throws on text with no leading number, such as "-", so such a field stops the test
// instead of reading as zero.
double Number(const std::string& text) {
  return std::stod(text);
}

// The text between the first pair of double quotes of a statement.
std::string Quoted(const std::string& statement) {
  const std::size_t open = statement.find('"');
  const std::size_t close = statement.rfind('"');
  if (open == std::string::npos || close <= open) return "<no quotes>";
  return statement.substr(open + 1, close - open - 1);
}

// fields2 asks for f51 to f65, fifteen fields, which the daily test expects as 15 comma parts per
// line.
std::string DayFlowPath(const std::string& secid) {
  return "/api/qt/stock/fflow/daykline/get?lmt=0&klt=101&secid=" + secid +
         "&fields1=f1,f2,f3,f7&fields2=f51,f52,f53,f54,f55,f56,f57,f58,f59,f60,f61,f62,f63,f64,"
         "f65";
}

// fields2 asks for f51 to f56, six fields per intraday line.
std::string MinuteFlowPath(const std::string& secid) {
  return "/api/qt/stock/fflow/kline/get?lmt=0&klt=1&secid=" + secid +
         "&fields1=f1,f2,f3,f7&fields2=f51,f52,f53,f54,f55,f56";
}

// extra replaces the paging part, so a test can send odd, zero or missing pn, pz and po.
std::string SectorPath(const std::string& extra = "pn=1&pz=100&po=1") {
  return "/api/qt/clist/get?" + extra +
         "&np=1&fltt=2&invt=2&fid=f62&fs=m:90+t:2&fields=f12,f14,f2,f3,f62,f184,f66,f69,f72,f75,"
         "f78,f81,f84,f87,f204,f205,f124";
}

std::string ListingPath(int page, int size) {
  return "/api/qt/clist/get?pn=" + std::to_string(page) + "&pz=" + std::to_string(size) +
         "&po=0&np=1&fltt=2&invt=2&fid=f12"
         "&fs=m:0+t:6,m:0+t:80,m:1+t:2,m:1+t:23,m:0+t:81+s:2048&fields=f12,f13,f14";
}

// paging replaces the page size. The filter quotes stay raw here, while ScorePath sends them as
// %22, so both forms reach the report service.
std::string HolderCountPath(const std::string& code, const std::string& paging = "pageSize=50") {
  return "/api/data/v1/get?reportName=RPT_HOLDERNUM_DET&columns=ALL&filter=(SECURITY_CODE=\"" +
         code + "\")&sortColumns=END_DATE&sortTypes=-1&" + paging +
         "&pageNumber=1&source=WEB&client=WEB";
}

std::string ScorePath(const std::string& code) {
  return "/api/data/v1/get?reportName=RPT_DMSK_TS_STOCKNEW&columns=ALL&filter=(SECURITY_CODE=%22" +
         code + "%22)&source=WEB&client=WEB";
}

// sty names two fields, and the dates test expects them as the only keys of each row.
std::string OrgDatesPath(const std::string& secucode) {
  return "/securities/api/data/get?type=RPT_F10_MAIN_ORGHOLD&sty=REPORT_DATE,IS_COMPLETE"
         "&filter=(SECUCODE=\"" +
         secucode + "\")&client=APP&source=SECURITIES&p=1&ps=200&sr=-1&st=REPORT_DATE";
}

// The default sty names seven fields, the exact key set StyKeepsOnlyTheAskedFields expects.
// Passing "ALL" asks for every field.
std::string OrgDetailsPath(const std::string& secucode, const std::string& date,
                           const std::string& sty =
                               "SECURITY_CODE,SECUCODE,REPORT_DATE,ORG_TYPE,"
                               "TOTAL_ORG_NUM,TOTAL_SHARES_RATIO,CHANGE_RATIO") {
  return "/securities/api/data/get?type=RPT_F10_MAIN_ORGHOLDDETAILS&sty=" + sty +
         "&filter=(SECUCODE=\"" + secucode + "\")(REPORT_DATE='" + date +
         "')&client=APP&source=SECURITIES&p=1&ps=200";
}

// --- the flow services ------------------------------------------------------------------------

struct FlowCase {
  // secid is a market digit, a dot and a six-digit code; the tests read the market from character
  // 0 and the code from character 2 on.
  const char* name;
  const char* secid;
  const char* date;
  const char* clock;
  int minuteRows;  // rows of the intraday service at that moment
};

class LiveFlowTest : public ::testing::TestWithParam<FlowCase> {};

TEST_P(LiveFlowTest, DailyRowsAreOldestFirstWithBucketsThatAddUp) {
  const FlowCase& c = GetParam();
  const MarketMoment moment = At(c.date, c.clock);
  const std::string code = std::string(c.secid).substr(2);
  const Stock& stock = *FindStock(code);
  const json body = AskJson(DayFlowPath(c.secid), moment);
  ASSERT_TRUE(body.is_object());
  EXPECT_EQ(body["rc"], 0);
  const json& data = body["data"];
  ASSERT_TRUE(data.is_object());
  EXPECT_EQ(data["code"], code);
  // The answer's market is the secid's first digit, as a number.
  EXPECT_EQ(data["market"], c.secid[0] - '0');
  EXPECT_EQ(data["name"], GbkToUtf8(stock.name));
  const json& klines = data["klines"];
  // Asked with lmt=0, the service returns kLiveFlowDays lines.
  ASSERT_EQ(klines.size(), static_cast<std::size_t>(kLiveFlowDays));
  std::string previousDate;
  for (const json& line : klines) {
    const std::vector<std::string> f = Split(line.get<std::string>(), ',');
    ASSERT_EQ(f.size(), 15u) << line;
    SCOPED_TRACE(f[0]);
    // Dates are YYYY-MM-DD text, so string order is date order. Strictly greater means oldest
    // first, with no day repeated.
    EXPECT_GT(f[0], previousDate);
    previousDate = f[0];
    const double main = Number(f[1]), small = Number(f[2]), medium = Number(f[3]);
    const double large = Number(f[4]), superLarge = Number(f[5]);
    // Main is large plus super-large exactly. The four buckets net out to within 1.
    EXPECT_DOUBLE_EQ(main, large + superLarge);
    EXPECT_LE(std::fabs(small + medium + large + superLarge), 1.0);
    // The main percentage is fields 9 and 10 added, within two roundings of 0.005 each.
    EXPECT_NEAR(Number(f[6]), Number(f[9]) + Number(f[10]), 0.011);
    // main % + small % + medium % covers all four buckets, which sum to zero.
    EXPECT_LE(std::fabs(Number(f[6]) + Number(f[7]) + Number(f[8])), 0.021);
    // The last two fields are always "0.00".
    EXPECT_EQ(f[13], "0.00");
    EXPECT_EQ(f[14], "0.00");
  }
  // The newest row is the session day as the quote sees it.
  const DayState today = RecentDays(stock, moment, 1).front();
  const std::vector<std::string> last = Split(klines.back().get<std::string>(), ',');
  EXPECT_EQ(last[0], FormatDate(moment.sessionDay));
  EXPECT_DOUBLE_EQ(Number(last[11]), std::round(today.price * 100) / 100);
  EXPECT_DOUBLE_EQ(Number(last[12]), today.ChangePercent());
}

TEST_P(LiveFlowTest, MinuteRowsRunFromTheOpenToTheMomentAndEndAtTheDaysFlow) {
  const FlowCase& c = GetParam();
  const MarketMoment moment = At(c.date, c.clock);
  const json body = AskJson(MinuteFlowPath(c.secid), moment);
  ASSERT_TRUE(body["data"].is_object());
  // The session's periods come before the rows, stamped YYYYMMDDHHMM.
  const long long stamp = std::stoll(FormatDate(moment.sessionDay).erase(7, 1).erase(4, 1));
  const json& periods = body["data"]["tradePeriods"]["periods"];
  ASSERT_EQ(periods.size(), 2u);
  EXPECT_EQ(periods[0]["b"], stamp * 10000 + 930);
  EXPECT_EQ(periods[1]["e"], stamp * 10000 + 1500);
  EXPECT_TRUE(body["data"]["tradePeriods"]["pre"].is_null());
  // Only the intraday service carries tradePeriods.
  EXPECT_FALSE(AskJson(DayFlowPath(c.secid), moment)["data"].contains("tradePeriods"));
  const json& klines = body["data"]["klines"];
  ASSERT_EQ(klines.size(), static_cast<std::size_t>(c.minuteRows));
  const std::string day = FormatDate(moment.sessionDay);
  for (std::size_t i = 0; i < klines.size(); ++i) {
    const std::vector<std::string> f = Split(klines[i].get<std::string>(), ',');
    ASSERT_EQ(f.size(), 6u) << klines[i];
    // Row i is session minute i + 1. Since minute 120 is 11:30, the first row is stamped one
    // minute after the open.
    const int minute = static_cast<int>(i) + 1;
    EXPECT_EQ(f[0], day + " " + FormatClock(ClockAtSessionMinute(minute)));
    EXPECT_DOUBLE_EQ(Number(f[1]), Number(f[4]) + Number(f[5])) << f[0];
    EXPECT_LE(std::fabs(Number(f[2]) + Number(f[3]) + Number(f[4]) + Number(f[5])), 1.0) << f[0];
  }
  // A full session has 240 rows. The morning ends at index 119 on 11:30, and the afternoon starts
  // at index 120 on 13:01.
  if (c.minuteRows == kSessionMinutes) {
    EXPECT_EQ(Split(klines[119].get<std::string>(), ',')[0], day + " 11:30");
    EXPECT_EQ(Split(klines[120].get<std::string>(), ',')[0], day + " 13:01");
    EXPECT_EQ(Split(klines[239].get<std::string>(), ',')[0], day + " 15:00");
    // Cumulative since the open: the close's row is the day's row of the daily service.
    const json daily = AskJson(DayFlowPath(c.secid), moment);
    const std::vector<std::string> dayRow =
        Split(daily["data"]["klines"].back().get<std::string>(), ',');
    const std::vector<std::string> closeRow = Split(klines.back().get<std::string>(), ',');
    for (std::size_t k = 1; k <= 5; ++k) EXPECT_EQ(closeRow[k], dayRow[k]) << k;
  }
}

// 10:00 gives 30 rows, from 09:31. 12:10 gives the 120 morning rows. 14:07 gives 120 plus 67
// (13:01 to 14:07), 187. On a Saturday and before a Monday open, the previous session is shown
// whole, 240 rows.
INSTANTIATE_TEST_SUITE_P(
    Moments, LiveFlowTest,
    ::testing::Values(FlowCase{"PufaAfterClose", "1.600000", "2026-12-11", "15:30", 240},
                      FlowCase{"PinganMorning", "0.000001", "2026-12-11", "10:00", 30},
                      FlowCase{"CatlLunchBreak", "0.300750", "2026-12-11", "12:10", 120},
                      FlowCase{"MoutaiAfternoon", "1.600519", "2026-12-11", "14:07", 187},
                      FlowCase{"PufaSaturday", "1.600000", "2026-12-12", "11:00", 240},
                      FlowCase{"PufaBeforeTheOpen", "1.600000", "2026-12-14", "09:10", 240}),
    [](const auto& param) { return param.param.name; });

// A wrong market for the code, a missing dot, a code one digit short or long, the unknown market
// 2, a missing code and a trailing character all give rc 0 with data present but null, on both
// flow services.
TEST(LiveFlowNoDataTest, UnknownCodesAndWrongMarketsGiveNullData) {
  const MarketMoment moment = At("2026-12-11", "15:30");
  for (const char* secid : {"1.123456", "0.600000", "1.000001", "600000", "", "1.60000",
                            "1.6000001", "2.600000", ".600000", "1.", "%31.600000x"}) {
    for (const std::string& path : {DayFlowPath(secid), MinuteFlowPath(secid)}) {
      SCOPED_TRACE(path);
      const json body = AskJson(path, moment);
      ASSERT_TRUE(body.is_object());
      EXPECT_EQ(body["rc"], 0);
      EXPECT_TRUE(body.contains("data"));
      EXPECT_TRUE(body["data"].is_null());
    }
  }
}

// The batch list service: the known secids in the order asked, the day's figures of the daily
// flow service, and null data when none is known.
TEST(LiveWatchBatchTest, AnswersKnownSecidsInOrderWithTheDaysFlow) {
  const MarketMoment moment = At("2026-12-11", "15:30");
  const json body = AskJson(
      "/api/qt/ulist.np/get?fltt=2&fields=f12&secids=0.000001,1.123456,0.600000,1.600000", moment);
  const json& diff = body["data"]["diff"];
  // The unknown 1.123456 and the wrong-market 0.600000 are dropped. The known secids keep the
  // order asked.
  ASSERT_EQ(diff.size(), 2u);
  EXPECT_EQ(diff[0]["f12"], "000001");
  EXPECT_EQ(diff[1]["f12"], "600000");
  // The main net is the daily flow's own for the day.
  const json day = AskJson(DayFlowPath("1.600000"), moment);
  const std::string newest = day["data"]["klines"].back();
  // The batch's f62 for 600000 equals field 1 (main) of the daily service's newest line.
  EXPECT_DOUBLE_EQ(diff[1]["f62"].get<double>(), std::stod(Split(newest, ',')[1]));
  // Main is super-large plus large, each rounded to 0.1 yuan on its own.
  EXPECT_NEAR(diff[1]["f62"].get<double>(),
              diff[1]["f66"].get<double>() + diff[1]["f72"].get<double>(), 0.11);
  // An empty list, an unknown secid with junk, and separators alone all give null data.
  for (const char* none : {"", "1.123456,x", ",,,"}) {
    SCOPED_TRACE(none);
    EXPECT_TRUE(
        AskJson(std::string("/api/qt/ulist.np/get?secids=") + none, moment)["data"].is_null());
  }
  // 5000 copies of one secid come back as 200 entries, so duplicates are not merged and the list
  // is capped at 200.
  std::string many = "/api/qt/ulist.np/get?secids=";
  for (int i = 0; i < 5000; ++i) many += "1.600000,";
  EXPECT_EQ(AskJson(many, moment)["data"]["diff"].size(), 200u);
}

// %2E in the secid decodes to the dot, so the answer matches the plain form byte for byte.
TEST(LiveFlowNoDataTest, AnEncodedSecidIsTheSameStock) {
  const MarketMoment moment = At("2026-12-11", "15:30");
  EXPECT_EQ(Ask(DayFlowPath("1%2E600000"), moment).body, Ask(DayFlowPath("1.600000"), moment).body);
}

// --- the quote services -----------------------------------------------------------------------

struct QuoteCase {
  const char* name;
  const char* symbol;
  const char* clock;
  const char* market;  // field 0 of station 1
};

class LiveQuoteTest : public ::testing::TestWithParam<QuoteCase> {};

// Station 1 wraps one statement as v_<symbol>="...";\n, with the fields separated by ~.
TEST_P(LiveQuoteTest, Station1SplitsIntoTheTildeFieldsOfTheStock) {
  const QuoteCase& c = GetParam();
  const MarketMoment moment = At("2026-12-11", c.clock);
  const Stock& stock = *FindStock(std::string(c.symbol).substr(2));
  const SimAnswer answer = Ask(std::string("/q=") + c.symbol, moment);
  EXPECT_EQ(answer.contentType, kScriptType);
  const std::string prefix = std::string("v_") + c.symbol + "=\"";
  ASSERT_EQ(answer.body.substr(0, prefix.size()), prefix);
  EXPECT_EQ(answer.body.substr(answer.body.size() - 3), "\";\n");
  const std::vector<std::string> f = Split(Quoted(answer.body), '~');
  // ASSERT_GE guards the indices up to 34 used below. The exact count of 88 is then only expected,
  // so a wrong count still lets the other checks run.
  ASSERT_GE(f.size(), 50u);
  EXPECT_EQ(f.size(), 88u);
  EXPECT_EQ(f[0], c.market);
  EXPECT_EQ(f[1], stock.name);  // GBK, as the service sends it
  EXPECT_EQ(f[2], stock.code);
  const DayState now = RecentDays(stock, moment, 1).front();
  EXPECT_DOUBLE_EQ(Number(f[3]), std::round(now.price * 100) / 100);
  EXPECT_DOUBLE_EQ(Number(f[4]), std::round(now.prevClose * 100) / 100);
  EXPECT_DOUBLE_EQ(Number(f[5]), std::round(now.open * 100) / 100);
  // Field 31 is price minus previous close, within half a cent for the two rounded values.
  EXPECT_NEAR(Number(f[31]), Number(f[3]) - Number(f[4]), 0.0051);
  EXPECT_DOUBLE_EQ(Number(f[32]), now.ChangePercent());
  EXPECT_GE(Number(f[33]), Number(f[34]));  // high, low
}

// Station 2 is checked against station 1 at the same moment: open, previous close and price must
// agree exactly.
TEST_P(LiveQuoteTest, Station2SplitsIntoTheCommaFieldsOfTheSameQuote) {
  const QuoteCase& c = GetParam();
  const MarketMoment moment = At("2026-12-11", c.clock);
  const Stock& stock = *FindStock(std::string(c.symbol).substr(2));
  const SimAnswer answer = Ask(std::string("/list=") + c.symbol, moment);
  const std::string prefix = std::string("var hq_str_") + c.symbol + "=\"";
  ASSERT_EQ(answer.body.substr(0, prefix.size()), prefix);
  const std::vector<std::string> f = Split(Quoted(answer.body), ',');
  ASSERT_EQ(f.size(), 33u);
  EXPECT_EQ(f[0], stock.name);
  const std::vector<std::string> station1 =
      Split(Quoted(Ask(std::string("/q=") + c.symbol, moment).body), '~');
  EXPECT_DOUBLE_EQ(Number(f[1]), Number(station1[5]));  // open
  EXPECT_DOUBLE_EQ(Number(f[2]), Number(station1[4]));  // previous close
  EXPECT_DOUBLE_EQ(Number(f[3]), Number(station1[3]));  // price
  EXPECT_EQ(f[30], FormatDate(moment.sessionDay));
  // Field 31 has exactly eight characters, and field 32 is always "00".
  EXPECT_EQ(f[31].size(), 8u);
  EXPECT_EQ(f[32], "00");
}

INSTANTIATE_TEST_SUITE_P(Stocks, LiveQuoteTest,
                         ::testing::Values(QuoteCase{"PufaAfterClose", "sh600000", "15:30", "1"},
                                           QuoteCase{"MoutaiMorning", "sh600519", "10:12", "1"},
                                           QuoteCase{"PinganAfternoon", "sz000001", "14:00", "51"},
                                           QuoteCase{"CatlAfterClose", "sz300750", "16:00", "51"},
                                           QuoteCase{"BeijingMorning", "bj430047", "10:00", "62"}),
                         [](const auto& param) { return param.param.name; });

// Station 1 answers every unknown or malformed symbol with the same none-match statement. Station
// 2 echoes the symbol with an empty value, dropping a double quote in the symbol (sh600000"x
// becomes sh600000x). An empty symbol gives station 2 an empty body.
TEST(LiveQuoteNoDataTest, UnknownSymbolsGiveTheServicesEmptyAnswers) {
  const MarketMoment moment = At("2026-12-11", "15:30");
  struct Row {
    const char* symbols;
    const char* station1;
    const char* station2;
  };
  const Row rows[] = {
      {"sh123456", "v_pv_none_match=\"1\";\n", "var hq_str_sh123456=\"\";\n"},
      {"sz600000", "v_pv_none_match=\"1\";\n", "var hq_str_sz600000=\"\";\n"},
      {"bj830799", "v_pv_none_match=\"1\";\n", "var hq_str_bj830799=\"\";\n"},
      {"sh600000\"x", "v_pv_none_match=\"1\";\n", "var hq_str_sh600000x=\"\";\n"},
      {"", "v_pv_none_match=\"1\";\n", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.symbols);
    EXPECT_EQ(Ask(std::string("/q=") + row.symbols, moment).body, row.station1);
    EXPECT_EQ(Ask(std::string("/list=") + row.symbols, moment).body, row.station2);
  }
}

// Each symbol gets its own statement, in the order asked, with an unknown one answered in place as
// none-match. The final newline leaves an empty last part after Split.
TEST(LiveQuoteNoDataTest, SeveralSymbolsGiveOneStatementEach) {
  const MarketMoment moment = At("2026-12-11", "15:30");
  const std::vector<std::string> station1 =
      Split(Ask("/q=sh600519,sz123456,sz000001", moment).body, '\n');
  ASSERT_EQ(station1.size(), 4u);  // three statements and the empty rest
  EXPECT_EQ(station1[0].substr(0, 11), "v_sh600519=");
  EXPECT_EQ(station1[1], "v_pv_none_match=\"1\";");
  EXPECT_EQ(station1[2].substr(0, 11), "v_sz000001=");
  const std::vector<std::string> station2 =
      Split(Ask("/list=sh600000,sz000001", moment).body, '\n');
  ASSERT_EQ(station2.size(), 3u);
  EXPECT_EQ(Split(Quoted(station2[1]), ',').size(), 33u);
}

// --- the sector ranking -----------------------------------------------------------------------

bool IsPlaceholderBoard(const json& board) {
  // The board without figures carries "-" where f62 would hold a number.
  return board["f62"] == "-";
}

TEST(LiveSectorTest, BoardsAreSortedByMainInflowWithTheNewBoardLast) {
  const MarketMoment moment = At("2026-12-11", "15:30");
  const json body = AskJson(SectorPath(), moment);
  const json& data = body["data"];
  ASSERT_TRUE(data.is_object());
  const json& diff = data["diff"];
  // total and diff count the sectors plus the board without figures.
  EXPECT_EQ(data["total"], Sectors().size() + 1);
  ASSERT_EQ(diff.size(), Sectors().size() + 1);
  // Starting at infinity lets the first board pass. The loop stops before the last element, which
  // is checked apart as the board without figures.
  double previous = INFINITY;
  for (std::size_t i = 0; i + 1 < diff.size(); ++i) {
    const json& board = diff[i];
    SCOPED_TRACE(board.dump());
    ASSERT_TRUE(board["f62"].is_number());
    EXPECT_LE(board["f62"].get<double>(), previous);
    previous = board["f62"].get<double>();
    EXPECT_EQ(board["f12"].get<std::string>().substr(0, 2), "BK");
    // f62 is f66 plus f72 exactly, and f66, f72, f78 and f84 net out to within 1.
    EXPECT_DOUBLE_EQ(board["f62"].get<double>(),
                     board["f66"].get<double>() + board["f72"].get<double>());
    EXPECT_LE(std::fabs(board["f66"].get<double>() + board["f72"].get<double>() +
                        board["f78"].get<double>() + board["f84"].get<double>()),
              1.0);
    // f184 is f69 plus f75, within two roundings.
    EXPECT_NEAR(board["f184"].get<double>(),
                board["f69"].get<double>() + board["f75"].get<double>(), 0.011);
    for (const char* field : {"f2", "f3", "f124"}) EXPECT_TRUE(board[field].is_number()) << field;
    // The leader, where the universe knows one, is a six-digit code of the same sector.
    const std::string code = board["f205"].get<std::string>();
    // A leader of "-" means the board has none. Otherwise the code must be a known stock of the
    // same sector, with its name in f204.
    if (code != "-") {
      const Stock* leader = FindStock(code);
      ASSERT_NE(leader, nullptr);
      EXPECT_EQ(board["f204"], GbkToUtf8(leader->name));
      EXPECT_EQ(GbkToUtf8(Sectors()[static_cast<std::size_t>(leader->sector)].name), board["f14"]);
    }
  }
  const json& fresh = diff.back();
  ASSERT_TRUE(IsPlaceholderBoard(fresh));
  for (const char* field :
       {"f2", "f3", "f62", "f184", "f66", "f69", "f72", "f75", "f78", "f81", "f84", "f87"}) {
    EXPECT_EQ(fresh[field], "-") << field;
  }
}

TEST(LiveSectorTest, PagingAndOrderFollowTheQuery) {
  const MarketMoment moment = At("2026-12-11", "11:00");
  struct Row {
    const char* query;
    std::size_t boards;
    bool lastIsPlaceholder;
  };
  // all counts the board without figures, which sits at the end of the full list.
  const std::size_t all = Sectors().size() + 1;
  // Page 2 of size 20 holds all - 20 boards, and page 3 of size 20 has null data, so the list
  // spans exactly two pages of 20. A size of 0 or a non-number falls back to 20, and a non-number
  // page to the first.
  const Row rows[] = {
      {"pn=1&pz=5&po=1", 5, false}, {"pn=2&pz=20&po=1", all - 20, true}, {"pz=100", all, true},
      {"pn=1&pz=0", 20, false},  // a size that is no size: the service's default
      {"pn=x&pz=abc", 20, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.query);
    const json body = AskJson(SectorPath(row.query), moment);
    ASSERT_TRUE(body["data"].is_object());
    ASSERT_EQ(body["data"]["diff"].size(), row.boards);
    EXPECT_EQ(IsPlaceholderBoard(body["data"]["diff"].back()), row.lastIsPlaceholder);
  }
  EXPECT_TRUE(AskJson(SectorPath("pn=3&pz=20"), moment)["data"].is_null());
  // Ascending by f62 with po=0. The last board is left out of the check.
  const json ascending = AskJson(SectorPath("pn=1&pz=100&po=0"), moment)["data"]["diff"];
  for (std::size_t i = 1; i + 1 < ascending.size(); ++i) {
    EXPECT_GE(ascending[i]["f62"].get<double>(), ascending[i - 1]["f62"].get<double>());
  }
}

// pz=5000 is held to 100. The list of fs t:2 is shorter than a page, so it arrives whole. The list
// of fs t:3 has more than 100 boards, so its first page is full and its total is larger.
TEST(LiveSectorTest, APageHoldsAtMostAHundredBoards) {
  const MarketMoment moment = At("2026-12-11", "15:30");
  const json data = AskJson(SectorPath("pn=1&pz=5000&po=1"), moment)["data"];
  EXPECT_EQ(data["diff"].size(), Sectors().size() + 1);  // fewer boards than a page
  const std::string concepts = "/api/qt/clist/get?pn=1&pz=5000&po=1&fid=f62&fs=m:90+t:3";
  const json page = AskJson(concepts, moment)["data"];
  ASSERT_TRUE(page.is_object());
  EXPECT_EQ(page["diff"].size(), 100u);
  EXPECT_GT(page["total"].get<int>(), 100);
}

// The pager of the live readers walks every kind of board over every period to its total.
TEST(LiveSectorTest, EveryKindAndPeriodIsWalkedPageByPageToItsTotal) {
  const MarketMoment moment = At("2026-12-11", "14:00");
  struct Case {
    const char* name;
    zembrin::live::BoardKind kind;
    zembrin::live::FlowPeriod period;
    int pages;
  };
  const Case cases[] = {
      {"industry today", zembrin::live::BoardKind::kIndustry, zembrin::live::FlowPeriod::kToday, 1},
      {"concept 5 days", zembrin::live::BoardKind::kConcept, zembrin::live::FlowPeriod::kFiveDays,
       2},
      {"region 10 days", zembrin::live::BoardKind::kRegion, zembrin::live::FlowPeriod::kTenDays, 1},
      {"concept today", zembrin::live::BoardKind::kConcept, zembrin::live::FlowPeriod::kToday, 2},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    zembrin::live::SectorPager pager;
    int pages = 0;
    // The loop stops when NextPage gives 0 or after ten pages, so a pager that never ends fails on
    // the page count instead of hanging.
    for (int next = pager.NextPage(); next != 0 && pages < 10; next = pager.NextPage()) {
      ++pages;
      const std::string url = zembrin::live::SectorRankingUrl("", row.kind, row.period, next);
      pager.Take(zembrin::live::ReadSectorFlowPage(Ask(url, moment).body, row.period));
    }
    EXPECT_EQ(pages, row.pages);
    EXPECT_FALSE(pager.Partial());
    ASSERT_TRUE(pager.Total());
    // The rows collected over all pages must match the total the service reported.
    EXPECT_EQ(static_cast<long long>(pager.Rows().size()), *pager.Total());
    // Ranked by the period's main net, biggest first, the board without figures last.
    for (std::size_t i = 1; i + 1 < pager.Rows().size(); ++i) {
      ASSERT_TRUE(pager.Rows()[i].mainNet);
      EXPECT_LE(*pager.Rows()[i].mainNet, *pager.Rows()[i - 1].mainNet);
    }
    EXPECT_FALSE(pager.Rows().back().mainNet);
  }
}

TEST(LiveSectorTest, LongerPeriodsSumTheirDays) {
  // Tomorrow's session has not begun before 09:30: the 5 days end with the day before.
  const MarketMoment moment = At("2026-12-11", "15:30");
  auto industry = [&](zembrin::live::FlowPeriod period) {
    // value() throws if the page cannot be read, which ends the test with an error.
    return zembrin::live::ReadSectorFlowPage(
               Ask(zembrin::live::SectorRankingUrl("", zembrin::live::BoardKind::kIndustry, period),
                   moment)
                   .body,
               period)
        .value()
        .rows;
  };
  const auto today = industry(zembrin::live::FlowPeriod::kToday);
  const auto five = industry(zembrin::live::FlowPeriod::kFiveDays);
  ASSERT_EQ(today.size(), five.size());
  double todaySum = 0, fiveSum = 0, differences = 0;
  // The last board, without figures, is left out, because its mainNet has no value.
  for (std::size_t i = 0; i + 1 < today.size(); ++i) {
    todaySum += std::fabs(today[i].mainNet.value());
    fiveSum += std::fabs(five[i].mainNet.value());
    // Each board's sum holds its own parts: main = super-large + large.
    EXPECT_NEAR(*five[i].mainNet, *five[i].superLargeNet + *five[i].largeNet, 0.2);
    // Counts positions where the two periods put different boards, which shows that the five-day
    // sums change the order.
    if (today[i].boardCode != five[i].boardCode) ++differences;
  }
  EXPECT_GT(fiveSum, todaySum);  // five days of flow move more money than one
  EXPECT_GT(differences, 0);     // and rank the boards differently
}

// --- the reports ------------------------------------------------------------------------------

TEST(LiveListingTest, PagesHoldEveryStockOnceByCode) {
  const MarketMoment moment = At("2026-12-11", "15:30");
  // Page sizes 7, 100 and 5000. The loop ends at the first page with null data.
  for (const int size : {7, 100, 5000}) {
    SCOPED_TRACE(size);
    std::vector<std::string> codes;
    int pages = 0;
    for (int page = 1;; ++page) {
      const json body = AskJson(ListingPath(page, size), moment);
      if (body["data"].is_null()) break;
      ++pages;
      EXPECT_EQ(body["data"]["total"], Stocks().size());
      const json& diff = body["data"]["diff"];
      EXPECT_LE(diff.size(), 100u);  // the service's own page limit
      for (const json& row : diff) {
        const Stock* stock = FindStock(row["f12"].get<std::string>());
        ASSERT_NE(stock, nullptr);
        EXPECT_EQ(row["f14"], GbkToUtf8(stock->name));
        // f13 is 1 for Shanghai stocks and 0 for the others.
        EXPECT_EQ(row["f13"], IsShanghai(*stock) ? 1 : 0);
        codes.push_back(stock->code);
      }
    }
    // The page count is the stock count divided by the effective size, rounded up, with sizes
    // above 100 held to 100. For 5000 this counts pages of 100.
    EXPECT_EQ(pages,
              (static_cast<int>(Stocks().size()) + std::min(size, 100) - 1) / std::min(size, 100));
    // Codes sorted across pages, and as many distinct codes as stocks, so every stock appears in
    // code order.
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
    EXPECT_EQ(std::set<std::string>(codes.begin(), codes.end()).size(), Stocks().size());
  }
  // Without a stock-board filter the path stays the sector ranking.
  EXPECT_EQ(AskJson(SectorPath(), moment)["data"]["diff"][0]["f12"].get<std::string>().substr(0, 2),
            "BK");
}

TEST(LiveReportTest, HolderCountsAreNewestFirstOnIrregularDatesAndChainUp) {
  const MarketMoment moment = At("2026-12-11", "15:30");
  for (const char* code : {"600000", "000002", "300750"}) {
    SCOPED_TRACE(code);
    const json body = AskJson(HolderCountPath(code), moment);
    EXPECT_EQ(body["success"], true);
    const json& result = body["result"];
    ASSERT_TRUE(result.is_object());
    const json& rows = result["data"];
    ASSERT_GE(rows.size(), 12u);
    EXPECT_EQ(result["count"], rows.size());
    EXPECT_EQ(result["pages"], 1);
    // Set when any end date is not a quarter end; at least one such date is required.
    bool offQuarter = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const json& row = rows[i];
      EXPECT_EQ(row["SECURITY_CODE"], code);
      for (const char* field :
           {"HOLDER_NUM", "HOLDER_NUM_CHANGE", "HOLDER_NUM_RATIO", "AVG_HOLD_NUM"}) {
        EXPECT_TRUE(row[field].is_number()) << field;
      }
      const std::string end = row["END_DATE"].get<std::string>();
      ASSERT_EQ(end.size(), 19u);
      EXPECT_EQ(end.substr(10), " 00:00:00");
      EXPECT_LE(row["HOLD_NOTICE_DATE"].get<std::string>(), FormatDate(moment.sessionDay));
      const std::string monthDay = end.substr(5, 5);
      offQuarter = offQuarter || (monthDay != "03-31" && monthDay != "06-30" &&
                                  monthDay != "09-30" && monthDay != "12-31");
      // The change is HOLDER_NUM minus PRE_HOLDER_NUM, and the ratio is that change over
      // PRE_HOLDER_NUM times 100.
      EXPECT_EQ(row["HOLDER_NUM_CHANGE"].get<long>(),
                row["HOLDER_NUM"].get<long>() - row["PRE_HOLDER_NUM"].get<long>());
      EXPECT_NEAR(
          row["HOLDER_NUM_RATIO"].get<double>(),
          row["HOLDER_NUM_CHANGE"].get<double>() / row["PRE_HOLDER_NUM"].get<double>() * 100,
          0.0001);
      // Average shares times holders gives the total A shares, within 1% of the holder count, so
      // the average may be off by about 0.01.
      EXPECT_NEAR(row["AVG_HOLD_NUM"].get<double>() * row["HOLDER_NUM"].get<double>(),
                  row["TOTAL_A_SHARES"].get<double>(), row["HOLDER_NUM"].get<double>() * 0.01);
      // Rows run newest first and chain up: each row's previous count and date are the next row's
      // own.
      if (i + 1 < rows.size()) {
        EXPECT_GT(end, rows[i + 1]["END_DATE"].get<std::string>());
        EXPECT_EQ(row["PRE_HOLDER_NUM"], rows[i + 1]["HOLDER_NUM"]);
        EXPECT_EQ(row["PRE_END_DATE"], rows[i + 1]["END_DATE"]);
      }
    }
    EXPECT_TRUE(offQuarter);
  }
}

TEST(LiveReportTest, PagesFollowPageSizeAndNumber) {
  const MarketMoment moment = At("2026-12-11", "15:30");
  const json all = AskJson(HolderCountPath("600000"), moment)["result"];
  const std::size_t count = all["count"].get<std::size_t>();
  const json first = AskJson(HolderCountPath("600000", "pageSize=5"), moment)["result"];
  ASSERT_EQ(first["data"].size(), 5u);
  // (count + 4) / 5 is the count divided by 5, rounded up.
  EXPECT_EQ(first["pages"], (count + 4) / 5);
  EXPECT_EQ(first["count"], count);
  EXPECT_EQ(first["data"][0], all["data"][0]);
  const std::string second =
      "/api/data/v1/get?reportName=RPT_HOLDERNUM_DET&columns=ALL&filter=(SECURITY_CODE=\"600000\")"
      "&pageSize=5&pageNumber=2";
  // The first row of page 2 at size 5 is the sixth row of the whole list.
  EXPECT_EQ(AskJson(second, moment)["result"]["data"][0], all["data"][5]);
}

TEST(LiveReportTest, ScoresHaveTheClinicFieldsOfTheLastClosedDay) {
  struct Row {
    const char* clock;
    const char* tradeDate;
  };
  // At 15:30 the trade date is that day. At 10:30, mid-session, it is the day before.
  for (const Row& row : {Row{"15:30", "2026-12-11"}, Row{"10:30", "2026-12-10"}}) {
    SCOPED_TRACE(row.clock);
    const json body = AskJson(ScorePath("600519"), At("2026-12-11", row.clock));
    ASSERT_TRUE(body["result"].is_object());
    ASSERT_EQ(body["result"]["data"].size(), 1u);
    const json& score = body["result"]["data"][0];
    EXPECT_EQ(score["SECURITY_CODE"], "600519");
    EXPECT_EQ(score["SECURITY_NAME_ABBR"], reinterpret_cast<const char*>(u8"贵州茅台"));
    EXPECT_EQ(score["TRADE_DATE"], std::string(row.tradeDate) + " 00:00:00");
    for (const char* field :
         {"PRIME_COST", "ORG_PARTICIPATE", "TOTALSCORE", "RANK", "RANK_UP", "FOCUS"}) {
      EXPECT_TRUE(score[field].is_number()) << field;
    }
    EXPECT_GE(score["TOTALSCORE"].get<double>(), 0);
    EXPECT_LE(score["TOTALSCORE"].get<double>(), 100);
    EXPECT_GE(score["RANK"].get<int>(), 1);
  }
}

TEST(LiveReportTest, UnknownCodesAndReportsGiveTheEmptyAnswer) {
  const MarketMoment moment = At("2026-12-11", "15:30");
  // A five-digit code, an unknown code, a missing filter, an unknown report, a page past the end,
  // a wrong or missing exchange suffix, and a report date that is not a quarter end or not a date
  // all give the same answer.
  for (const std::string& path :
       {HolderCountPath("123456"), HolderCountPath("60000"), ScorePath("999999"),
        std::string("/api/data/v1/get?reportName=RPT_HOLDERNUM_DET&columns=ALL"),
        std::string("/api/data/v1/get?reportName=RPT_NOSUCH&filter=(SECURITY_CODE=\"600000\")"),
        std::string(
            "/api/data/v1/get?reportName=RPT_HOLDERNUM_DET&filter=(SECURITY_CODE=\"600000\")"
            "&pageNumber=99"),
        OrgDatesPath("600000.SZ"), OrgDatesPath("600000"), OrgDatesPath("123456.SH"),
        OrgDetailsPath("600000.SH", "2026-09-29"), OrgDetailsPath("600000.SH", "garbage")}) {
    SCOPED_TRACE(path);
    const json body = AskJson(path, moment);
    ASSERT_TRUE(body.is_object());
    EXPECT_EQ(body["success"], false);
    EXPECT_TRUE(body["result"].is_null());
    EXPECT_TRUE(body["version"].is_null());
    EXPECT_EQ(body["code"], 9201);
  }
}

// --- the holder classes -----------------------------------------------------------------------

TEST(LiveF10Test, ReportDatesAreThePublishedQuarterEndsNewestFirst) {
  struct Row {
    const char* today;
    const char* newest;
  };
  // On 2026-10-30 the newest is still 06-30. On 2026-04-29 neither 12-31 nor 03-31 has appeared,
  // so the newest is 2025-09-30.
  for (const Row& row : {Row{"2026-12-11", "2026-09-30"}, Row{"2026-10-30", "2026-06-30"},
                         Row{"2026-05-06", "2026-03-31"}, Row{"2026-04-29", "2025-09-30"}}) {
    SCOPED_TRACE(row.today);
    const json body = AskJson(OrgDatesPath("600000.SH"), At(row.today, "15:30"));
    const json& rows = body["result"]["data"];
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kLiveOrgReportDates));
    EXPECT_EQ(rows[0]["REPORT_DATE"], std::string(row.newest) + " 00:00:00");
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
      EXPECT_GT(rows[i]["REPORT_DATE"].get<std::string>(),
                rows[i + 1]["REPORT_DATE"].get<std::string>());
    }
    EXPECT_EQ(rows[0].size(), 2u);  // only the fields sty asked for
  }
}

TEST(LiveF10Test, ClassesOfAReportAddUpToTheTotalClass) {
  const MarketMoment moment = At("2026-12-11", "15:30");
  for (const char* secucode : {"600000.SH", "000001.SZ", "300750.SZ", "600519.SH"}) {
    SCOPED_TRACE(secucode);
    // sty ALL asks for every field of each class row.
    const json body = AskJson(OrgDetailsPath(secucode, "2026-09-30", "ALL"), moment);
    const json& rows = body["result"]["data"];
    ASSERT_GE(rows.size(), 3u);
    // Row 0 is type 00, the total of the other rows.
    ASSERT_EQ(rows[0]["ORG_TYPE"], "00");
    long count = 0;
    double ratio = 0;
    std::set<std::string> types;
    for (std::size_t i = 1; i < rows.size(); ++i) {
      const json& row = rows[i];
      EXPECT_EQ(row["SECUCODE"], secucode);
      EXPECT_EQ(row["SECURITY_CODE"], std::string(secucode).substr(0, 6));
      EXPECT_EQ(row["REPORT_DATE"], "2026-09-30 00:00:00");
      const std::string type = row["ORG_TYPE"].get<std::string>();
      // Types run from 01 to 07, each at most once, with 01 and 07 always present.
      EXPECT_TRUE(type >= "01" && type <= "07") << type;
      EXPECT_TRUE(types.insert(type).second) << type;
      EXPECT_GT(row["TOTAL_ORG_NUM"].get<long>(), 0);
      EXPECT_GT(row["TOTAL_SHARES_RATIO"].get<double>(), 0);
      EXPECT_TRUE(row["CHANGE_RATIO"].is_number());
      count += row["TOTAL_ORG_NUM"].get<long>();
      ratio += row["TOTAL_SHARES_RATIO"].get<double>();
    }
    EXPECT_TRUE(types.count("01") && types.count("07"));
    EXPECT_EQ(rows[0]["TOTAL_ORG_NUM"].get<long>(), count);
    // The total's count is the exact sum of the rows' counts, and its ratio the sum of their
    // ratios within 0.0005, below 100%.
    EXPECT_NEAR(rows[0]["TOTAL_SHARES_RATIO"].get<double>(), ratio, 0.0005);
    EXPECT_LT(ratio, 100);
  }
}

TEST(LiveF10Test, StyKeepsOnlyTheAskedFields) {
  const json rows = AskJson(OrgDetailsPath("600000.SH", "2026-09-30"),
                            At("2026-12-11", "15:30"))["result"]["data"];
  ASSERT_FALSE(rows.empty());
  for (const json& row : rows) {
    std::set<std::string> keys;
    for (const auto& item : row.items()) keys.insert(item.key());
    EXPECT_EQ(keys, (std::set<std::string>{"SECURITY_CODE", "SECUCODE", "REPORT_DATE", "ORG_TYPE",
                                           "TOTAL_ORG_NUM", "TOTAL_SHARES_RATIO", "CHANGE_RATIO"}));
  }
}

// --- variants, odd queries, determinism -------------------------------------------------------

// Every live path, with what its kNoData form and its single row look like.
struct PathCase {
  const char* name;
  std::string path;
  Site site;
};

// One path per live service, with the site LiveSiteOf must give it.
std::vector<PathCase> AllPaths() {
  return {
      {"DayFlow", DayFlowPath("1.600000"), Site::kLiveHistory},
      {"MinuteFlow", MinuteFlowPath("0.000001"), Site::kLivePush},
      {"Sector", SectorPath(), Site::kLivePush},
      {"Listing", ListingPath(1, 100), Site::kLivePush},
      {"Candles", "/api/qt/stock/kline/get?secid=1.600000&klt=101&fqt=1&lmt=250",
       Site::kLiveHistory},
      {"Trends", "/api/qt/stock/trends2/get?secid=0.000001&ndays=1", Site::kLiveHistory},
      {"Ranking", "/api/qt/clist/get?pn=1&pz=100&po=1&np=1&fid=f62&fs=m:1+t:2,m:0+t:6",
       Site::kLivePush},
      {"BoardRanking", "/api/qt/clist/get?pn=1&pz=100&po=0&np=1&fid=f174&fs=b:BK0475",
       Site::kLivePush},
      {"HolderCount", HolderCountPath("600000"), Site::kLiveReports},
      {"Score", ScorePath("600000"), Site::kLiveReports},
      {"OrgDates", OrgDatesPath("600000.SH"), Site::kLiveF10},
      {"OrgDetails", OrgDetailsPath("600000.SH", "2026-09-30"), Site::kLiveF10},
      {"Quote1", "/q=sh600000", Site::kLiveQuote1},
      {"Quote2", "/list=sh600000", Site::kLiveQuote2},
  };
}

// The rows of a JSON answer: klines, diff or result.data; -1 when the answer holds no data.
int RowsOf(const SimAnswer& answer) {
  // -2 marks a body that does not parse, which the odd-query test rules out for JSON answers.
  const json body = json::parse(answer.body, nullptr, false);
  if (body.is_discarded()) return -2;
  if (body.contains("data")) {
    const json& data = body["data"];
    if (data.is_null()) return -1;
    for (const char* rows : {"klines", "trends"}) {
      if (data.contains(rows)) return static_cast<int>(data[rows].size());
    }
    // A data object holding neither klines nor trends is read through its diff.
    return static_cast<int>(data["diff"].size());
  }
  // Report answers have no data key, so result.data is counted, and a null result gives -1.
  return body["result"].is_null() ? -1 : static_cast<int>(body["result"]["data"].size());
}

TEST(LiveVariantTest, EachPathHasItsSiteItsNoDataAnswerAndItsSingleRow) {
  const MarketMoment moment = At("2026-12-11", "15:30");
  for (const PathCase& c : AllPaths()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LiveSiteOf(RequestFor(c.path)), c.site);
    const SimAnswer normal = Ask(c.path, moment);
    const SimAnswer none = Ask(c.path, moment, Variant::kNoData);
    // The quote sites have their own no-data texts instead of a JSON form, so their row counts are
    // not checked.
    if (c.site == Site::kLiveQuote1) {
      EXPECT_EQ(none.body, "v_pv_none_match=\"1\";\n");
      continue;
    }
    if (c.site == Site::kLiveQuote2) {
      EXPECT_EQ(none.body, "var hq_str_sh600000=\"\";\n");
      continue;
    }
    EXPECT_GE(RowsOf(normal), 1);
    EXPECT_EQ(RowsOf(none), -1);
    EXPECT_EQ(RowsOf(Ask(c.path, moment, Variant::kSingleRow)), 1);
  }
  // A classic history path and a stock path that no live service serves belong to no live site.
  EXPECT_FALSE(LiveSiteOf(RequestFor("/history/600000/5/1.html")));
  EXPECT_FALSE(LiveSiteOf(RequestFor("/api/qt/stock/get?secid=1.600000")));
}

TEST(LiveVariantTest, TheSameRequestGivesTheSameBytes) {
  // Checked after the close and mid-session, so determinism does not hang on the day being over.
  for (const MarketMoment& moment : {At("2026-12-11", "15:30"), At("2026-12-11", "10:41")}) {
    for (const PathCase& c : AllPaths()) {
      SCOPED_TRACE(c.name);
      const SimAnswer first = Ask(c.path, moment);
      EXPECT_EQ(first.body, Ask(c.path, moment).body);
      EXPECT_FALSE(first.body.empty());
    }
  }
}

TEST(LiveVariantTest, OddQueriesGetAnAnswerNeverACrash) {
  const MarketMoment moment = At("2026-12-11", "15:30");
  const std::string odd[] = {
      "/api/qt/stock/fflow/daykline/get",
      "/api/qt/stock/fflow/daykline/get?secid=%ZZ&lmt=%",
      "/api/qt/stock/fflow/daykline/get?secid=1.600000&lmt=-5",
      "/api/qt/stock/fflow/daykline/get?secid=1.600000&lmt=99999999999999999999",
      "/api/qt/stock/fflow/kline/get?secid=1.600000&&&=&secid",
      "/api/qt/clist/get?pn=-1&pz=-1&po=%",
      "/api/qt/clist/get?pn=999999999&pz=999999999",
      "/api/qt/clist/get?fid=f267&fs=b:",
      "/api/qt/clist/get?fid=f164&fs=b:BK%ZZ,m:1+t:2&pz=0",
      "/api/qt/clist/get?fid=f999&fs=m:1+t:2",
      "/api/qt/stock/kline/get?secid=1.600000&klt=101&lmt=-1",
      "/api/qt/stock/kline/get?secid=1.600000&lmt=99999999999999999999",
      "/api/qt/stock/trends2/get?secid=.&ndays=%",
      "/api/data/v1/get?reportName=RPT_HOLDERNUM_DET&filter=(((((",
      "/api/data/v1/get?reportName=RPT_HOLDERNUM_DET&filter=))))(SECURITY_CODE=\"600000\"",
      "/api/data/v1/get?reportName=RPT_HOLDERNUM_DET&filter=(SECURITY_CODE=\"600000\")&pageSize=0",
      "/api/data/v1/get?reportName=RPT_HOLDERNUM_DET&filter=(SECURITY_CODE=\"600000\")&columns=,,,",
      "/securities/api/data/get?type=RPT_F10_MAIN_ORGHOLDDETAILS&filter=(SECUCODE=\".SH\")",
      "/securities/api/data/get?type=RPT_F10_MAIN_ORGHOLDDETAILS&filter=(SECUCODE=\"600000.\")",
      "/securities/api/data/get?type=RPT_F10_MAIN_ORGHOLDDETAILS&filter=(REPORT_DATE='2026-09-30')",
      "/q=",
      "/q=,,,,&&&",
      "/list=sh",
      "/list=\xff\xfe,sh600000",
  };
  // Each odd query must still answer 200, and every JSON answer must parse. RowsOf at least -1
  // rules out the -2 of an unparsable body.
  for (const std::string& path : odd) {
    SCOPED_TRACE(path);
    const SimAnswer answer = Ask(path, moment);
    EXPECT_EQ(answer.status, 200);
    if (answer.contentType == kJsonType) {
      EXPECT_GE(RowsOf(answer), -1);
    }
  }
  // A negative lmt gives the full kLiveFlowDays, as lmt=0 does, while lmt=7 gives 7 rows.
  EXPECT_EQ(RowsOf(Ask("/api/qt/stock/fflow/daykline/get?secid=1.600000&lmt=-5", moment)),
            kLiveFlowDays);
  EXPECT_EQ(RowsOf(Ask("/api/qt/stock/fflow/daykline/get?secid=1.600000&lmt=7", moment)), 7);
}

// --- over HTTP: the raw query, the content types and the faults of the live sites ------------

class LiveServerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_GT(server.Start(), 0); }

  httplib::Result Get(const std::string& path) {
    httplib::Client client("127.0.0.1", server.Port());
    // A slow answer counts as failed only after 20 seconds.
    client.set_read_timeout(20, 0);
    return client.Get(path.c_str());
  }

  // No clock is given, unlike DefenceSwitches, so the log's times here do not come from a test
  // clock.
  SimServer server{SimOptions{"2026-12-11", "15:30"}};
};

TEST_F(LiveServerTest, FiltersWithBareEqualsSignsAndQuotesReachThePage) {
  const MarketMoment moment = At("2026-12-11", "15:30");
  for (const std::string& path :
       {HolderCountPath("600000"), OrgDetailsPath("600000.SH", "2026-09-30"), ScorePath("600000"),
        DayFlowPath("1.600000"), SectorPath(), std::string("/q=sh600000,sz000001"),
        std::string("/list=sh600000")}) {
    SCOPED_TRACE(path);
    auto result = Get(path);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    // Over HTTP the body and content type must equal the direct call's, so raw = signs and quotes
    // in the query reach the page unchanged.
    EXPECT_EQ(result->body, Ask(path, moment).body);
    EXPECT_EQ(result->get_header_value("Content-Type"), Ask(path, moment).contentType);
  }
  // The same filter fully percent-encoded gives the same body as the raw one, so the server
  // decodes the query before the page reads it.
  auto encoded =
      Get("/api/data/v1/get?reportName=RPT_HOLDERNUM_DET&columns=ALL"
          "&filter=%28SECURITY_CODE%3D%22600000%22%29&pageSize=50&pageNumber=1");
  ASSERT_TRUE(encoded);
  EXPECT_EQ(encoded->body, Ask(HolderCountPath("600000"), moment).body);
}

TEST_F(LiveServerTest, EachLiveSiteTakesItsOwnFaults) {
  struct Row {
    const char* site;
    const char* kind;
    std::string path;
    std::string spoiled;  // the answer while the fault holds
    std::string other;    // a path of another live site, which stays whole
  };
  const std::string nullFlow = "\"data\":null";
  const Row rows[] = {
      {"livehistory", "nodata", DayFlowPath("1.600000"), nullFlow, MinuteFlowPath("1.600000")},
      {"livepush", "nodata", SectorPath(), nullFlow, DayFlowPath("1.600000")},
      {"livereports", "nodata", HolderCountPath("600000"), "\"result\":null",
       OrgDatesPath("600000.SH")},
      {"livef10", "nodata", OrgDatesPath("600000.SH"), "\"result\":null", ScorePath("600000")},
      {"livequote1", "empty", "/q=sh600000", "", "/list=sh600000"},
      {"livequote2", "nodata", "/list=sh600000", "var hq_str_sh600000=\"\";\n", "/q=sh600000"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.site);
    // The fault must spoil only the next request to its site. A request to another live site in
    // between stays whole, and the same path asked again is whole.
    ASSERT_TRUE(server.SetFault(row.site, row.kind, -1, 1));
    auto spoiled = Get(row.path);
    auto other = Get(row.other);
    auto after = Get(row.path);
    ASSERT_TRUE(spoiled && other && after);
    if (row.spoiled.empty()) {
      EXPECT_TRUE(spoiled->body.empty());
    } else {
      EXPECT_NE(spoiled->body.find(row.spoiled), std::string::npos) << spoiled->body;
    }
    // Searching for an empty text always matches at 0. So when the spoiled answer is empty, the
    // check searches for "\x01" instead, text that a whole answer does not contain.
    EXPECT_EQ(other->body.find(row.spoiled.empty() ? "\x01" : row.spoiled), std::string::npos);
    EXPECT_FALSE(other->body.empty());
    EXPECT_EQ(after->body.find(row.spoiled.empty() ? "\x01" : row.spoiled), std::string::npos)
        << "the fault was for one answer";
  }
  // single is not taken by livequote1 but is by livepush. The intraday flow request that follows
  // gives one kline.
  EXPECT_FALSE(server.SetFault("livequote1", "single"));
  EXPECT_TRUE(server.SetFault("livepush", "single"));
  auto single = Get(MinuteFlowPath("1.600000"));
  ASSERT_TRUE(single);
  EXPECT_EQ(json::parse(single->body)["data"]["klines"].size(), 1u);
}

// --- the filter reader ------------------------------------------------------------------------

TEST(LiveFilterTest, ClausesAreReadWhateverTheQuotingAndSpacing) {
  struct Row {
    const char* name;
    std::string filter;
    std::map<std::string, std::string> fields;
  };
  const Row rows[] = {
      {"Double", "(SECURITY_CODE=\"600000\")", {{"SECURITY_CODE", "600000"}}},
      {"Two",
       "(SECUCODE=\"600000.SH\")(REPORT_DATE='2026-09-30')",
       {{"SECUCODE", "600000.SH"}, {"REPORT_DATE", "2026-09-30"}}},
      {"Blanks", "( security_code = '600000' )", {{"SECURITY_CODE", "600000"}}},
      {"Bare", "SECURITY_CODE=600000", {{"SECURITY_CODE", "600000"}}},
      {"Unbalanced", "(SECURITY_CODE=\"600000)", {{"SECURITY_CODE", "600000"}}},
      {"NotEqual",
       "(TRADE_MARKET_CODE!=\"069001017\")(SECURITY_CODE=\"1\")",
       {{"SECURITY_CODE", "1"}}},
      {"ParenthesisInQuotes", "(NAME=\"a)b\")", {{"NAME", "a)b"}}},
      {"Empty", "", {}},
      {"Open", "(((((", {}},
      {"NoValue", "(=\"600000\")", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Keys come out upper case, and values lose their single or double quotes and the spaces
    // around them. A bare clause is read, an unbalanced quote ends at the closing parenthesis, a
    // != clause is left out and a parenthesis inside quotes stays. Empty text, open parentheses
    // alone or a clause with no key give an empty map.
    EXPECT_EQ(live::ParseFilter(row.filter), row.fields);
  }
  EXPECT_EQ(live::PercentDecode("(SECURITY_CODE%3D%22600000%22)"), "(SECURITY_CODE=\"600000\")");
  // A truncated escape (%2) and an invalid one (%G1) stay as written, while a valid escape after
  // them (%41) is still decoded.
  EXPECT_EQ(live::PercentDecode("%2"), "%2");
  EXPECT_EQ(live::PercentDecode("%G1%41"), "%G1A");
}

}  // namespace
}  // namespace zembrin::sim
