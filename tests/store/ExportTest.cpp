// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>

#include "StoreFixture.h"
#include "store/MarketStore.h"

namespace zembrin::store {
namespace {

using Export = TempFolder;

const long long kFetched = ChinaSeconds(2026, 12, 11, 16, 0, 5);

std::vector<std::string> Lines(const std::string& csv) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = csv.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(csv.substr(start, end - start));
  }
  EXPECT_EQ(start, csv.size()) << "every record ends with CR LF";
  return lines;
}

TEST_F(Export, OneCsvPerTable) {
  OpenResult opened = OpenStore(File("market.sqlite"));
  ASSERT_TRUE(opened.status.Ok());
  MarketStore& store = *opened.store;
  live::FlowDay sparse;
  sparse.date = "2026-12-10";
  sparse.mainNet = -58234405.0;
  sparse.close = 8.41;
  ASSERT_TRUE(
      store.SaveFlowHistory("600000", {"\xC6\xD6\xB7\xA2\xD2\xF8\xD0\xD0", {sparse}}, kFetched)
          .Ok());
  const struct {
    const char* code;
    Text name;
  } names[] = {{"000001", "=HYPERLINK(\"x\")"},
               {"000002", "@SUM(A1)"},
               {"000003", "-5"},
               {"000004", "+1e3"},
               {"000005", "-a,b"},
               {"000006", "a\"b"}};
  for (const auto& name : names) {
    ASSERT_TRUE(store.SaveFlowHistory(name.code, {name.name, {}}, kFetched).Ok());
  }
  live::SectorFlowRow board;
  board.boardCode = "BK0475";
  board.name = "\xD2\xF8\xD0\xD0";  // 银行
  board.changePercent = 1.5;
  board.time = kFetched;
  ASSERT_TRUE(store.SaveSectorRanking("2026-12-11", {board}, kFetched).Ok());

  std::vector<std::string> written;
  const StoreStatus status = store.ExportCsv(File("out/csv"), &written);
  ASSERT_TRUE(status.Ok()) << status.detail;
  const std::string out = File("out/csv/");
  EXPECT_EQ(written, (std::vector<std::string>{
                         out + "stocks.csv", out + "flow_days.csv", out + "holder_counts.csv",
                         out + "holder_classes.csv", out + "sector_rankings.csv"}));
  for (const std::string& file : written) {
    SCOPED_TRACE(file);
    EXPECT_EQ(ReadFileBytes(file).substr(0, 3), "\xEF\xBB\xBF");
  }

  const auto stocks = Lines(ReadFileBytes(out + "stocks.csv").substr(3));
  EXPECT_EQ(stocks, (std::vector<std::string>{
                        "code,name,history_fetched_at",
                        "000001,\"'=HYPERLINK(\"\"x\"\")\",2026-12-11 16:00:05",
                        "000002,'@SUM(A1),2026-12-11 16:00:05",
                        "000003,-5,2026-12-11 16:00:05",
                        "000004,+1e3,2026-12-11 16:00:05",
                        "000005,\"'-a,b\",2026-12-11 16:00:05",
                        "000006,\"a\"\"b\",2026-12-11 16:00:05",
                        "600000,浦发银行,2026-12-11 16:00:05",
                    }));
  const auto days = Lines(ReadFileBytes(out + "flow_days.csv").substr(3));
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(days[0],
            "code,date,closed,main_net,small_net,medium_net,large_net,super_large_net,"
            "main_percent,small_percent,medium_percent,large_percent,super_large_percent,close,"
            "change_percent,fetched_at");
  EXPECT_EQ(days[1], "600000,2026-12-10,1,-58234405,,,,,,,,,,8.41,,2026-12-11 16:00:05");
  const auto sectors = Lines(ReadFileBytes(out + "sector_rankings.csv").substr(3));
  ASSERT_EQ(sectors.size(), 2u);
  EXPECT_EQ(sectors[1],
            "2026-12-11,1,BK0475,银行,1.5,,,,,,,,,,,,,2026-12-11 16:00:05,2026-12-11 16:00:05");
  EXPECT_EQ(Lines(ReadFileBytes(out + "holder_counts.csv").substr(3)).size(), 1u);
}

TEST_F(Export, AFolderThatCannotBeMadeIsReported) {
  OpenResult opened = OpenStore(File("market.sqlite"));
  ASSERT_TRUE(opened.status.Ok());
  WriteFileBytes(File("plain-file"), "x");
  const StoreStatus status = opened.store->ExportCsv(File("plain-file/csv"));
  EXPECT_FALSE(status.Ok());
  EXPECT_FALSE(status.detail.empty());
}

}  // namespace
}  // namespace zembrin::store
