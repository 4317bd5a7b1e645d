// SPDX-License-Identifier: GPL-3.0-or-later
// The source the window reads: the command line's option as main receives it, and the label
// that shows the source and switches it, saving each choice.
#include <gtest/gtest.h>

#include <QTest>

#include <vector>

#include "components/MainForm.h"
#include "shell/EventBinding.h"
#include "shell/SourceSwitch.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

TEST(SourceArgument, ReadsTheOptionInEitherSpelling) {
  const struct {
    const char* name;
    std::vector<const char*> arguments;
    std::optional<std::string_view> expected;
  } rows[] = {
      {"none", {"zembrin"}, std::nullopt},
      {"separate value", {"zembrin", "--source", "live"}, "live"},
      {"joined value", {"zembrin", "--source=classic"}, "classic"},
      {"last one wins", {"zembrin", "--source=live", "--source", "classic"}, "classic"},
      {"option without its value", {"zembrin", "--source"}, std::nullopt},
      {"the program's name is no option", {"--source=live"}, std::nullopt},
      {"another option", {"zembrin", "--sources=live", "-platform", "offscreen"}, std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<char*> argv;
    for (const char* argument : row.arguments) argv.push_back(const_cast<char*>(argument));
    EXPECT_EQ(SourceArgument(argv), row.expected);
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
