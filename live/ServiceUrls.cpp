// SPDX-License-Identifier: GPL-3.0-or-later
#include "live/ServiceUrls.h"

#include <algorithm>

#include "live/SectorBoards.h"

namespace zembrin::live {
namespace {

// The base without its trailing slashes, so that base + "/path" has one.
std::string_view Trimmed(std::string_view base) {
  while (!base.empty() && base.back() == '/') base.remove_suffix(1);
  return base;
}

// Query values keep the characters the services are used to seeing; quotes are escaped so
// that the address is valid for every client on the way.
constexpr std::string_view kDoubleQuote = "%22";
constexpr std::string_view kSingleQuote = "%27";

// Only the shape dddd-dd-dd is checked, not the calendar: "2025-13-45" passes while "2025-1-31"
// fails. This keeps anything else from reaching the quoted filter value.
bool IsDate(std::string_view text) {
  if (text.size() != 10) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 4 || i == 7;
    if (dash ? text[i] != '-' : (text[i] < '0' || text[i] > '9')) return false;
  }
  return true;
}

}  // namespace

// The form is the push market number, a dot and the code. Every per-code address below returns
// nullopt for a code that ListedExchangeOf does not place on an exchange.
std::optional<Text> Secid(std::string_view code) {
  const std::optional<Exchange> exchange = ListedExchangeOf(code);
  if (!exchange) return std::nullopt;
  return JoinTexts(PushMarketNumber(*exchange), ".", code);
}

// The form is the exchange prefix followed by the code, the symbol the quote stations name their
// lines by, as in sh600519.
std::optional<Text> QuoteSymbol(std::string_view code) {
  const std::optional<Exchange> exchange = ListedExchangeOf(code);
  if (!exchange) return std::nullopt;
  return JoinTexts(ExchangePrefix(*exchange), code);
}

// The form is the code, a dot and the exchange suffix, which the securities filters below match
// on.
std::optional<Text> Secucode(std::string_view code) {
  const std::optional<Exchange> exchange = ListedExchangeOf(code);
  if (!exchange) return std::nullopt;
  return JoinTexts(code, ".", ExchangeSuffix(*exchange));
}

std::optional<Text> FlowHistoryUrl(std::string_view base, std::string_view code) {
  const std::optional<Text> secid = Secid(code);
  if (!secid) return std::nullopt;
  // klt=101 asks for daily rows and lmt=0 sets no row limit. The fifteen fields2 columns are the
  // ones ReadFlowHistory reads.
  return JoinTexts(Trimmed(base), "/api/qt/stock/fflow/daykline/get?lmt=0&klt=101&secid=", *secid,
                   "&fields1=f1,f2,f3,f7"
                   "&fields2=f51,f52,f53,f54,f55,f56,f57,f58,f59,f60,f61,f62,f63,f64,f65");
}

std::optional<Text> FlowMinutesUrl(std::string_view base, std::string_view code) {
  const std::optional<Text> secid = Secid(code);
  if (!secid) return std::nullopt;
  // klt=1 asks for minute rows of the latest day, with six fields2 columns.
  return JoinTexts(Trimmed(base), "/api/qt/stock/fflow/kline/get?lmt=0&klt=1&secid=", *secid,
                   "&fields1=f1,f2,f3,f7&fields2=f51,f52,f53,f54,f55,f56");
}

std::optional<Text> QuoteStation1Url(std::string_view base, std::string_view code) {
  const std::optional<Text> symbol = QuoteSymbol(code);
  if (!symbol) return std::nullopt;
  // Station 1 takes the symbol after "/q=" and station 2 after "/list=".
  return JoinTexts(Trimmed(base), "/q=", *symbol);
}

std::optional<Text> QuoteStation2Url(std::string_view base, std::string_view code) {
  const std::optional<Text> symbol = QuoteSymbol(code);
  if (!symbol) return std::nullopt;
  return JoinTexts(Trimmed(base), "/list=", *symbol);
}

Text SectorFlowUrl(std::string_view base) {
  // This gives page 1 of kSectorPageSize industry boards for today, the reply ReadSectorFlow
  // reads.
  return SectorRankingUrl(base, BoardKind::kIndustry, FlowPeriod::kToday);
}

// A page below 1 becomes 1; no upper bound is applied.
Text SecurityListUrl(std::string_view base, int page) {
  // The A-share boards as the service's own quote centre and its public callers name them:
  // Shenzhen main (m:0 t:6) and ChiNext (m:0 t:80), Shanghai main (m:1 t:2) and STAR (m:1
  // t:23), Beijing (m:0 t:81 s:2048). f12 code, f13 market, f14 name.
  return JoinTexts(Trimmed(base), "/api/qt/clist/get?pn=", NumberToText(std::max(page, 1)),
                   "&pz=", NumberToText(kSecurityListPageSize),
                   "&po=0&np=1&fltt=2&invt=2&fid=f12"
                   "&fs=m:0+t:6,m:0+t:80,m:1+t:2,m:1+t:23,m:0+t:81+s:2048&fields=f12,f13,f14");
}

std::optional<Text> HolderCountsUrl(std::string_view base, std::string_view code) {
  // The code is only checked; the datacenter filter takes it bare, in escaped double quotes.
  // pageSize=50 and sortTypes=-1 match kMaxHolderCountReports and the newest-first order
  // ReadHolderCounts expects.
  if (!ListedExchangeOf(code)) return std::nullopt;
  return JoinTexts(Trimmed(base),
                   "/api/data/v1/get?reportName=RPT_HOLDERNUM_DET&columns=ALL"
                   "&filter=(SECURITY_CODE=",
                   kDoubleQuote, code, kDoubleQuote,
                   ")&sortColumns=END_DATE&sortTypes=-1&pageSize=50&pageNumber=1"
                   "&source=WEB&client=WEB");
}

std::optional<Text> HolderClassReportDatesUrl(std::string_view base, std::string_view code) {
  const std::optional<Text> secucode = Secucode(code);
  if (!secucode) return std::nullopt;
  // IS_COMPLETE is asked for so that ReadHolderClassReports can flag incomplete dates. ps=50
  // matches kMaxReportDates.
  return JoinTexts(Trimmed(base),
                   "/securities/api/data/get?type=RPT_F10_MAIN_ORGHOLD"
                   "&sty=SECUCODE,REPORT_DATE,IS_COMPLETE&filter=(SECUCODE=",
                   kDoubleQuote, *secucode, kDoubleQuote,
                   ")&client=APP&source=SECURITIES&p=1&ps=50&st=REPORT_DATE&sr=-1");
}

std::optional<Text> HolderClassesUrl(std::string_view base, std::string_view code,
                                     std::string_view reportDate) {
  const std::optional<Text> secucode = Secucode(code);
  // Both the code and the date must pass; the date then sits in escaped single quotes. ps=200
  // matches kMaxHolderClassRows.
  if (!secucode || !IsDate(reportDate)) return std::nullopt;
  return JoinTexts(Trimmed(base),
                   "/securities/api/data/get?type=RPT_F10_MAIN_ORGHOLDDETAILS"
                   "&sty=SECURITY_CODE,SECUCODE,REPORT_DATE,ORG_TYPE,TOTAL_ORG_NUM,"
                   "TOTAL_SHARES_RATIO,CHANGE_RATIO&filter=(SECUCODE=",
                   kDoubleQuote, *secucode, kDoubleQuote, ")(REPORT_DATE=", kSingleQuote,
                   reportDate, kSingleQuote, ")&client=APP&source=SECURITIES&p=1&ps=200");
}

std::optional<Text> StockScoresUrl(std::string_view base, std::string_view code) {
  // This is built like HolderCountsUrl, sorted by TRADE_DATE newest first; pageSize=50 matches
  // kMaxScoreRows.
  if (!ListedExchangeOf(code)) return std::nullopt;
  return JoinTexts(Trimmed(base),
                   "/api/data/v1/get?reportName=RPT_DMSK_TS_STOCKNEW&columns=ALL"
                   "&filter=(SECURITY_CODE=",
                   kDoubleQuote, code, kDoubleQuote,
                   ")&sortColumns=TRADE_DATE&sortTypes=-1&pageSize=50&pageNumber=1"
                   "&source=WEB&client=WEB");
}

}  // namespace zembrin::live
