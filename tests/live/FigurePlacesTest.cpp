// SPDX-License-Identifier: GPL-3.0-or-later
// Whatever a service puts where a figure belongs, a non-number empties that cell and keeps the
// row: never a zero, never a lost row. One small reply per reader, with `@` where the figure goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "live/PriceHistory.h"
#include "live/Readers.h"
#include "live/SectorBoards.h"
#include "live/StockRanking.h"
#include "live/WatchBatch.h"

namespace zembrin::live {
namespace {

// The rows a reader kept and the one figure under test of its first row.
struct Read {
  int rows = -1;
  Figure figure = 0.0;
};

template <typename Rows, typename Pick>
Read First(const std::optional<Rows>& rows, Pick pick) {
  if (!rows) return {};
  if (rows->empty()) return {0, std::nullopt};
  return {CountOf(*rows), pick(rows->front())};
}

struct Reader {
  const char* name;
  const char* reply;  // `@` stands for the figure
  bool quoted;        // the figure sits inside a JSON string of its own
  Read (*read)(std::string_view);
};

const Reader kReaders[] = {
    {"daily flow", R"({"data":{"klines":["2026-12-10,@,1,2,3,4,5,6,7,8,9,10,11"]}})", false,
     [](std::string_view b) {
       const auto h = ReadFlowHistory(b);
       return First(h ? std::optional(h->days) : std::nullopt,
                    [](const FlowDay& d) { return d.mainNet; });
     }},
    {"intraday flow", R"({"data":{"klines":["2026-12-10 09:31,@,1,2,3,4"]}})", false,
     [](std::string_view b) {
       return First(ReadFlowMinutes(b), [](const FlowMinute& m) { return m.mainNet; });
     }},
    {"sector ranking", R"({"data":{"total":1,"diff":[{"f12":"BK1","f14":"b","f62":@}]}})", true,
     [](std::string_view b) {
       const auto page = ReadSectorFlowPage(b, FlowPeriod::kToday);
       return First(page ? std::optional(page->rows) : std::nullopt,
                    [](const SectorFlowRow& r) { return r.mainNet; });
     }},
    {"stock ranking", R"({"data":{"total":1,"diff":[{"f12":"920001","f14":"w","f62":@}]}})", true,
     [](std::string_view b) {
       const auto ranking = ReadStockRanking(b, RankPeriod::kToday);
       return First(ranking ? std::optional(ranking->rows) : std::nullopt,
                    [](const RankedStock& r) { return r.mainNet; });
     }},
    {"intraday price", R"({"data":{"trends":["2026-12-10 09:31,1,2,3,4,@,6,7"]}})", false,
     [](std::string_view b) {
       const auto day = ReadTrends(b);
       return First(day ? std::optional(day->minutes) : std::nullopt,
                    [](const TrendMinute& m) { return m.volume; });
     }},
    {"watch batch", R"({"data":{"diff":[{"f12":"920001","f14":"w","f2":@}]}})", true,
     [](std::string_view b) {
       return First(ReadWatchBatch(b), [](const WatchQuote& q) { return q.price; });
     }},
    {"holder counts", R"({"result":{"data":[{"END_DATE":"2026-09-30","HOLDER_NUM":@}]}})", true,
     [](std::string_view b) {
       return First(ReadHolderCounts(b), [](const HolderCountReport& r) { return r.holderCount; });
     }},
    {"holder classes",
     R"({"result":{"data":[{"REPORT_DATE":"2026-09-30","ORG_TYPE":"01","TOTAL_SHARES_RATIO":@}]}})",
     true,
     [](std::string_view b) {
       return First(ReadHolderClasses(b), [](const HolderClassRow& r) { return r.sharesPercent; });
     }},
    {"scores", R"({"result":{"data":[{"TRADE_DATE":"2026-12-10","PRIME_COST":@}]}})", true,
     [](std::string_view b) {
       return First(ReadStockScores(b), [](const StockScore& s) { return s.primeCost; });
     }},
    {"quote station 1", "v_bj920001=\"62~w~920001~@~10.00\";", false,
     [](std::string_view b) {
       const auto q = ReadQuoteStation1(b);
       return q ? Read{1, q->price} : Read{};
     }},
    {"quote station 2", "var hq_str_bj920001=\"w,10.00,@,10.50\";", false,
     [](std::string_view b) {
       const auto q = ReadQuoteStation2(b);
       return q ? Read{1, q->previousClose} : Read{};
     }},
};

std::string Filled(const Reader& reader, std::string_view figure, bool asJsonString) {
  std::string reply = reader.reply;
  std::string text(figure);
  if (reader.quoted && asJsonString) text = "\"" + text + "\"";
  reply.replace(reply.find('@'), 1, text);
  return reply;
}

TEST(FigurePlaces, ANonNumberEmptiesTheCellAndKeepsTheRow) {
  // As JSON strings where the service sends them so, bare in the text rows.
  const char* const nonNumbers[] = {"-",   "--",  "",    " ",     "N/A", "1,234",
                                    "12%", "nan", "inf", "1e999", "0x10"};
  for (const Reader& reader : kReaders) {
    for (const char* text : nonNumbers) {
      // A comma inside a comma-separated row is a column more, not a figure.
      if (!reader.quoted && std::string_view(text).find(',') != std::string_view::npos) continue;
      SCOPED_TRACE(testing::Message() << reader.name << " \"" << text << "\"");
      const Read read = reader.read(Filled(reader, text, true));
      EXPECT_EQ(read.rows, 1);
      EXPECT_EQ(read.figure, std::nullopt);
    }
    SCOPED_TRACE(reader.name);
    // The same reply with a number reads it: the cell under test is the one the figure fills.
    const Read number = reader.read(Filled(reader, "12.5", false));
    EXPECT_EQ(number.rows, 1);
    EXPECT_EQ(number.figure, 12.5);
  }
}

TEST(FigurePlaces, JsonValuesThatAreNoNumbersAreEmptyToo) {
  for (const Reader& reader : kReaders) {
    if (!reader.quoted) continue;
    for (const char* value : {"null", "true", "[]", "{}"}) {
      SCOPED_TRACE(testing::Message() << reader.name << " " << value);
      const Read read = reader.read(Filled(reader, value, false));
      EXPECT_EQ(read.rows, 1);
      EXPECT_EQ(read.figure, std::nullopt);
    }
  }
}

}  // namespace
}  // namespace zembrin::live
