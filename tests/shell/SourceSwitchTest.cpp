// SPDX-License-Identifier: GPL-3.0-or-later
// The source the window reads: the command line's choice at the start, and the label that shows
// the source and switches it, saving each choice.
#include <gtest/gtest.h>

#include <QTest>

#include <optional>
#include <string>
#include <vector>

#include "components/MainForm.h"
#include "live/Readers.h"
#include "shell/Environment.h"
#include "shell/EventBinding.h"
#include "shell/Settings.h"
#include "shell/SourceSwitch.h"
#include "shell/WindowPages.h"
#include "sources/LiveFetch.h"
#include "tests/support/RecordingActions.h"
#include "tests/support/SteppedClock.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

// The source the command line read is the one the start uses, over the environment.
TEST(StartupSource, TheCommandLinesSourceWins) {
  const Settings settings = Settings::Temporary();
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
    const Environment environment([&row](std::string_view name) -> std::optional<std::string> {
      if (name == "ZEMBRIN_SOURCE") return row.environment;
      return std::nullopt;
    });
    EXPECT_EQ(StartupSource(row.commandLine, environment, settings), row.expected);
  }
}

TEST(SourceSwitch, PressingTheLabelSwitchesShowsAndSavesTheSource) {
  MainForm form;
  std::vector<DataSource> saved;
  SourceSwitch source(DataSource::kClassic, [&](DataSource s) { saved.push_back(s); });
  testing::RecordingActions actions;
  QueryState state;
  actions.effects["ToggleSource"] = [&] { source.Toggle(form, state.status); };
  ConnectHandlers(form, state, actions);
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

// A live request that fails tells the status line of its host's pause, but only while the live
// source is the one read: a request still under way when the user chose classic stays silent.
TEST(SourceSwitch, TheClassicStatusLineNeverShowsALivePause) {
  MainForm form;
  QueryState state;
  SourceSwitch source(DataSource::kClassic, {});
  LiveMillis now = 0;
  LiveFetcher fetcher(live::LiveHosts{}, testing::SteppedClock(now),
                      [](Request, ReplyDigest) -> QCoro::Task<Reply> {
                        co_return Reply{0, {}, "", FetchError::kDeadSite};
                      });
  const SiteSettings sites;
  WindowPages pages(form, state, source, sites, fetcher);
  ConnectHandlers(form, state, pages);
  const auto failingRead = [&] {
    QCoro::waitFor(fetcher.Read<live::SecurityPage>(live::LiveService::kQuoteStation1,
                                                    Text("http://quote.test/q"), {},
                                                    &live::ReadSecurityPage));
  };
  const struct {
    const char* name;
    bool pressFirst;
    const char8_t* shown;
  } steps[] = {
      {"classic: nothing of the live pause", false, u8""},
      {"switched to live: the pause is told", true, u8"实时源 退避"},
      {"back to classic: the pause is gone and stays gone", true, u8""},
  };
  source.Show(form, state.status);
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.pressFirst) QTest::mousePress(form.标签_数据源.Widget(), Qt::LeftButton);
    failingRead();
    const Text caption = form.标签_通道显示.Caption();
    const Text expected = Gbk(step.shown);
    if (expected.empty()) {
      EXPECT_EQ(caption.find(Gbk(u8"实时")), Text::npos);
      EXPECT_EQ(state.status.backOffLeft, 0);
    } else {
      EXPECT_EQ(caption.rfind(expected, 0), 0u);
    }
  }
}

}  // namespace
}  // namespace zembrin
