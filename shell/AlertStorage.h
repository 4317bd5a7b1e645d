// SPDX-License-Identifier: GPL-3.0-or-later
// Where the alert rules and their log are kept between runs: the store's tables, written
// through the store's writer, or the settings when the store cannot be used. Each change is sent
// as the edit it is (one rule saved or removed, the events just fired), never as the whole set.
#pragma once

#include <functional>
#include <vector>

#include "alerts/AlertRule.h"
#include "text/Text.h"
#include "views/AlertModels.h"

namespace zembrin {

class Settings;
class WindowStore;

// The log keeps what fired in the last thirty days.
inline constexpr long long kAlertLogSeconds = 30LL * 86400;
// The settings' copy of the log is bounded as the rules are: past that, the oldest go.
inline constexpr std::size_t kMaxSettingsLogEvents = 5000;

struct AlertStorage {
  std::function<std::vector<alerts::AlertRule>()> loadRules;
  std::function<void(const alerts::AlertRule& rule)> saveRule;  // added, or replacing its id
  std::function<void(alerts::AlertId id)> removeRule;
  // What fired from `since` (unix seconds) on, oldest first.
  std::function<std::vector<AlertLogRow>(long long since)> loadLog;
  // Appends, and drops what fired before `keepFrom`.
  std::function<void(std::vector<AlertLogRow> rows, long long keepFrom)> addLog;
  // Said before the page's status when the rules shown are not the ones the store keeps (GBK).
  Text note;
};

// The store's tables when both of the store's connections are open, else the settings.
AlertStorage AlertStorageOf(WindowStore* store, Settings& settings);
// Some rule kept there is switched on: it wants the watchlist refreshed from the start.
bool KeepsRulesOn(WindowStore* store, Settings& settings);

}  // namespace zembrin
