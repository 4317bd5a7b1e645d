// SPDX-License-Identifier: GPL-3.0-or-later
// Quote stations 1 and 2: the current quote of one stock.
#include <algorithm>
#include <cmath>
#include <vector>

#include "sim/Format.h"
#include "sim/Market.h"
#include "sim/Pages.h"
#include "text/Gbk.h"

namespace zembrin::sim {

namespace {

// RecentDays lists newest first, so the front entry is the session day as far as it has run: its
// price is the latest one, and its amount and turnover are totals so far.
DayState QuoteNow(const Stock& stock, const MarketMoment& moment) {
  return RecentDays(stock, moment, 1).front();
}

// Names are printed in a field of eight bytes, four double-byte characters.
std::string PaddedName(const Stock& stock) {
  // size() counts bytes, so a name of three double-byte characters (6 bytes) gets two spaces. A
  // name of eight bytes or more is left whole, not cut.
  std::string name = stock.name;
  if (name.size() < 8) name.append(8 - name.size(), ' ');
  return name;
}

// Seconds are fixed at ":00" because a DayState exists only at whole session minutes.
std::string ClockText(const DayState& state) {
  return FormatClock(ClockAtSessionMinute(state.sessionMinute)) + ":00";
}

// amount is in 万元, so amount * 10000 / price gives shares, and dividing by 100 gives lots;
// together that is amount * 100 / price. The price is taken as the midpoint of open and current.
// For example, 500 万元 at an average of 10.00 gives 5000 lots. A zero average gives 0 instead of
// dividing by zero.
double Lots(const DayState& state) {  // 手, one hundred shares each
  const double average = (state.open + state.price) / 2.0;
  return average > 0 ? std::round(state.amount * 100.0 / average) : 0.0;
}

// Station 2 prints a value in at most six bytes, giving up decimals where it must.
std::string FitSix(double value, const char* suffix = "") {
  // Tries two decimals, then one. For example, 1234.56 is 7 bytes and becomes "1234.6", while
  // 12.34 with "%" fits as "12.34%". The zero-place fallback is returned even when it is still
  // longer than six bytes.
  for (int places = 2; places > 0; --places) {
    std::string text = Fixed(value, places) + suffix;
    if (text.size() <= 6) return text;
  }
  return Fixed(value, 0) + suffix;
}

// The char8_t literal must be cast to char before conversion, so labels are written in UTF-8
// source but sent as GBK.
std::string Label(const char8_t* text) {
  return "<td class=\"l\">" + Utf8ToGbk(reinterpret_cast<const char*>(text)) + "</td>";
}

std::string Value(const std::string& text) {
  return "<td class=\"v\">" + text + "</td>";
}

// The colour follows the sign of the change passed in, not of the text shown: red for a rise,
// green for a fall, gray for none.
std::string Signed(const std::string& text, double change) {
  const char* colour = change < 0 ? "green" : (change > 0 ? "red" : "gray");
  return "<td class=\"v\"><font color=\"" + std::string(colour) + "\">" + text + "</font></td>";
}

}  // namespace

// Seventeen fields joined by commas. The one after turnover is the price one cent lower, but never
// below 0.01, followed by the price itself. The last field is the market flag, matching the
// StockMarket value the router requires.
std::string QuoteStation1Answer(const Stock& stock, const MarketMoment& moment, Variant variant) {
  if (variant == Variant::kNoData) return QuoteStation1NoData();
  const DayState now = QuoteNow(stock, moment);
  std::vector<std::string> fields = {
      stock.code,
      PaddedName(stock),
      Fixed(now.price, 2),
      Fixed(now.Change(), 2),
      Fixed(now.ChangePercent(), 2),
      Fixed(now.open, 2),
      Fixed(now.prevClose, 2),
      Fixed(now.high, 2),
      Fixed(now.low, 2),
      Fixed(Lots(now), 0),
      Fixed(now.amount, 2),
      Fixed(now.turnover, 2),
      Fixed(std::max(0.01, now.price - 0.01), 2),
      Fixed(now.price, 2),
      FormatDate(now.day),
      ClockText(now),
      IsShanghai(stock) ? "1" : "2",
  };
  // kFields16 drops the market flag; kFields18 adds a "0" after it.
  if (variant == Variant::kFields16) fields.pop_back();
  if (variant == Variant::kFields18) fields.push_back("0");
  std::string answer;
  // A separator goes before every field but the first, so the answer has no trailing comma.
  for (std::size_t i = 0; i < fields.size(); ++i) answer += (i ? "," : "") + fields[i];
  return answer;
}

std::string QuoteStation1NoData() {
  return Gbk(u8"无此股票");
}

// kSingleRow keeps only the title row, a single cell spanning six columns. Stock names are
// inserted as raw bytes under a gb2312 meta tag.
std::string QuoteStation2Page(const Stock& stock, const MarketMoment& moment, Variant variant) {
  if (variant == Variant::kNoData) return QuoteStation2NoData();
  const DayState now = QuoteNow(stock, moment);
  std::string page =
      "<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\n"
      "<title>";
  page += stock.name + Gbk(u8" 行情") + "</title>\n</head>\n<body>\n";
  page += "<table class=\"quote\" width=\"100%\">\n<tr><td class=\"title\" colspan=\"6\">";
  page += PaddedName(stock) + "  " + stock.code + "</td></tr>\n";
  if (variant != Variant::kSingleRow) {
    page += "<tr>" + Label(u8"今开") + Value(FitSix(now.open));
    page += Label(u8"最高") + Value(FitSix(now.high));
    page += Label(u8"最低") + Value(FitSix(now.low)) + "</tr>\n";
    // Volume and amount use Fixed with no decimals rather than FitSix, so they are not held to six
    // bytes.
    page += "<tr>" + Label(u8"成交量") + Value(Fixed(Lots(now), 0));
    page += Label(u8"成交额") + Value(Fixed(now.amount, 0));
    page += Label(u8"换手率") + Value(FitSix(now.turnover, "%")) + "</tr>\n";
    // The price, percent and change cells all take their colour from Change(), so the three always
    // agree.
    page += "<tr>" + Label(u8"最新价") + Signed(FitSix(now.price), now.Change());
    page += Signed(FitSix(now.ChangePercent(), "%"), now.Change());
    page += Signed(FitSix(now.Change()), now.Change());
    page += Label(u8"昨收") + Value(FitSix(now.prevClose)) + "</tr>\n";
    page += "<tr>" + Label(u8"日期") + Value(FormatDate(now.day));
    page += Label(u8"时间") + Value(ClockText(now));
    // These links use the commands fshq and kxhq. The router answers only dghq, so following them
    // yields station 2's no-data page.
    page += "<td class=\"link\"><a href=\"/scripts/quoteISAPI.dll?MFCISAPICommand=fshq&code=";
    page += std::string(IsShanghai(stock) ? "shag" : "szag") + stock.code + "\">";
    page += Gbk(u8"分时走势") + "</a></td>";
    page += "<td class=\"link\"><a href=\"/scripts/quoteISAPI.dll?MFCISAPICommand=kxhq&code=";
    page += std::string(IsShanghai(stock) ? "shag" : "szag") + stock.code + "\">";
    page += Gbk(u8"日K线") + "</a></td></tr>\n";
  }
  page += "</table>\n</body>\n</html>\n";
  return page;
}

std::string QuoteStation2NoData() {
  return "<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; "
         "charset=gb2312\">\n</head>\n<body>\n" +
         Gbk(u8"没有找到您要查询的股票代码。") + "\n</body>\n</html>\n";
}

}  // namespace zembrin::sim
