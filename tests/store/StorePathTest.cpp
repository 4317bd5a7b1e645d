// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "StoreFixture.h"
#include "store/MarketStore.h"
#include "store/StorePath.h"

namespace zembrin::store {
namespace {

Environment Fake(std::map<std::string, std::string> variables) {
  return [variables](const std::string& name) -> std::optional<std::string> {
    const auto found = variables.find(name);
    if (found == variables.end()) return std::nullopt;
    return found->second;
  };
}

TEST(LocateStore, Table) {
  const struct {
    const char* name;
    std::map<std::string, std::string> environment;
    bool enabled;
    std::string path;
  } cases[] = {
      {"ZEMBRIN_STORE names the file",
       {{"ZEMBRIN_STORE", "/tmp/x/my.db"}, {"XDG_DATA_HOME", "/data"}, {"HOME", "/home/u"}},
       true,
       "/tmp/x/my.db"},
      {"ZEMBRIN_STORE=off disables", {{"ZEMBRIN_STORE", "off"}, {"HOME", "/home/u"}}, false, ""},
      {"an empty ZEMBRIN_STORE counts as unset",
       {{"ZEMBRIN_STORE", ""}, {"XDG_DATA_HOME", "/data"}},
       true,
       "/data/zembrin/market.sqlite"},
      {"XDG_DATA_HOME",
       {{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/u"}},
       true,
       "/data/zembrin/market.sqlite"},
      {"a relative XDG_DATA_HOME is ignored",
       {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/u"}},
       true,
       "/home/u/.local/share/zembrin/market.sqlite"},
      {"HOME alone", {{"HOME", "/home/u"}}, true, "/home/u/.local/share/zembrin/market.sqlite"},
      {"nothing set", {}, false, ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const StoreLocation location = LocateStore(Fake(row.environment));
    EXPECT_EQ(location.enabled, row.enabled);
    EXPECT_EQ(location.path, row.path);
    EXPECT_EQ(location.reason.empty(), row.enabled);
  }
}

using OpenAtLocation = TempFolder;

TEST_F(OpenAtLocation, MakesTheDataFolderUnderXdgDataHome) {
  const StoreLocation location = LocateStore(Fake({{"XDG_DATA_HOME", folder_ + "/data"}}));
  OpenResult opened = OpenStore(location);
  ASSERT_TRUE(opened.status.Ok()) << opened.status.detail;
  ASSERT_NE(opened.store, nullptr);
  EXPECT_TRUE(std::filesystem::is_regular_file(folder_ + "/data/zembrin/market.sqlite"));
}

TEST_F(OpenAtLocation, DisabledStoreOpensNothing) {
  OpenResult opened = OpenStore(LocateStore(Fake({{"ZEMBRIN_STORE", "off"}})));
  EXPECT_EQ(opened.store, nullptr);
  EXPECT_EQ(opened.status.condition, StoreCondition::kOff);
}

}  // namespace
}  // namespace zembrin::store
