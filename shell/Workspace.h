// SPDX-License-Identifier: GPL-3.0-or-later
// The workspace: the second, resizable window of the daily tools, with its pages (the watchlist
// first). It is built the first time it is needed, so that a run that never opens it pays
// nothing for it; the main window's ways to open it, and to add to its watchlist, are bound at
// once: the "工作台" button, F2, Ctrl+D and the "加入自选" entries of the code box's and the
// flow grid's menus. F1 in either window lists the keys of both. With alert rules switched on it
// is built (hidden) at once, since they are checked on the watchlist's refreshes.
#pragma once

#include <memory>

#include "components/MainForm.h"
#include "queries/QueryState.h"
#include "shell/WindowActions.h"

class QPushButton;
class QWidget;

namespace zembrin {

class AlertPage;
class KlinePage;
class LiveFetcher;
class RankingPage;
class Settings;
class SourceSwitch;
class WatchPage;
class WindowStore;
class WorkspaceWindow;
struct SiteSettings;

inline constexpr std::u8string_view kWorkspaceButtonCaption = u8"工作台";
// The keys of both windows, as F1 shows them (UTF-8).
std::u8string_view ShortcutList();

class Workspace {
 public:
  // Everything handed in outlives the workspace; `settings` keep its place and its pages'
  // choices.
  Workspace(MainForm& form, QueryState& state, WindowActions& actions, SourceSwitch& source,
            const SiteSettings& sites, LiveFetcher& fetcher, WindowStore* store,
            Settings& settings);
  ~Workspace();
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  // Built (once) and shown, raised and given the keyboard.
  void Open();
  bool Built() const { return window_ != nullptr; }
  // Built, but not shown: what the watchlist needs when a code is added from the main window.
  WorkspaceWindow& Window();
  WatchPage& Watch();
  AlertPage& Alerts();
  KlinePage& Kline();
  RankingPage& Ranking();
  QPushButton* Button() const { return button_; }

 private:
  void Build();
  void BindMainWindow();
  void AddShownCode();
  void ShowShortcuts();

  MainForm& form_;
  QueryState& state_;
  WindowActions& actions_;
  SourceSwitch& source_;
  const SiteSettings& sites_;
  LiveFetcher& fetcher_;
  WindowStore* store_;
  Settings& settings_;
  QPushButton* button_ = nullptr;
  std::unique_ptr<WorkspaceWindow> window_;
  std::unique_ptr<WatchPage> watch_;
  std::unique_ptr<AlertPage> alerts_;
  std::unique_ptr<KlinePage> kline_;
  std::unique_ptr<RankingPage> ranking_;
};

}  // namespace zembrin
