// SPDX-License-Identifier: GPL-3.0-or-later
// The watchlist page of the workspace, bound: its view on the page, the panel behind it with the
// list kept in the store (or the settings without one), the page's import and export, its
// columns' widths, and a row opened on the main window's first page through the query button's
// handler.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "components/MainForm.h"
#include "queries/QueryState.h"
#include "queries/WatchPanel.h"
#include "shell/WindowActions.h"

class QWidget;

namespace zembrin {

class LiveFetcher;
class Settings;
class SourceSwitch;
class WatchView;
class WindowStore;
struct SiteSettings;

// The caption of the watchlist's page, the workspace's first.
inline constexpr std::u8string_view kWatchPageCaption = u8"自选股";

// Where the page keeps its list: the store's table when both of the store's connections are
// open, else the settings' copy, which the page then names on its status.
WatchStorage WatchStorageOf(WindowStore* store, Settings& settings);

// The import and export of the page's menu, once a file is chosen; `path` is the system's bytes
// of its name. Only a regular file is read; an export replaces the file whole or not at all.
// The outcome is said on the page's status.
void ImportWatchFile(WatchPanel& panel, const std::string& path);
void ExportWatchFile(WatchPanel& panel, const std::string& path);

class WatchPage {
 public:
  // Builds on `page`, which owns the controls. Everything handed in outlives the page; the
  // refresh reads the source `source` chooses (its sources served), and `sites` and `fetcher`
  // are those the window's sources read. Without a `store` the list is kept in `settings`, which
  // keep the interval and the columns' widths too.
  WatchPage(QWidget* page, MainForm& form, QueryState& state, WindowActions& actions,
            SourceSwitch& source, const SiteSettings& sites, LiveFetcher& fetcher,
            WindowStore* store, Settings& settings);
  ~WatchPage();
  WatchPage(const WatchPage&) = delete;
  WatchPage& operator=(const WatchPage&) = delete;

  WatchPanel& Panel();
  WatchView& View();
  // Told after each refresh of the list, with whether the live source answered it.
  using BatchFollower = std::function<void(const WatchBatch& batch, const std::vector<Text>& asked,
                                           long long now, bool live)>;
  void FollowBatches(BatchFollower follower);
  // While `wanted` says so, the list refreshes in trading hours with its page hidden too.
  void RefreshInBackground(std::function<bool()> wanted);

 private:
  struct Parts;
  void Open(const Text& code);

  MainForm& form_;
  QueryState& state_;
  WindowActions& actions_;
  std::unique_ptr<Parts> parts_;
};

}  // namespace zembrin
