// SPDX-License-Identifier: GPL-3.0-or-later
// What the program keeps between runs, in the user's settings file ("Zembrin", "zembrin"): every
// key it keeps, named here only, each read and written as its type. A value that does not read
// (an edited file) is the default, as if it had never been kept. The keys and the values' forms
// are those of the settings files already on users' disks; keep them so.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "components/WorkspaceWindow.h"
#include "shell/DataSource.h"
#include "sources/MarketSource.h"
#include "text/Text.h"

class QSettings;
class QTemporaryDir;

namespace zembrin {

// The cool-down a rule rests after firing, in minutes, as the settings may set it.
inline constexpr int kMinCoolDownMinutes = 1;
inline constexpr int kMaxCoolDownMinutes = 24 * 60;

class Settings {
 public:
  // The user's own settings.
  Settings();
  // An ini file at `path`, made when first written.
  explicit Settings(const QString& path);
  // An ini file in a temporary folder of its own, removed with it: a test's, shared with no
  // other test and never the user's.
  static Settings Temporary();
  ~Settings();
  Settings(Settings&& other) noexcept;
  // Takes the other's file; references to this object stay good.
  Settings& operator=(Settings&& other) noexcept;
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  // The source chosen in the window, as its name, whatever that is; nothing when none was.
  std::optional<std::string> SavedSource() const;
  // Written at once: a session that ends without closing the window still keeps the choice.
  void SaveSource(DataSource source);
  // The live sector page's boards and period; the first of each for one out of range.
  SectorChoice BoardChoice() const;
  void KeepBoardChoice(SectorChoice choice);

  // The watchlist's refresh interval in seconds, as its box offers them or not.
  int WatchInterval() const;
  void KeepWatchInterval(int seconds);
  // The watchlist's columns' widths, left to right; 0 for one that is not a number.
  std::vector<int> WatchColumnWidths() const;
  void KeepWatchColumnWidths(const std::vector<int>& widths);
  // The watchlist when the store cannot keep it. Read afresh and written at once, since another
  // window may edit it in between.
  std::vector<Text> WatchCodes();
  void KeepWatchCodes(const std::vector<Text>& codes);

  // The alert rules (alerts/RulesText) when the store cannot keep them, read afresh and written
  // at once; nothing when none were kept.
  std::optional<std::string> AlertRulesText();
  void KeepAlertRulesText(const std::string& text);
  // The alert log's lines when the store cannot keep them, read afresh and written at once.
  QStringList AlertLogLines();
  void KeepAlertLogLines(const QStringList& lines);
  bool AlertSound() const;
  void KeepAlertSound(bool on);
  // Set by editing the file only: bounded to [kMinCoolDownMinutes, kMaxCoolDownMinutes].
  long long AlertCoolDownSeconds() const;

  // The chart's days and price adjustment as their boxes' item data; nothing when none were kept
  // or what was does not read.
  std::optional<int> KlineDays() const;
  void KeepKlineDays(int days);
  std::optional<int> KlineAdjust() const;
  void KeepKlineAdjust(int adjust);

  // Where the workspace was left, and the window's way to read and keep it here.
  WindowPlace WorkspacePlace() const;
  void KeepWorkspacePlace(const WindowPlace& place);
  PlaceKeeping WorkspaceKeeping();

 private:
  Settings(std::unique_ptr<QTemporaryDir> folder, const QString& path);

  // Goes after the settings, which write their file as they go.
  std::unique_ptr<QTemporaryDir> folder_;
  std::unique_ptr<QSettings> settings_;
};

}  // namespace zembrin
