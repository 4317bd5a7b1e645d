// SPDX-License-Identifier: GPL-3.0-or-later
// Data site A: the sector capital-flow board. Its mark-up is written in mixed letter case, and
// some cell texts sit inside links and font tags, as the site writes them.
#include "sim/Format.h"
#include "sim/Market.h"
#include "sim/Pages.h"
#include "text/Gbk.h"

namespace zembrin::sim {

namespace {

std::string SignedCell(const std::string& number) {
  const bool falling = !number.empty() && number[0] == '-';
  return std::string("<TD><FONT color=") + (falling ? "#009900>" : "#FF0000>") + number +
         "</FONT></TD>";
}

std::string SectorRow(const SectorDay& row, bool live) {
  const Sector& sector = Sectors()[static_cast<std::size_t>(row.sector)];
  std::string html = "<Tr class=\"row\">";
  html += "<td class=\"name\"><A href=\"/board/bk" + std::to_string(sector.boardNumber) +
          ".html\" target=\"_blank\">" + sector.name + "</A></td>";
  html += "<td>" + std::to_string(sector.stockCount) + "</td>";
  // live: volume in 万手 at an average price of about 12 yuan a share
  html += live ? "<td>" + Fixed(row.amount / 1200.0, 2) + "</td>"
               : SignedCell(Percent(row.averageChange));
  html += SignedCell(Money(row.flows.Under20()));
  html += SignedCell(Money(row.flows.from20to50));
  html += SignedCell(Money(row.flows.From50to100()));
  html += SignedCell(Money(row.flows.over100));
  html += SignedCell(Money(row.flows.over500));
  html += SignedCell(Money(row.flows.over800));
  html += "<td>" + std::to_string(row.advancing) + "</td>";
  html += "<td>" + std::to_string(row.declining) + "</td>";
  // The live form has no net-inflow cell yet: the row ends after its eleventh cell.
  if (!live) html += SignedCell(Money(row.flows.Net()));
  return html + "</tR>\n";
}

}  // namespace

std::string SectorBoardPage(const MarketMoment& moment, Variant variant) {
  std::vector<SectorDay> board = SectorBoard(moment);
  if (variant == Variant::kSingleRow) board.resize(1);
  if (variant == Variant::kNoData) board.clear();
  std::string page =
      "<HTML>\n<HEAD>\n<META http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\n"
      "<TITLE>";
  page += Gbk(u8"行业板块资金流向");
  page += "</TITLE>\n</HEAD>\n<BODY>\n<DIV class=\"caption\">";
  page += Gbk(u8"行业板块资金流向 ") + FormatDate(moment.sessionDay);
  page += Gbk(u8" (单位: 万元)");
  page += "</DIV>\n<TABLE class=\"board\" cellSpacing=\"1\" cellPadding=\"2\">\n<THEAD><TR>";
  const char8_t* column2 = variant == Variant::kLive ? u8"现成交量" : u8"平均涨幅";
  for (const char8_t* heading :
       {u8"板块名称", u8"股票数量", column2, u8"20万以下", u8"20-50万", u8"50-100万", u8"100万以上",
        u8"500万以上", u8"800万以上", u8"上涨家数", u8"下跌家数", u8"净流入"}) {
    page += "<TH>" + Utf8ToGbk(reinterpret_cast<const char*>(heading)) + "</TH>";
  }
  page += "</TR></THEAD><TBODY>\n";
  for (const SectorDay& row : board) page += SectorRow(row, variant == Variant::kLive);
  page += "</TBODY></TABLE>\n</BODY>\n</HTML>\n";
  return page;
}

}  // namespace zembrin::sim
