// SPDX-License-Identifier: GPL-3.0-or-later
// The watchlist page of the main window, bound: its view on the 自选股 tab page, the panel
// behind it with the list kept in the store (or the settings without one), Ctrl+D and the
// "加入自选" entries of the code box's and the flow grid's menus, the page's import and export,
// and a row opened on the first page through the query button's handler.
#pragma once

#include <memory>

#include "components/MainForm.h"
#include "queries/QueryState.h"
#include "queries/WatchPanel.h"
#include "shell/EntryPoints.h"

class QSettings;

namespace zembrin {

class LiveFetcher;
class SourceSwitch;
class WatchView;
class WindowStore;
struct SiteSettings;

// The caption of the watchlist's tab page, after the designed ones.
inline constexpr std::u8string_view kWatchPageCaption = u8"自选股";

// Where the page keeps its list: the store's table when both of the store's connections are
// open, else the settings' copy, which the page then names on its status.
WatchStorage WatchStorageOf(WindowStore* store, QSettings& settings);

// The import and export of the page's menu, once a file is chosen; `path` is the system's bytes
// of its name. Only a regular file is read; an export replaces the file whole or not at all.
// The outcome is said on the page's status.
void ImportWatchFile(WatchPanel& panel, const std::string& path);
void ExportWatchFile(WatchPanel& panel, const std::string& path);

class WatchPage {
 public:
  // Everything handed in outlives the page; without a `store` the list is kept in `settings`
  // (the program's own when null), which keep the interval too.
  WatchPage(MainForm& form, QueryState& state, const EntryPoints& entries,
            const SourceSwitch& source, const SiteSettings& sites, LiveFetcher& fetcher,
            WindowStore* store, QSettings* settings = nullptr);
  ~WatchPage();
  WatchPage(const WatchPage&) = delete;
  WatchPage& operator=(const WatchPage&) = delete;

  WatchPanel& Panel();
  WatchView& View();
  // The tab page's index on 高级选择夹1, -1 when the design has none.
  int PageIndex() const { return pageIndex_; }

 private:
  struct Parts;
  void Open(const Text& code);
  void BindMenus();

  MainForm& form_;
  QueryState& state_;
  const EntryPoints& entries_;
  int pageIndex_ = -1;
  std::unique_ptr<Parts> parts_;
};

}  // namespace zembrin
