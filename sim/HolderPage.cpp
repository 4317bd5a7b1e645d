// SPDX-License-Identifier: GPL-3.0-or-later
// Data site C: holder statistics, the shares of the holder classes and the number of retail
// accounts per reporting day, newest first. Each column of the table is one cell whose lines
// are separated by "<br/>", the heading in bold on the first line.
#include <vector>

#include "sim/Format.h"
#include "sim/Market.h"
#include "sim/Pages.h"
#include "text/Gbk.h"

namespace zembrin::sim {

namespace {

std::string G(const char8_t* text) {
  return Utf8ToGbk(reinterpret_cast<const char*>(text));
}

// The site pads its columns with two HTML blanks.
std::string SharesLine(const HolderShares& shares) {
  const std::string gap = "&nbsp;&nbsp;";
  return FormatDate(shares.day) + gap + Shares(shares.MainForce()) + gap +
         Shares(shares.superLarge) + gap + Shares(shares.large) + gap + Shares(shares.medium) +
         gap + Shares(shares.retail) + "<br/>";
}

std::string AccountsLine(const HolderShares& shares) {
  return FormatDate(shares.day) + "&nbsp;" + std::to_string(shares.retailAccounts) + "<br/>";
}

std::string Page(const std::string& caption, const std::string& sharesBlock,
                 const std::string& accountsBlock) {
  std::string page =
      "<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\n"
      "<title>";
  page += G(u8"超赢数据 持仓统计") + "</title>\n</head>\n<body>\n<div class=\"caption\">";
  page += caption + "</div>\n<table class=\"holders\">\n<tr>";
  page += "<td class=\"shares\"><b>" + G(u8"日期 主力(%) 超大户(%) 大户(%) 中户(%) 散户(%)") +
          "</b><br/>" + sharesBlock + "</td>\n";
  page += "<td class=\"accounts\"><b>" + G(u8"日期 散户数") + "</b><br/>" + accountsBlock + "</td>";
  page += "</tr>\n</table>\n</body>\n</html>\n";
  return page;
}

}  // namespace

std::string HolderPage(const Stock& stock, const MarketMoment& moment, Variant variant) {
  if (variant == Variant::kNoData) return HolderNoData();
  const int days = variant == Variant::kSingleRow ? 1 : kHolderReportingDays;
  std::string sharesBlock;
  std::string accountsBlock;
  for (const HolderShares& shares : HolderHistory(stock, moment, days)) {
    sharesBlock += SharesLine(shares);
    accountsBlock += AccountsLine(shares);
  }
  return Page(stock.name + "(" + stock.code + ") " + G(u8"超赢账户持仓统计"), sharesBlock,
              accountsBlock);
}

// The shares column says so in words; the accounts column is left empty.
std::string HolderNoData() {
  return Page(G(u8"超赢账户持仓统计"), G(u8"暂无数据") + "<br/>", "");
}

}  // namespace zembrin::sim
