// SPDX-License-Identifier: GPL-3.0-or-later
// The watchlist as values: codes as users type and export them, the list's bound and order.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "pages/WatchList.h"

namespace zembrin {
namespace {

// Checks NormalWatchCode, which reads one code as typed or exported, and the WatchList value:
// adding up to kMaxWatchedCodes, moving and removing by position, and replacing its codes from a
// stored list.
TEST(NormalWatchCode, ReadsCodesAsClientsWriteThem) {
  const struct {
    const char* text;
    std::optional<Text> code;
  } cases[] = {
      {"600519", "600519"},       {" sh600519\r", "600519"},  {"SZ000001", "000001"},
      {"bj920001", "920001"},     {"sz600519", std::nullopt}, {"sh000001", std::nullopt},
      {"60051", std::nullopt},    {"6005199", std::nullopt},  {"990001", std::nullopt},
      {"hk600519", std::nullopt}, {"600519 x", std::nullopt}, {"", std::nullopt},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(NormalWatchCode(row.text), row.code);
  }
}

TEST(WatchListValue, AddsEachCodeOnceUpToTheBound) {
  WatchList list;
  // The stored form has no prefix, which is why the plain 600519 is already present.
  EXPECT_EQ(list.Add("sh600519"), WatchList::Added::kAdded);
  EXPECT_EQ(list.Add("600519"), WatchList::Added::kPresent);
  EXPECT_EQ(list.Add("abc"), WatchList::Added::kBadCode);
  // Fills the list with 300001, 300002 and onward until it reaches the bound.
  for (int i = 1; list.Size() < kMaxWatchedCodes; ++i) {
    ASSERT_EQ(list.Add(std::to_string(300000 + i)), WatchList::Added::kAdded);
  }
  EXPECT_EQ(list.Add("000001"), WatchList::Added::kFull);
  // A code already in a full list is reported as present rather than full.
  EXPECT_EQ(list.Add("600519"), WatchList::Added::kPresent);
  EXPECT_EQ(list.Size(), kMaxWatchedCodes);
  // Adding keeps the order of arrival.
  EXPECT_EQ(list.Codes().front(), "600519");
}

TEST(WatchListValue, MovesAndRemovesByPosition) {
  const std::vector<Text> start = {"600000", "600001", "600002", "600003", "600004"};
  const struct {
    const char* name;
    std::vector<std::size_t> rows;
    std::size_t before;
    std::vector<Text> after;
  } moves[] = {
      {"one down", {0}, 3, {"600001", "600002", "600000", "600003", "600004"}},
      {"two up, kept in order", {4, 2}, 1, {"600000", "600002", "600004", "600001", "600003"}},
      {"to the end", {1}, 5, {"600000", "600002", "600003", "600004", "600001"}},
      {"past the end", {0}, 99, {"600001", "600002", "600003", "600004", "600000"}},
      {"onto itself", {2}, 2, start},
      {"rows that are not there", {7, 9}, 0, start},
  };
  for (const auto& row : moves) {
    SCOPED_TRACE(row.name);
    WatchList list;
    list.Replace(start);
    list.Move(row.rows, row.before);
    EXPECT_EQ(list.Codes(), row.after);
  }
  WatchList list;
  list.Replace(start);
  const std::size_t gone[] = {3, 0, 3, 42};
  // Repeated and absent positions are ignored, so only 600000 and 600003 are removed.
  list.RemoveAt(gone);
  EXPECT_EQ(list.Codes(), (std::vector<Text>{"600001", "600002", "600004"}));
}

TEST(WatchListValue, AStoredListIsCheckedAsItIsRead) {
  WatchList list;
  const std::vector<Text> stored = {"600519", "junk", "600519", "000001"};
  // Replace drops codes that fail the check, and drops later duplicates.
  list.Replace(stored);
  EXPECT_EQ(list.Codes(), (std::vector<Text>{"600519", "000001"}));
}

}  // namespace
}  // namespace zembrin
