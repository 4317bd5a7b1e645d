// SPDX-License-Identifier: GPL-3.0-or-later
// The live services' addresses built from a code, and where the hosts are taken from.
#include <gtest/gtest.h>

#include <map>

#include "live/LiveHosts.h"
#include "live/ReplyForm.h"
#include "live/ServiceUrls.h"

namespace zembrin::live {
namespace {

// Each code must give all three forms or none. A code starting with 6 becomes market 1, sh and
// .SH. A code starting with 0 becomes market 0, sz and .SZ. Codes starting with 92 or 83 become
// market 0, bj and .BJ. Five or seven digits, a letter, or an unknown prefix such as 123456 give
// nothing.
TEST(ServiceUrls, CodesBecomeSecidsSymbolsAndSecucodes) {
  struct Case {
    const char* code;
    std::optional<Text> secid, symbol, secucode;
  };
  const Case cases[] = {
      {"600000", "1.600000", "sh600000", "600000.SH"},
      {"000001", "0.000001", "sz000001", "000001.SZ"},
      {"920001", "0.920001", "bj920001", "920001.BJ"},
      {"830799", "0.830799", "bj830799", "830799.BJ"},
      {"60000", std::nullopt, std::nullopt, std::nullopt},
      {"6000001", std::nullopt, std::nullopt, std::nullopt},
      {"60000x", std::nullopt, std::nullopt, std::nullopt},
      {"123456", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.code);
    EXPECT_EQ(Secid(row.code), row.secid);
    EXPECT_EQ(QuoteSymbol(row.code), row.symbol);
    EXPECT_EQ(Secucode(row.code), row.secucode);
  }
}

// The builders return an optional, so a refused input compares equal to nullopt rather than to a
// URL.
TEST(ServiceUrls, PathsFollowTheBase) {
  const LiveHosts hosts;
  struct Case {
    const char* name;
    std::optional<Text> url;
    std::optional<Text> expected;
  };
  // The first cases are built on the default LiveHosts, so the expected strings also pin the
  // default base of each host group. For example, hosts.history yields the push2his base.
  const Case cases[] = {
      {"daily flow", FlowHistoryUrl(hosts.history, "600000"),
       "https://push2his.eastmoney.com/api/qt/stock/fflow/daykline/get?lmt=0&klt=101"
       "&secid=1.600000&fields1=f1,f2,f3,f7"
       "&fields2=f51,f52,f53,f54,f55,f56,f57,f58,f59,f60,f61,f62,f63,f64,f65"},
      {"intraday flow", FlowMinutesUrl(hosts.push, "000001"),
       "https://push2.eastmoney.com/api/qt/stock/fflow/kline/get?lmt=0&klt=1&secid=0.000001"
       "&fields1=f1,f2,f3,f7&fields2=f51,f52,f53,f54,f55,f56"},
      {"station 1", QuoteStation1Url(hosts.quote1, "920001"), "https://qt.gtimg.cn/q=bj920001"},
      {"station 2", QuoteStation2Url(hosts.quote2, "600000"), "https://hq.sinajs.cn/list=sh600000"},
      {"sector", SectorFlowUrl(hosts.push),
       "https://push2.eastmoney.com/api/qt/clist/get?pn=1&pz=100&po=1&np=1&fltt=2&invt=2"
       "&fid=f62&fs=m:90+t:2&fields=f12,f14,f2,f3,f62,f184,f66,f69,f72,f75,f78,f81,f84,f87,"
       "f204,f205,f124"},
      {"listing, page 3", SecurityListUrl(hosts.push, 3),
       "https://push2.eastmoney.com/api/qt/clist/get?pn=3&pz=100&po=0&np=1&fltt=2&invt=2"
       "&fid=f12&fs=m:0+t:6,m:0+t:80,m:1+t:2,m:1+t:23,m:0+t:81+s:2048&fields=f12,f13,f14"},
      {"listing, no page 0", SecurityListUrl("http://127.0.0.1:8650/", 0),
       "http://127.0.0.1:8650/api/qt/clist/get?pn=1&pz=100&po=0&np=1&fltt=2&invt=2"
       "&fid=f12&fs=m:0+t:6,m:0+t:80,m:1+t:2,m:1+t:23,m:0+t:81+s:2048&fields=f12,f13,f14"},
      {"holder counts", HolderCountsUrl(hosts.reports, "600000"),
       "https://datacenter-web.eastmoney.com/api/data/v1/get?reportName=RPT_HOLDERNUM_DET"
       "&columns=ALL&filter=(SECURITY_CODE=%22600000%22)&sortColumns=END_DATE&sortTypes=-1"
       "&pageSize=50&pageNumber=1&source=WEB&client=WEB"},
      {"holder class dates", HolderClassReportDatesUrl(hosts.f10, "300750"),
       "https://datacenter.eastmoney.com/securities/api/data/get?type=RPT_F10_MAIN_ORGHOLD"
       "&sty=SECUCODE,REPORT_DATE,IS_COMPLETE&filter=(SECUCODE=%22300750.SZ%22)&client=APP"
       "&source=SECURITIES&p=1&ps=50&st=REPORT_DATE&sr=-1"},
      {"holder classes", HolderClassesUrl(hosts.f10, "600000", "2026-09-30"),
       "https://datacenter.eastmoney.com/securities/api/data/get"
       "?type=RPT_F10_MAIN_ORGHOLDDETAILS&sty=SECURITY_CODE,SECUCODE,REPORT_DATE,ORG_TYPE,"
       "TOTAL_ORG_NUM,TOTAL_SHARES_RATIO,CHANGE_RATIO&filter=(SECUCODE=%22600000.SH%22)"
       "(REPORT_DATE=%272026-09-30%27)&client=APP&source=SECURITIES&p=1&ps=200"},
      {"scores", StockScoresUrl(hosts.reports, "600000"),
       "https://datacenter-web.eastmoney.com/api/data/v1/get?reportName=RPT_DMSK_TS_STOCKNEW"
       "&columns=ALL&filter=(SECURITY_CODE=%22600000%22)&sortColumns=TRADE_DATE"
       "&sortTypes=-1&pageSize=50&pageNumber=1&source=WEB&client=WEB"},
      {"simulator base with a slash", QuoteStation1Url("http://127.0.0.1:8650/", "600000"),
       "http://127.0.0.1:8650/q=sh600000"},
      {"unknown code", FlowHistoryUrl(hosts.history, "123456"), std::nullopt},
      {"holder report code check", HolderCountsUrl(hosts.reports, "60000\""), std::nullopt},
      {"report date that is no date", HolderClassesUrl(hosts.f10, "600000", "2026-09-30')"),
       std::nullopt},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.url, row.expected);
  }
}

// The environment is a map with a transparent comparator, so the lookup lambda can find a
// string_view key without building a string.
TEST(LiveHosts, EnvironmentMovesTheHosts) {
  using Environment = std::map<std::string, std::string, std::less<>>;
  struct Case {
    const char* name;
    Environment environment;
    LiveHosts expected;
    const char* badVariable;
  };
  LiveHosts all;
  // kHostVariables pairs each variable with a pointer to a LiveHosts member, and .* writes through
  // it. This builds the expected value in which every group, the mirror included, is moved to the
  // same base.
  for (const HostVariable& variable : kHostVariables) all.*variable.base = "http://sim:8650";
  LiveHosts allButQuote2 = all;
  allButQuote2.quote2 = "http://quote:81";
  LiveHosts pushMoved;
  pushMoved.push = "http://127.0.0.1:9000";
  LiveHosts allButMirror = all;
  allButMirror.mirror = "http://localhost:8650";
  const Case cases[] = {
      {"none set", {}, LiveHosts{}, ""},
      {"empty values are unset", {{"ZEMBRIN_LIVE_ALL", ""}}, LiveHosts{}, ""},
      {"all at once", {{"ZEMBRIN_LIVE_ALL", "sim:8650"}}, all, ""},
      {"one group", {{"ZEMBRIN_LIVE_PUSH", "127.0.0.1:9000"}}, pushMoved, ""},
      {"the mirror moves on its own",
       {{"ZEMBRIN_LIVE_ALL", "sim:8650"}, {"ZEMBRIN_LIVE_MIRROR", "localhost:8650"}},
       allButMirror,
       ""},
      {"specific wins over all",
       {{"ZEMBRIN_LIVE_ALL", "sim:8650"}, {"ZEMBRIN_LIVE_QUOTE_2", "quote:81"}},
       allButQuote2,
       ""},
      {"a bad value is named and changes nothing",
       {{"ZEMBRIN_LIVE_F10", "http://x/y"}, {"ZEMBRIN_LIVE_HISTORY", "a b"}},
       LiveHosts{},
       "ZEMBRIN_LIVE_HISTORY"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // The lookup stands in for the process environment. A missing name returns nullopt, which is
    // not the same as an empty value.
    const auto lookup = [&](std::string_view name) -> std::optional<Text> {
      const auto found = row.environment.find(name);
      if (found == row.environment.end()) return std::nullopt;
      return found->second;
    };
    const LiveHostsReading reading = ReadLiveHosts(lookup, PlainHttpBase);
    EXPECT_EQ(reading.hosts, row.expected);
    EXPECT_EQ(reading.badVariable, row.badVariable);
  }
}

TEST(LiveHosts, EachServiceHasItsBaseAndHeaders) {
  LiveHosts hosts;
  hosts.history = "H";
  hosts.push = "P";
  hosts.reports = "R";
  hosts.f10 = "F";
  hosts.quote1 = "Q1";
  hosts.quote2 = "Q2";
  struct Case {
    LiveService service;
    const char* base;
    bool referer;
  };
  // Each service is checked for the host group it is sent to. Only the second quote station
  // carries a Referer header.
  const Case cases[] = {
      {LiveService::kFlowHistory, "H", false},    {LiveService::kFlowMinutes, "P", false},
      {LiveService::kSectorFlow, "P", false},     {LiveService::kHolderCounts, "R", false},
      {LiveService::kStockScores, "R", false},    {LiveService::kHolderClasses, "F", false},
      {LiveService::kQuoteStation1, "Q1", false}, {LiveService::kQuoteStation2, "Q2", true},
      {LiveService::kSecurityList, "P", false},   {LiveService::kWatchBatch, "P", false},
      {LiveService::kDailyCandles, "H", false},   {LiveService::kPriceMinutes, "H", false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.base);
    EXPECT_EQ(BaseOf(hosts, row.service), row.base);
    const Text lines = ServiceHeaderLines(row.service);
    // The header block must start with the User-Agent line and end with CRLF, so it can be placed
    // directly before the blank line that ends a request.
    EXPECT_EQ(lines.find("User-Agent: Mozilla/5.0 ("), 0u);
    EXPECT_EQ(lines.find("Referer: https://finance.sina.com.cn/\r\n") != Text::npos, row.referer);
    EXPECT_EQ(lines.substr(lines.size() - 2), "\r\n");
  }
}

TEST(LiveHosts, OnlyThePushAndHistoryServicesHaveAMirror) {
  LiveHosts hosts;
  const Text& mirror = hosts.mirror;
  EXPECT_EQ(mirror, "https://push2delay.eastmoney.com");
  const struct {
    LiveService service;
    bool mirrored;
    bool rowsExpected;
  } cases[] = {
      {LiveService::kFlowHistory, true, true},     {LiveService::kFlowMinutes, true, false},
      {LiveService::kSectorFlow, true, true},      {LiveService::kSecurityList, true, true},
      {LiveService::kWatchBatch, true, true},      {LiveService::kHolderCounts, false, false},
      {LiveService::kStockScores, false, false},   {LiveService::kHolderClasses, false, false},
      {LiveService::kQuoteStation1, false, false}, {LiveService::kQuoteStation2, false, false},
      {LiveService::kDailyCandles, true, true},    {LiveService::kPriceMinutes, true, false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(static_cast<int>(row.service));
    const Text* found = MirrorOf(hosts, row.service);
    EXPECT_EQ(found != nullptr, row.mirrored);
    if (found != nullptr) {
      EXPECT_EQ(*found, mirror);
    }
    EXPECT_EQ(RowsExpected(row.service), row.rowsExpected);
  }
  // A mirror at the service's own host is none: that would be the same host asked twice.
  LiveHosts same = hosts;
  same.history = same.mirror;
  EXPECT_EQ(MirrorOf(same, LiveService::kFlowHistory), nullptr);
  EXPECT_NE(MirrorOf(same, LiveService::kSectorFlow), nullptr);
  same.mirror.clear();
  EXPECT_EQ(MirrorOf(same, LiveService::kSectorFlow), nullptr);
}

TEST(RefusedByService, ReadsTheRepliesOwnCode) {
  const struct {
    const char* body;
    bool refused;
  } cases[] = {
      {R"({"rc":0,"data":{"klines":[]}})", false},
      {R"({"rc":102,"data":null})", true},
      {R"({"rc":-1,"data":{"diff":[{"f12":"BK0001"}]}})", true},
      {R"({"rc":"0","data":null})", false},
      {R"({"rc":"x","data":null})", true},
      {R"({"rc":null,"data":null})", false},
      {R"({"data":null})", false},
      {R"({"result":null,"code":9201})", false},
      {"not json", false},
      {"[1,2]", false},
      {"", false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.body);
    EXPECT_EQ(RefusedByService(row.body), row.refused);
  }
}

}  // namespace
}  // namespace zembrin::live
