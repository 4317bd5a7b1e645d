// SPDX-License-Identifier: GPL-3.0-or-later
// The window in live mode with the store while the services defend themselves: stored figures
// are marked offline from the moment they show, whatever else the status line says, and a host
// that keeps dropping the connection rests: the status line says until when, in China time,
// and the store answers instead of it.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "shell/Handlers.h"
#include "shell/SourceSwitch.h"
#include "shell/WindowPages.h"
#include "sources/LiveFetch.h"
#include "sources/WindowStore.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/FlowResults.h"
#include "tests/support/FormFixture.h"
#include "text/Gbk.h"
#include "views/StatusLine.h"

namespace zembrin {
namespace {

// 2026-12-11 10:00:00 in China.
constexpr long long kTenOClock = 1796954400;

TEST(StatusCaption, PutsTheOfflineMarkFirstAndTheRestBeforeThePause) {
  const StoredMark mark{"2026-12-10", std::nullopt};
  const long long elevenFortyTwo = kTenOClock + 102 * 60 + 59;
  const struct {
    StatusLine status;
    const char8_t* caption;
  } cases[] = {
      {{Gbk(u8"实时数据源"), std::nullopt, 0, std::nullopt}, u8"实时数据源"},
      {{Gbk(u8"实时数据源"), std::nullopt, 6500, std::nullopt}, u8"实时源 退避 7 秒"},
      {{Gbk(u8"实时数据源"), std::nullopt, 0, elevenFortyTwo}, u8"实时源 暂停至 11:42"},
      {{Gbk(u8"实时数据源"), std::nullopt, 6500, elevenFortyTwo}, u8"实时源 暂停至 11:42"},
      {{Gbk(u8"实时数据源"), mark, 0, std::nullopt}, u8"离线 截至 2026-12-10"},
      {{Gbk(u8"实时数据源"), mark, 6500, std::nullopt}, u8"离线 截至 2026-12-10 · 退避 7 秒"},
      {{Gbk(u8"实时数据源"), mark, 6500, elevenFortyTwo},
       u8"离线 截至 2026-12-10 · 实时源 暂停至 11:42"},
      {{Text(), mark, 0, kTenOClock + 14 * 3600}, u8"离线 截至 2026-12-10 · 实时源 暂停至 00:00"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(reinterpret_cast<const char*>(row.caption));
    EXPECT_EQ(StatusCaption(row.status), Gbk(row.caption));
  }
}

live::LiveHosts HostsAt(const std::string& hostPort, int port) {
  live::LiveHosts hosts;
  for (const live::HostVariable& variable : live::kHostVariables) {
    hosts.*variable.base = "http://" + hostPort;
  }
  // The quote stations under another name of the same simulator: another host to the pacer, so
  // that their answers do not break the history host's row of drops.
  hosts.quote1 = hosts.quote2 = "http://localhost:" + std::to_string(port);
  return hosts;
}

// A clock that moves only when the fetcher waits, whose time of day starts at 10:00 in China;
// `onWait` runs after each wait.
LiveClock WatchedClock(LiveMillis& now, std::function<void()>& onWait) {
  return LiveClock{[&now] { return now; },
                   [&now, &onWait](LiveMillis ms, std::stop_token) -> QCoro::Task<bool> {
                     now += ms;
                     if (onWait) onWait();
                     co_return true;
                   },
                   [&now] { return kTenOClock + now / 1000; }};
}

class DefendedWindow : public testing::FormWithSimulator {
 protected:
  void SetUp() override {
    FormWithSimulator::SetUp();
    std::string pattern = ::testing::TempDir() + "zembrin-defended-window-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    WindowStoreOptions options;
    options.now = [] { return store::ChinaSeconds(2026, 12, 11, 14, 0); };  // in session
    store = std::make_unique<WindowStore>(store::StoreLocation{true, folder + "/market.sqlite", {}},
                                          options);
    fetcher.emplace(HostsAt(simulator.HostPort(), simulator.Port()), WatchedClock(now, onWait));
    pages.emplace(form, state, source, sites, *fetcher, store.get());
    OnMainWindowCreated(form, *pages);
    source.Show(form, state.status);
    TypeCode("600000");
  }
  void TearDown() override {
    pages->StopGraphics();
    store.reset();
    FormWithSimulator::TearDown();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  void Query() { QCoro::waitFor(OnQueryClicked(form, state, *pages)); }
  Text Caption() const { return form.标签_通道显示.Caption(); }
  long long HistoryRequests() const {
    long long count = 0;
    for (const sim::LoggedRequest& request : simulator.RequestLog()) {
      count += request.site == "livehistory" ? 1 : 0;
    }
    return count;
  }

  std::string folder;
  std::unique_ptr<WindowStore> store;
  LiveMillis now = 0;
  std::function<void()> onWait;
  std::optional<LiveFetcher> fetcher;
  SourceSwitch source{DataSource::kLive, nullptr};
  std::optional<WindowPages> pages;  // after the fetcher, whose sinks it clears
};

TEST_F(DefendedWindow, StoredRowsAreMarkedOfflineWhileTheQuotesStillWait) {
  // The quote stations' host failed once: the next quote waits out its pause.
  ASSERT_TRUE(simulator.SetFault("livequote1", "empty", -1, 1));
  Query();
  // Kept before the history host turns away: the test's clock stands still, the writer does not.
  store->Flush();
  const Text newest = form.高级表格.CellText(1, 0);
  ASSERT_EQ(newest, testing::kFixtureDate);
  ASSERT_EQ(Caption(), LiveReadingStatus());

  ASSERT_TRUE(simulator.SetFault("livehistory", "empty"));
  testing::EmptyFlowGrid(form);
  std::vector<Text> captionsWithRows;
  onWait = [&] {
    if (form.高级表格.CellText(1, 0) == newest) captionsWithRows.push_back(Caption());
  };
  Query();
  onWait = nullptr;
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(form.高级表格.CellText(1, 0), newest);
  ASSERT_FALSE(captionsWithRows.empty()) << "the quotes waited after the stored rows showed";
  for (const Text& caption : captionsWithRows) {
    EXPECT_EQ(caption.rfind(Gbk(u8"离线 截至 2026-12-11"), 0), 0u) << caption;
  }
  EXPECT_EQ(Caption().rfind(Gbk(u8"离线 截至 2026-12-11"), 0), 0u) << Caption();
}

TEST_F(DefendedWindow, AHostThatKeepsDroppingRestsAndTheStoreAnswersInstead) {
  Query();
  // Kept before the host starts dropping: the test's clock stands still, the writer does not.
  store->Flush();
  const Text newest = form.高级表格.CellText(1, 0);
  const Text oldestNet = form.高级表格.CellText(5, 9);
  ASSERT_EQ(newest, testing::kFixtureDate);

  ASSERT_TRUE(simulator.SetFault("livehistory", "reset"));
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    testing::EmptyFlowGrid(form);
    Query();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(form.高级表格.CellText(1, 0), newest);
    EXPECT_EQ(Caption().rfind(Gbk(u8"离线 截至 2026-12-11"), 0), 0u) << Caption();
  }
  // Three drops within seconds of 10:00: five minutes' rest.
  const Text rested = Gbk(u8"离线 截至 2026-12-11 · 实时源 暂停至 10:05");
  EXPECT_EQ(Caption(), rested);
  const long long asked = HistoryRequests();
  EXPECT_EQ(asked, 4);

  // The host is answering again, but resting it is not asked; the store answers.
  simulator.ClearFaults();
  testing::EmptyFlowGrid(form);
  Query();
  EXPECT_EQ(HistoryRequests(), asked);
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(form.高级表格.CellText(1, 0), newest);
  EXPECT_EQ(form.高级表格.CellText(5, 9), oldestNet);
  EXPECT_EQ(Caption(), rested);

  // After the rest, the service again, and the status lets go of both marks.
  now += live::HostPacer::kFirstRest;
  Query();
  EXPECT_EQ(HistoryRequests(), asked + 1);
  EXPECT_EQ(Caption(), LiveReadingStatus());
}

}  // namespace
}  // namespace zembrin
