// SPDX-License-Identifier: GPL-3.0-or-later
// A recorded run replayed: a live session against the in-process simulator is recorded, then the
// same session runs again from the folder with the simulator gone, each run in a store of its
// own as main() gives it, and the window shows the same. A recording asks the services even for
// what the store holds, so that the folder holds what a replay will ask for.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QLabel>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "shell/Handlers.h"
#include "shell/SourceSwitch.h"
#include "shell/WindowPages.h"
#include "sources/LiveFetch.h"
#include "sources/WindowStore.h"
#include "store/StorePath.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/FlowResults.h"
#include "tests/support/FormFixture.h"
#include "tests/support/SteppedClock.h"
#include "web/ReplyTape.h"

namespace zembrin {
namespace {

namespace fs = std::filesystem;

live::LiveHosts SimulatedLiveHosts(const std::string& hostPort) {
  return live::ReadLiveHosts(
             [&](std::string_view name) -> std::optional<Text> {
               if (name == live::kLiveAllVariable) return hostPort;
               return std::nullopt;
             },
             LiveBaseOf)
      .hosts;
}

// The window as main() binds it in live mode, over `store`.
struct LiveWindowRun {
  LiveWindowRun(MainForm& form, QueryState& state, const SiteSettings& sites,
                const std::string& hostPort, WindowStore* store)
      : source(DataSource::kLive, nullptr) {
    fetcher.emplace(SimulatedLiveHosts(hostPort), testing::SteppedClock(pace));
    pages.emplace(form, state, source, sites, *fetcher, store);
    OnMainWindowCreated(form, *pages);
    source.Show(form, state.status);
  }
  ~LiveWindowRun() { pages->StopGraphics(); }

  LiveMillis pace = 0;
  std::optional<LiveFetcher> fetcher;
  SourceSwitch source;
  std::optional<WindowPages> pages;  // after the fetcher, whose sinks it clears
};

// Every text the window shows: each label, each cell of each grid, the notice board and the
// messages, in the order the window holds them.
std::vector<std::string> Shown(const MainForm& form, const testing::RecordingDialogs& dialogs) {
  std::vector<std::string> shown;
  const QWidget* window = form.窗口.Widget();
  for (const QLabel* label : window->findChildren<QLabel*>()) {
    shown.push_back(label->text().toStdString());
  }
  for (const QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
    const QAbstractItemModel* model = view->model();
    if (model == nullptr) continue;
    for (int row = 0; row < model->rowCount(); ++row) {
      for (int column = 0; column < model->columnCount(); ++column) {
        shown.push_back(model->data(model->index(row, column)).toString().toStdString());
      }
    }
  }
  shown.push_back(form.简单超文本框_通告.Content());
  for (const testing::RecordedMessage& message : dialogs.messages) shown.push_back(message.text);
  return shown;
}

void ChooseDays(MainForm& form, int days) {
  for (int i = 0; i < form.组合框1.ItemCount(); ++i) {
    if (form.组合框1.ItemValue(i) == days) form.组合框1.SetCurrentSelection(i);
  }
}

// A short session: a code's history twice (the second time from the store, were it asked
// first), the intraday flow of another, then each page of a third.
std::vector<std::vector<std::string>> Session(MainForm& form, QueryState& state,
                                              WindowActions& actions,
                                              const testing::RecordingDialogs& dialogs) {
  std::vector<std::vector<std::string>> seen;
  form.编辑框_股票代码.SetContent("600000");
  QCoro::waitFor(OnQueryClicked(form, state, actions));
  seen.push_back(Shown(form, dialogs));
  ChooseDays(form, 60);
  QCoro::waitFor(OnQueryClicked(form, state, actions));
  seen.push_back(Shown(form, dialogs));
  form.单选框_实时.SetSelected(true);
  form.单选框_历史.SetSelected(false);
  form.编辑框_股票代码.SetContent("000001");
  QCoro::waitFor(OnQueryClicked(form, state, actions));
  seen.push_back(Shown(form, dialogs));
  form.单选框_历史.SetSelected(true);
  form.单选框_实时.SetSelected(false);
  form.编辑框_股票代码.SetContent("600519");
  for (int page = 1; page <= 5; ++page) {
    form.高级选择夹1.SetCurrentPage(page);
    QCoro::waitFor(OnTabPageChanged(form, actions));
    seen.push_back(Shown(form, dialogs));
  }
  return seen;
}

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TapedWindow : public testing::FormWithSimulator {
 protected:
  void SetUp() override {
    FormWithSimulator::SetUp();
    std::string pattern = ::testing::TempDir() + "zembrin-taped-window-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    environment = [this](const std::string& name) -> std::optional<std::string> {
      if (name == "TMPDIR") return folder.string();
      return std::nullopt;
    };
  }
  void TearDown() override {
    SetReplyTape(nullptr);  // the tape is the process's: every test leaves the network in place
    FormWithSimulator::TearDown();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  // A run's store as main() makes it for a tape, at a time after the fixture day's close.
  std::unique_ptr<WindowStore> OpenStore(const store::StoreLocation& location) {
    WindowStoreOptions options;
    options.now = [] { return store::ChinaSeconds(2026, 12, 11, 20, 0); };
    return std::make_unique<WindowStore>(location, options);
  }
  // How many kept replies answer an address that contains `part`.
  int KeptFor(const fs::path& tape, std::string_view part) {
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(tape)) {
      const std::optional<TapedReply> taped = ParseTapeFile(Contents(entry.path()));
      if (taped && taped->url.find(part) != Text::npos) ++kept;
    }
    return kept;
  }

  fs::path folder;
  store::Environment environment;
};

TEST_F(TapedWindow, AReplayWithTheSimulatorGoneShowsWhatTheRecordedRunShowed) {
  const fs::path tape = folder / "run";
  std::string why;
  std::vector<std::vector<std::string>> recorded;
  {
    const store::ScratchStore scratch(environment);
    auto runStore = OpenStore(scratch.Location());
    SetReplyTape(RecordingTape(tape.string(), &why));
    ASSERT_EQ(why, "");
    LiveWindowRun run(form, state, sites, simulator.HostPort(), runStore.get());
    recorded = Session(form, state, *run.pages, dialogs);
    SetReplyTape(nullptr);
  }
  ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().text;
  EXPECT_EQ(KeptFor(tape, "fflow/daykline"), 2) << "the second history was asked again";
  simulator.Stop();

  MainForm replayed;
  testing::RecordingDialogs replayedDialogs;
  replayed.SetDialogs(&replayedDialogs);
  QueryState replayedState;
  int count = 0;
  SetReplyTape(ReplayingTape(tape.string(), &why, &count));
  ASSERT_EQ(why, "");
  ASSERT_GT(count, 8);
  std::vector<std::vector<std::string>> replay;
  {
    const store::ScratchStore scratch(environment);
    auto runStore = OpenStore(scratch.Location());
    LiveWindowRun run(replayed, replayedState, sites, simulator.HostPort(), runStore.get());
    replay = Session(replayed, replayedState, *run.pages, replayedDialogs);
  }
  replayed.SetDialogs(nullptr);
  ASSERT_EQ(replay.size(), recorded.size());
  for (std::size_t step = 0; step < recorded.size(); ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    EXPECT_EQ(replay[step], recorded[step]);
  }
  // What was compared is the simulator's data, not two empty windows.
  EXPECT_NE(std::find(recorded[1].begin(), recorded[1].end(), testing::kFixtureDate),
            recorded[1].end());
  EXPECT_NE(std::find(recorded[2].begin(), recorded[2].end(), "15:00"), recorded[2].end());
  // Both runs' stores were their own, and are gone.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(TapedWindow, ARecordingAsksTheServiceForWhatTheStoreHolds) {
  // A store named for the run (ZEMBRIN_STORE) that holds the code's closed days already.
  const store::StoreLocation location{true, (folder / "market.sqlite").string(), {}};
  auto runStore = OpenStore(location);
  LiveWindowRun run(form, state, sites, simulator.HostPort(), runStore.get());
  form.编辑框_股票代码.SetContent("600000");
  QCoro::waitFor(OnQueryClicked(form, state, *run.pages));
  runStore->Flush();
  ASSERT_EQ(form.高级表格.CellText(1, 0), testing::kFixtureDate);

  const fs::path tape = folder / "run";
  std::string why;
  SetReplyTape(RecordingTape(tape.string(), &why));
  ASSERT_EQ(why, "");
  testing::EmptyFlowGrid(form);
  QCoro::waitFor(OnQueryClicked(form, state, *run.pages));
  EXPECT_EQ(form.高级表格.CellText(1, 0), testing::kFixtureDate);
  EXPECT_EQ(KeptFor(tape, "fflow/daykline"), 1);
}

}  // namespace
}  // namespace zembrin
