// SPDX-License-Identifier: GPL-3.0-or-later
// The bulletin blog's posts (account board, update notice) and the forum thread that carries
// the account board as well. The sections are written as a blog editor stores them: inside
// paragraph tags, with "&nbsp;" for some blanks and the notice's own tags as "&lt;"/"&gt;".
#include <string>
#include <vector>

#include "sim/Format.h"
#include "sim/Market.h"
#include "sim/Pages.h"
#include "text/Gbk.h"

namespace zembrin::sim {

namespace {

// Converts a UTF-8 literal to GBK, since every page here declares the gb2312 charset.
std::string G(const char8_t* text) {
  return Utf8ToGbk(reinterpret_cast<const char*>(text));
}

// Built on the first call and kept in a function-local static, so every record shares one GBK copy
// of the field separator.
const std::string& Field() {
  static const std::string separator = G(u8"|☆|");
  return separator;
}

constexpr double kStartingCapital = 1000000.0;

// One entry of the account's trade list; the shares, action and day offsets are all that pricing
// needs.
struct Trade {
  const char* code;
  const char8_t* action;
  long shares;
  int daysAgo;        // trading days before the session day
  int boughtDaysAgo;  // for a sale: when the position was bought
};

// Newest first, as the board lists them; more than the board shows, as a real post would.
constexpr Trade kTrades[] = {
    {"601318", u8"买入", 3000, 2, 0},   {"002594", u8"买入", 800, 5, 0},
    {"600036", u8"卖出", 5000, 8, 30},  {"300750", u8"买入", 1000, 12, 0},
    {"000001", u8"买入", 20000, 15, 0}, {"600519", u8"买入", 100, 20, 0},
};

// Only the exact sale text counts as a sale; any other action is handled as a buy.
bool IsSale(const Trade& trade) {
  return std::u8string_view(trade.action) == u8"卖出";
}

struct PricedTrade {
  const Trade* trade;
  const Stock* stock;
  DayState tradeDay;
  DayState now;
  double buyPrice;  // what the position cost
};

// Trades whose code FindStock does not know are dropped. Enough days are fetched to reach both
// offsets: the sale (8 days ago, bought 30 days ago) asks for 31 days, is priced at days[8] and
// costed at days[30]. A buy is costed at its own trade-day price. days.front() serves as the
// current price.
std::vector<PricedTrade> PriceTrades(const MarketMoment& moment) {
  std::vector<PricedTrade> priced;
  for (const Trade& trade : kTrades) {
    const Stock* stock = FindStock(trade.code);
    if (stock == nullptr) continue;
    const std::vector<DayState> days =
        RecentDays(*stock, moment, std::max(trade.daysAgo, trade.boughtDaysAgo) + 1);
    const DayState& tradeDay = days[static_cast<std::size_t>(trade.daysAgo)];
    const double buyPrice =
        IsSale(trade) ? days[static_cast<std::size_t>(trade.boughtDaysAgo)].price : tradeDay.price;
    priced.push_back({&trade, stock, tradeDay, days.front(), buyPrice});
  }
  return priced;
}

std::string Signed(double value, const char* suffix = "") {
  std::string text = Fixed(value, 2);
  return (value > 0 && text != "0.00" ? "+" : "") + text + suffix;
}

// The notice's own font tags are escaped as "&lt;"/"&gt;", so they reach the page as text inside
// the post rather than as mark-up.
std::string Notice() {
  return "&lt;font color=#FFFF00&gt;" + G(u8"【公告】") + "&lt;/font&gt;" +
         G(u8"欢迎使用Zembrin，本模拟实盘账户仅供学习交流，不构成投资建议，据此操作风险自担。") +
         "&lt;font color=#00FFFF&gt;" + G(u8"每个交易日收盘后更新。") + "&lt;/font&gt;";
}

// Cash starts at the starting capital. A buy pays its cost and adds its current value to the
// market value. A sale adds only its gain: 5000 shares bought at 10.00 and sold at 11.00 add
// 5000.00 to cash. Equity is cash plus market value, and profit is measured against the starting
// capital.
std::string HeaderRecord(const MarketMoment& moment, const std::vector<PricedTrade>& trades,
                         bool open) {
  double cash = kStartingCapital;
  double marketValue = 0;
  for (const PricedTrade& t : trades) {
    const double shares = static_cast<double>(t.trade->shares);
    if (IsSale(*t.trade)) {
      cash += shares * (t.tradeDay.price - t.buyPrice);
    } else {
      cash -= shares * t.buyPrice;
      marketValue += shares * t.now.price;
    }
  }
  const double equity = cash + marketValue;
  const double profit = equity - kStartingCapital;
  // The first field is the switch, open or closed, followed by the notice; the six amounts come
  // after it in a fixed order.
  std::string record = G(open ? u8"开" : u8"关") + Field() + Notice();
  for (const std::string& value :
       {Fixed(kStartingCapital, 2), Fixed(equity, 2), Fixed(marketValue, 2), Signed(profit),
        Signed(profit / kStartingCapital * 100.0, "%"), Fixed(cash, 2)}) {
    record += Field() + value;
  }
  // The update stamp pairs the session date with a fixed clock text.
  record += Field() + G(u8"更新于") + FormatDate(moment.sessionDay) + "&nbsp;" +
            G(u8"15:30，操作建议：控制仓位，持股待涨。");
  return record;
}

// Writes nine fields. The clock depends on the parity of daysAgo: odd gives 10:15, even gives
// 14:20. The last two fields are 92% and 115% of the trade price, so 10.00 gives 9.20 and 11.50.
std::string TradeRecord(const PricedTrade& t) {
  const double price = t.tradeDay.price;
  const std::vector<std::string> fields = {
      t.stock->name,
      t.stock->code,
      std::to_string(t.trade->shares),
      G(t.trade->action),
      FormatDate(t.tradeDay.day) + "&nbsp;" + (t.trade->daysAgo % 2 ? "10:15" : "14:20"),
      Fixed(price, 2),
      Fixed(t.tradeDay.prevClose, 2),
      Fixed(price * 0.92, 2),
      Fixed(price * 1.15, 2),
  };
  std::string record;
  // The separator goes before every field except the first.
  for (std::size_t i = 0; i < fields.size(); ++i) record += (i ? Field() : "") + fields[i];
  return record;
}

// One paragraph per record; the record separator closes each but the last.
std::string AccountSection(const MarketMoment& moment, bool open) {
  const std::vector<PricedTrade> trades = PriceTrades(moment);
  std::string section = "<p>" + G(u8"|账户实盘开始|") + HeaderRecord(moment, trades, open);
  // "|xm|" ends each record and closes its paragraph; the next record opens a new one, written
  // with an upper-case P.
  for (const PricedTrade& trade : trades) section += "|xm|</p><P>" + TradeRecord(trade);
  return section + G(u8"|账户实盘结束|") + "</p>";
}

std::string PostPage(const std::string& title, const std::string& content) {
  std::string page =
      "<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\n"
      "<title>";
  page += title + "</title>\n</head>\n<body>\n<div class=\"blog_title\">" + title + "</div>\n";
  page += "<div class=\"blog_content\">" + content + "</div>\n</body>\n</html>\n";
  return page;
}

// kNoAccount leaves the account section out entirely, while kSwitchOff still writes it with the
// switch closed.
std::string AccountContent(const MarketMoment& moment, Variant variant) {
  std::string content = "<p>" + G(u8"各位朋友：以下为模拟实盘账户的最新持仓与交易记录。") + "</p>";
  if (variant != Variant::kNoAccount) {
    content += AccountSection(moment, variant != Variant::kSwitchOff);
  }
  return content + "<p>" + G(u8"（本帖由程序自动读取，请勿改动格式）") + "</p>";
}

}  // namespace

// kWrongUin replaces the whole post with the error page.
std::string AccountPost(const MarketMoment& moment, Variant variant) {
  if (variant == Variant::kWrongUin) return WrongUinAnswer();
  return PostPage(G(u8"模拟实盘账户"), AccountContent(moment, variant));
}

// The version and its stamp depend on the variant, and the download link is built from the host
// and port handed in.
std::string UpdatePost(std::string_view hostPort, Variant variant) {
  if (variant == Variant::kWrongUin) return WrongUinAnswer();
  const bool later = variant == Variant::kLaterVersion;
  const std::string version(later ? kLaterVersion : kPublishedVersion);
  std::string content = "<p>" + G(u8"软件升级信息，程序自动读取。") + "</p>";
  // kNoAccount also drops the upgrade block, leaving only the intro paragraph.
  if (variant != Variant::kNoAccount) {
    content += "<p>" + G(u8"|升级开始|") + version + Field() + "http://" + std::string(hostPort) +
               "/download/Zembrin_" + version + ".zip" + Field() + G(u8"完整安装包") + Field() +
               (later ? "2026-12-10 20:00" : "2026-11-28 09:00") + G(u8"|升级结束|") + "</p>";
  }
  return PostPage(G(u8"软件升级"), content);
}

std::string WrongUinAnswer() {
  return "<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; "
         "charset=gb2312\">\n</head>\n<body>\n" +
         G(u8"错误的QQ号码") + "\n</body>\n</html>\n";
}

std::string MissingPostAnswer() {
  return "<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; "
         "charset=gb2312\">\n</head>\n<body>\n" +
         G(u8"该日志不存在或已被删除") + "\n</body>\n</html>\n";
}

std::string ForumPage(const MarketMoment& moment, Variant variant) {
  std::string page =
      "<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\n"
      "<title>";
  page += G(u8"模拟实盘账户（备份） - 股票论坛") + "</title>\n</head>\n<body>\n";
  page += "<table class=\"thread\"><tr><td class=\"author\">zembrin</td><td class=\"post\">";
  // The forum turns kWrongUin into kNormal, so the thread still carries the account board when the
  // blog answers with the error page.
  page += AccountContent(moment, variant == Variant::kWrongUin ? Variant::kNormal : variant);
  page += "</td></tr></table>\n</body>\n</html>\n";
  return page;
}

}  // namespace zembrin::sim
