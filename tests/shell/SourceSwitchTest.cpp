// SPDX-License-Identifier: GPL-3.0-or-later
// The source the window reads: the command line's choice at the start, and the label that shows
// the source and switches it, saving each choice.
#include <gtest/gtest.h>

#include <QTest>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "components/MainForm.h"
#include "shell/EventBinding.h"
#include "shell/SourceSwitch.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

// The source the command line read is the one the start uses, over the environment.
TEST(StartupSource, TheCommandLinesSourceWins) {
  const char* before = std::getenv("ZEMBRIN_SOURCE");
  const std::optional<std::string> kept =
      before ? std::optional<std::string>(before) : std::nullopt;
  const struct {
    const char* name;
    std::optional<DataSource> commandLine;
    const char* environment;
    DataSource expected;
  } rows[] = {
      {"live over the environment", DataSource::kLive, "classic", DataSource::kLive},
      {"classic over the environment", DataSource::kClassic, "live", DataSource::kClassic},
      {"none: the environment", std::nullopt, "live", DataSource::kLive},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    setenv("ZEMBRIN_SOURCE", row.environment, 1);
    EXPECT_EQ(StartupSource(row.commandLine), row.expected);
  }
  if (kept) {
    setenv("ZEMBRIN_SOURCE", kept->c_str(), 1);
  } else {
    unsetenv("ZEMBRIN_SOURCE");
  }
}

TEST(SourceSwitch, PressingTheLabelSwitchesShowsAndSavesTheSource) {
  MainForm form;
  std::vector<DataSource> saved;
  SourceSwitch source(DataSource::kClassic, [&](DataSource s) { saved.push_back(s); });
  EntryPoints entries;
  QueryState state;
  entries.ToggleSource = [&] { source.Toggle(form, state.status); };
  ConnectHandlers(form, state, entries);
  source.Show(form, state.status);
  EXPECT_EQ(form.标签_数据源.Caption(), Gbk(u8"数据源: 经典"));
  EXPECT_EQ(form.标签_通道显示.Caption(), "");

  QTest::mousePress(form.标签_数据源.Widget(), Qt::LeftButton);
  EXPECT_TRUE(source.Live());
  EXPECT_EQ(form.标签_数据源.Caption(), Gbk(u8"数据源: 实时"));
  EXPECT_EQ(form.标签_通道显示.Caption(), Gbk(u8"实时数据源"));

  QTest::mousePress(form.标签_数据源.Widget(), Qt::LeftButton);
  EXPECT_EQ(source.Current(), DataSource::kClassic);
  EXPECT_EQ(saved, (std::vector<DataSource>{DataSource::kLive, DataSource::kClassic}));
}

}  // namespace
}  // namespace zembrin
