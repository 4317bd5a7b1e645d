// SPDX-License-Identifier: GPL-3.0-or-later
// A whole live main window against the simulator with its workspace, as the workspace's page
// tests use it: the store a file in a temporary folder, the settings a temporary file of their own.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>

#include "shell/Handlers.h"
#include "shell/Settings.h"
#include "shell/SourceSwitch.h"
#include "shell/WindowPages.h"
#include "shell/Workspace.h"
#include "sources/LiveFetch.h"
#include "sources/WindowStore.h"
#include "tests/support/FormFixture.h"
#include "tests/support/LiveHostsAt.h"
#include "tests/support/SettleQueries.h"
#include "tests/support/SteppedClock.h"

namespace zembrin::testing {

class WorkspaceWithSimulator : public FormWithSimulator {
 protected:
  void SetUp() override {
    FormWithSimulator::SetUp();
    ASSERT_TRUE(folder.isValid());
    fetcher.emplace(LiveHostsAt(simulator.HostPort()), SteppedClock(now));
    OpenWorkspace();
    OnMainWindowCreated(form, *windowPages);
  }
  void TearDown() override {
    SettleQueries();
    workspace.reset();
    if (windowPages) windowPages->StopGraphics();
    windowPages.reset();
    store.reset();
    FormWithSimulator::TearDown();
  }
  // A main window's workspace, as at a start (not built until it is needed), on the same store
  // file, which the window's live source reads too; the store's clock is `storeNow` when set.
  void OpenWorkspace() {
    workspace.reset();
    windowPages.reset();  // its live source reads the store
    store.reset();
    WindowStoreOptions options;
    if (storeNow) options.now = storeNow;
    store = std::make_unique<WindowStore>(
        store::StoreLocation{
            true, folder.filePath(QStringLiteral("market.sqlite")).toStdString(), {}},
        options);
    windowPages.emplace(form, state, source, sites, *fetcher, store.get());
    workspace = std::make_unique<Workspace>(form, state, *windowPages, source, sites, *fetcher,
                                            store.get(), settings);
  }

  QTemporaryDir folder;
  Settings settings = Settings::Temporary();
  LiveMillis now = 0;
  std::function<long long()> storeNow;
  std::optional<LiveFetcher> fetcher;
  SourceSwitch source{DataSource::kLive, nullptr};
  std::optional<WindowPages> windowPages;
  std::unique_ptr<WindowStore> store;
  std::unique_ptr<Workspace> workspace;
};

}  // namespace zembrin::testing
