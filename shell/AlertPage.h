// SPDX-License-Identifier: GPL-3.0-or-later
// The alert page of the workspace, bound: its view on the page, the book of rules checked after
// each refresh of the watchlist, the desktop told of what fired (a notification, else a tray
// message, else the rule's row marked), the day's log, and the rules and log kept in the store
// (or the settings without one). The watchlist's menu opens the rule dialog through it, and a
// rule on a code not watched adds the code to the watchlist, which is what gets refreshed.
#pragma once

#include <QDBusConnection>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "alerts/AlertBook.h"
#include "components/AlertRuleDialog.h"
#include "components/MainForm.h"
#include "queries/QueryState.h"
#include "shell/AlertStorage.h"
#include "shell/WindowActions.h"
#include "views/AlertView.h"

class QWidget;

namespace zembrin {

class DesktopNotifier;
class Settings;
class SourceSwitch;
class TrayMessages;
class WatchPage;
class WindowStore;

// The caption of the alert page, the workspace's second.
inline constexpr std::u8string_view kAlertPageCaption = u8"预警";

struct AlertPageOptions {
  std::function<long long()> now;  // unix seconds; the refresh's own time when empty
  // Whether figures are of the current session; the market's hours when empty.
  std::optional<alerts::SessionRule> session;
  std::optional<QDBusConnection> bus;  // the session bus when empty
};

class AlertPage {
 public:
  // Builds on `page`, which owns the controls, and follows `watch`'s refreshes and menu.
  // Everything handed in outlives the page; `settings` keep the sound and the cool-down, and
  // the rules and log when there is no `store`.
  AlertPage(QWidget* page, WatchPage& watch, MainForm& form, QueryState& state,
            WindowActions& actions, SourceSwitch& source, WindowStore* store, Settings& settings,
            AlertPageOptions options = {});
  ~AlertPage();
  AlertPage(const AlertPage&) = delete;
  AlertPage& operator=(const AlertPage&) = delete;

  AlertView& View() { return view_; }
  const alerts::AlertBook& Book() const { return book_; }
  DesktopNotifier& Notifier() { return *notifier_; }

  // The rule dialog for a new rule on `code`, opened over `parent`; null (and said on the status)
  // for a text that is no code.
  AlertRuleDialog* OpenNewRule(QWidget* parent, std::string_view code);
  // What 确定 gives.
  void AddRule(const Text& code, const AlertRuleDraft& draft);
  void EditRule(alerts::AlertId id, const AlertRuleDraft& draft);
  // After each refresh of the watchlist.
  void Check(const WatchBatch& batch, const std::vector<Text>& asked, long long now, bool live);

 private:
  long long Now(long long fallback) const;
  alerts::AlertSource Source() const;
  void ShowRules(long long now);
  void ShowTodaysLog(long long now);
  void Fired(std::vector<alerts::AlertEvent> events, long long now);
  void Toggle(const std::vector<alerts::AlertId>& ids);
  void Remove(const std::vector<alerts::AlertId>& ids);
  void Open(const Text& code);
  void Edit(alerts::AlertId id);
  void Tell(const Text& caption);
  Text NameOf(const Text& code) const;

  MainForm& form_;
  QueryState& state_;
  WindowActions& actions_;
  WatchPage& watch_;
  SourceSwitch& source_;
  Settings& settings_;
  AlertPageOptions options_;
  AlertView view_;
  AlertStorage storage_;
  alerts::AlertBook book_;
  std::unique_ptr<TrayMessages> tray_;
  std::unique_ptr<DesktopNotifier> notifier_;
  std::unordered_map<Text, Text> names_;  // GBK, from the listing and the quotes
  std::unordered_set<Text> marked_;       // codes fired with nothing else to tell them
  long long logDay_ = -1;                 // the China day the log grid shows
  long long lastNow_ = 0;
  int sourceFollower_ = -1;
};

}  // namespace zembrin
