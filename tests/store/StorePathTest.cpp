// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "StoreFixture.h"
#include "store/MarketStore.h"
#include "store/StorePath.h"

namespace zembrin::store {
namespace {

// The map is captured by value so the lookup outlives its argument. An absent name gives nullopt,
// and a present one gives its value even when empty.
Environment Fake(std::map<std::string, std::string> variables) {
  return [variables](const std::string& name) -> std::optional<std::string> {
    const auto found = variables.find(name);
    if (found == variables.end()) return std::nullopt;
    return found->second;
  };
}

// LocateStore tries ZEMBRIN_STORE first, where "off" disables and an empty value counts as unset.
// Next comes an absolute XDG_DATA_HOME plus zembrin/market.sqlite, then HOME plus
// .local/share/zembrin/market.sqlite. With none of these set, the store is off.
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
    // The reason is empty exactly when the store is enabled, so a disabled location always says
    // why.
    EXPECT_EQ(location.reason.empty(), row.enabled);
  }
}

using OpenAtLocation = TempFolder;

// Neither data nor data/zembrin exists beforehand, so opening must make the folders and then the
// file.
TEST_F(OpenAtLocation, MakesTheDataFolderUnderXdgDataHome) {
  const StoreLocation location = LocateStore(Fake({{"XDG_DATA_HOME", folder_ + "/data"}}));
  OpenResult opened = OpenStore(location);
  ASSERT_TRUE(opened.status.Ok()) << opened.status.detail;
  ASSERT_NE(opened.store, nullptr);
  EXPECT_TRUE(std::filesystem::is_regular_file(folder_ + "/data/zembrin/market.sqlite"));
}

// A disabled location is not an error: OpenStore gives no store and the kOff condition.
TEST_F(OpenAtLocation, DisabledStoreOpensNothing) {
  OpenResult opened = OpenStore(LocateStore(Fake({{"ZEMBRIN_STORE", "off"}})));
  EXPECT_EQ(opened.store, nullptr);
  EXPECT_EQ(opened.status.condition, StoreCondition::kOff);
}

// Only a non-empty ZEMBRIN_STORE counts as a choice, "off" included. An empty one and the default
// places do not.
TEST(StoreChosen, OnlyZembrinStoreChooses) {
  const struct {
    const char* name;
    std::map<std::string, std::string> environment;
    bool chosen;
  } cases[] = {
      {"a file", {{"ZEMBRIN_STORE", "/tmp/x/my.db"}}, true},
      {"off", {{"ZEMBRIN_STORE", "off"}}, true},
      {"empty", {{"ZEMBRIN_STORE", ""}, {"HOME", "/home/u"}}, false},
      {"the default places", {{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/u"}}, false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(StoreChosen(Fake(row.environment)), row.chosen);
  }
}

using ScratchStoreAt = TempFolder;

// A scratch store lives in a new folder of its own under TMPDIR, open to the owner alone. The
// folder goes, with everything in it, when the ScratchStore is destroyed.
TEST_F(ScratchStoreAt, AFolderOfItsOwnGoneWithEverythingInItAtTheEnd) {
  std::string folder;
  {
    const ScratchStore scratch(Fake({{"TMPDIR", folder_}, {"HOME", folder_ + "/home"}}));
    const StoreLocation& location = scratch.Location();
    ASSERT_TRUE(location.enabled) << location.reason;
    // The store file's parent is the scratch folder, whose own parent must be TMPDIR itself.
    folder = std::filesystem::path(location.path).parent_path().string();
    EXPECT_EQ(std::filesystem::path(folder).parent_path().string(), folder_);
    EXPECT_EQ(std::filesystem::status(folder).permissions(), std::filesystem::perms::owner_all);
    OpenResult opened = OpenStore(location);
    ASSERT_TRUE(opened.status.Ok()) << opened.status.detail;
    EXPECT_TRUE(std::filesystem::is_regular_file(location.path));
    // Two runs at once each have their own.
    const ScratchStore other(Fake({{"TMPDIR", folder_}}));
    EXPECT_NE(other.Location().path, location.path);
  }
  // Checked after the scope has closed, once the scratch store is destroyed.
  EXPECT_FALSE(std::filesystem::exists(folder));
  // HOME was set, yet nothing was made under it.
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/home")) << "nothing of the user's store";
}

// A TMPDIR that does not exist disables the store. The reason names that folder, and opening gives
// no store.
TEST_F(ScratchStoreAt, NoFolderNoStore) {
  const ScratchStore scratch(Fake({{"TMPDIR", folder_ + "/missing"}}));
  EXPECT_FALSE(scratch.Location().enabled);
  EXPECT_NE(scratch.Location().reason.find(folder_ + "/missing"), std::string::npos)
      << scratch.Location().reason;
  OpenResult opened = OpenStore(scratch.Location());
  EXPECT_EQ(opened.store, nullptr);
}

}  // namespace
}  // namespace zembrin::store
