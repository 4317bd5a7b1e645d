// SPDX-License-Identifier: GPL-3.0-or-later
// Data site A: the capital-flow history and real-time pages, and its no-data page.
//
// Both pages are read by cutting each row into runs of the characters 0-9 + . ? * % - : and
// numbering the runs, so no digit, dot or dash may appear in a row's mark-up except where a run
// is meant: the rows carry no colours in hex, no widths, no colspans.
#include <algorithm>
#include <cmath>
#include <vector>

#include "sim/Format.h"
#include "sim/Market.h"
#include "sim/Pages.h"
#include "text/Gbk.h"

namespace zembrin::sim {

namespace {

const std::string& Blank() {
  static const std::string blank = "&nbsp;";
  return blank;
}

// A signed number in red or green, as the site colours them.
std::string Coloured(const std::string& number) {
  const bool falling = !number.empty() && number[0] == '-';
  return (falling ? "<font color=\"green\">" : "<font color=\"red\">") + number + "</font>";
}

std::string PageHead(const Stock& stock, const std::u8string_view title) {
  std::string page;
  page += "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html>\n<head>\n";
  page += "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\n<title>";
  page += stock.name + "(" + stock.code + ") ";
  page += Utf8ToGbk(std::string_view(reinterpret_cast<const char*>(title.data()), title.size()));
  page += "</title>\n<link rel=\"stylesheet\" href=\"/css/flow.css\">\n</head>\n<body>\n";
  return page;
}

const char* PageFoot() {
  return "</table>\n</body>\n</html>\n";
}

std::string Cell(const std::string& text) {
  return "<td align=\"center\">" + text + "</td>";
}

std::string FlowCell(Cents cents) {
  return Cell(cents == 0 ? Blank() : Coloured(Money(cents)));
}

std::string HistoryRow(const DayState& day) {
  std::string row = "<tr>";
  row += Cell(FormatDate(day.day));
  row += Cell(Coloured(Percent(day.ChangePercent())));
  row += Cell(Fixed(day.price, 2));
  row += Cell(Percent(day.turnover));
  row += Cell(Fixed(day.amount, 2));
  row += FlowCell(day.flows.under5);
  row += FlowCell(day.flows.from5to20);
  row += FlowCell(day.flows.from20to50);
  row += FlowCell(day.flows.over50);
  row += day.flows.noMillionOrders ? Cell(Blank()) : FlowCell(day.flows.over100);
  row += Cell(Coloured(Money(day.flows.Net())));
  return row + "</tr>\n";
}

// The total row leads with the day count ("5日合计"), so that its runs line up with the rows.
std::string HistoryTotalRow(const std::vector<DayState>& days) {
  Flows sum;
  double turnover = 0;
  double amount = 0;
  for (const DayState& day : days) {
    turnover += day.turnover;
    amount += day.amount;
    sum.under5 += day.flows.under5;
    sum.from5to20 += day.flows.from5to20;
    sum.from20to50 += day.flows.from20to50;
    sum.over50 += day.flows.over50;
    sum.over100 += day.flows.over100;
  }
  std::string row = "<tr class=\"sum\">";
  row += Cell(std::to_string(days.size()) + Gbk(u8"日合计"));
  row += Cell(Blank()) + Cell(Blank());
  row += Cell(Percent(turnover));
  row += Cell(Fixed(amount, 2));
  row += FlowCell(sum.under5) + FlowCell(sum.from5to20) + FlowCell(sum.from20to50);
  row += FlowCell(sum.over50) + FlowCell(sum.over100);
  row += Cell(Coloured(Money(sum.Net())));
  return row + "</tr>\n";
}

std::string RealtimeCell(const std::string& text) {
  return "<td>" + text + "</td>";
}

// The money columns of one real-time row. A row holds what was traded in its interval (since the
// row before it), so that the total row is the plain sum of the rows: the day so far. The two
// whole parts of the largest bucket are differences of whole 万元, so they add up exactly too.
struct RealtimeFigures {
  Cents under20 = 0;
  Cents from20to50 = 0;
  Cents from50to100 = 0;
  Cents over100 = 0;
  long long from500to800 = 0;  // whole 万元
  long long over800 = 0;
  Cents net = 0;
  double turnover = 0;  // per cent
};

long long Whole(Cents cents) {
  return std::llround(static_cast<double>(cents) / 100.0);
}

RealtimeFigures SoFar(const DayState& state) {
  const Flows& f = state.flows;
  return {f.Under20(),
          f.from20to50,
          f.From50to100(),
          f.over100,
          Whole(f.over500) - Whole(f.over800),
          Whole(f.over800),
          f.Net(),
          state.turnover};
}

RealtimeFigures Since(const RealtimeFigures& now, const RealtimeFigures& before) {
  return {now.under20 - before.under20,
          now.from20to50 - before.from20to50,
          now.from50to100 - before.from50to100,
          now.over100 - before.over100,
          now.from500to800 - before.from500to800,
          now.over800 - before.over800,
          now.net - before.net,
          now.turnover - before.turnover};
}

std::string RealtimeMoney(const RealtimeFigures& figures) {
  std::string cells;
  cells += RealtimeCell(Percent(figures.turnover));
  cells += RealtimeCell(Coloured(Money(figures.under20)));
  cells += RealtimeCell(Coloured(Money(figures.from20to50)));
  cells += RealtimeCell(Coloured(Money(figures.from50to100)));
  cells += RealtimeCell(Coloured(Money(figures.over100)));
  cells += RealtimeCell(std::to_string(figures.from500to800));
  cells += RealtimeCell(std::to_string(figures.over800));
  cells += RealtimeCell(Coloured(Money(figures.net)));
  return cells;
}

std::string RealtimeRow(int sequence, const DayState& state, const RealtimeFigures& interval) {
  std::string row = "<tr onMouseOver=\"over(this)\" onMouseOut=\"out(this)\">";
  row += RealtimeCell(std::to_string(sequence));
  row += RealtimeCell(FormatClock(ClockAtSessionMinute(state.sessionMinute)));
  row += RealtimeCell(Coloured(Percent(state.ChangePercent())));
  row += RealtimeCell(Fixed(state.price, 2));
  row += RealtimeMoney(interval);
  return row + "</tr>\n";
}

// The total row is set in bold; its style gives two runs ("-" and ":") in place of the sequence
// number and the time, so its figures keep the run numbers of the rows above.
std::string RealtimeTotalRow(const DayState& latest) {
  std::string row = "<tr class=\"sum\"><td style=\"font-weight:bold\">";
  row += Gbk(u8"合计") + "</td>";
  row += RealtimeCell(Gbk(u8"累计"));
  row += RealtimeCell(Coloured(Percent(latest.ChangePercent())));
  row += RealtimeCell(Fixed(latest.price, 2));
  row += RealtimeMoney(SoFar(latest));
  return row + "</tr>\n";
}

// Trading minutes of the rows, oldest first: 09:30 to 11:30, then from 13:05 to the close.
std::vector<int> RowMinutes(int upTo) {
  std::vector<int> minutes;
  for (int k = 0; k <= upTo; k += kRealtimeStepMinutes) minutes.push_back(k);
  return minutes;
}

}  // namespace

std::string HistoryPage(const Stock& stock, const MarketMoment& moment, int days, Variant variant) {
  if (variant == Variant::kNoData) return NoDataPageA();
  const int count = variant == Variant::kSingleRow ? 1 : std::clamp(days, 1, kMaxHistoryDays);
  const std::vector<DayState> states = RecentDays(stock, moment, count);
  std::string page = PageHead(stock, u8"资金流向 历史数据");
  page += "<div class=\"caption\">" + stock.name + "(" + stock.code + ") ";
  page += Gbk(u8"近") + std::to_string(count) + Gbk(u8"个交易日资金流向 (单位: 万元)");
  page += "</div>\n<table class=\"flow\">\n<tr class=\"head\">";
  for (const char8_t* heading :
       {u8"日期", u8"涨跌幅", u8"收盘价", u8"换手率", u8"成交额", u8"5万以下", u8"5-20万",
        u8"20-50万", u8"50万以上", u8"百万以上", u8"净流入"}) {
    page += "<th>" + Utf8ToGbk(reinterpret_cast<const char*>(heading)) + "</th>";
  }
  page += "</tr>\n";
  for (const DayState& state : states) page += HistoryRow(state);
  if (variant != Variant::kSingleRow) page += HistoryTotalRow(states);
  return page + PageFoot();
}

std::string RealtimePage(const Stock& stock, const MarketMoment& moment, Variant variant) {
  if (variant == Variant::kNoData) return NoDataPageA();
  std::vector<int> minutes = RowMinutes(moment.sessionMinute);
  if (variant == Variant::kSingleRow) minutes.erase(minutes.begin(), minutes.end() - 1);
  const std::vector<DayState> states = SessionStates(stock, moment, minutes);
  std::string page = PageHead(stock, u8"实时资金流向");
  page +=
      "<script type=\"text/javascript\">function over(r){r.className='on';}"
      "function out(r){r.className='';}</script>\n";
  page += "<div class=\"caption\">" + stock.name + "(" + stock.code + ") ";
  page += FormatDate(moment.sessionDay) + Gbk(u8" 实时资金流向 (单位: 万元)");
  page += "</div>\n<table class=\"now\">\n<tr class=\"head\">";
  for (const char8_t* heading :
       {u8"序号", u8"时间", u8"涨跌幅", u8"现价", u8"换手率", u8"20万以下", u8"20-50万",
        u8"50-100万", u8"百万以上", u8"500-800万", u8"800万以上", u8"净流入"}) {
    page += "<th>" + Utf8ToGbk(reinterpret_cast<const char*>(heading)) + "</th>";
  }
  page += "</tr>\n";
  for (std::size_t i = states.size(); i-- > 0;) {
    const RealtimeFigures before = i > 0 ? SoFar(states[i - 1]) : RealtimeFigures{};
    page += RealtimeRow(static_cast<int>(i) + 1, states[i], Since(SoFar(states[i]), before));
  }
  if (variant != Variant::kSingleRow && !states.empty()) page += RealtimeTotalRow(states.back());
  return page + PageFoot();
}

std::string NoDataPageA() {
  std::string page =
      "<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\n"
      "<title>";
  page += Gbk(u8"资金流向");
  page += "</title>\n</head>\n<body>\n<div class=\"error\"><img src=\"/images/error_02.gif\" ";
  page += "alt=\"" + Gbk(u8"暂无数据") + "\"><br>";
  page += Gbk(u8"对不起，暂无该股票的资金流向数据。");
  page += "</div>\n</body>\n</html>\n";
  return page;
}

}  // namespace zembrin::sim
