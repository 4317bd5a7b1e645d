// SPDX-License-Identifier: GPL-3.0-or-later
// The settings kept between runs: what is kept comes back from the file, a file written by an
// earlier build reads the same, a value an edited file spoils reads as the default, and two test
// instances never see each other's values. The environment a start reads is the one handed in.
#include <gtest/gtest.h>

#include <QRect>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "alerts/AlertBook.h"
#include "shell/Environment.h"
#include "shell/ProgramSetup.h"
#include "shell/Settings.h"
#include "views/WatchView.h"

namespace zembrin {
namespace {

// Each value kept by one instance and read by another on the same file, as by the next start.
TEST(Settings, WhatIsKeptComesBackAtTheNextStart) {
  // The row ends in a name holding a comma, so the round trip must bring back each list entry
  // whole, with its inner comma and non-ASCII text intact, and not split at commas when the list
  // is written to the file.
  const QStringList log = {QStringLiteral("1700000000,1700000000,1,600519,0,1800,1812.5,") +
                           QString::fromUtf8("贵州茅台, 白酒")};
  // Each row writes through one Settings and reads through another on the same file; the name goes
  // to SCOPED_TRACE so a failure names its row.
  const struct {
    const char* name;
    std::function<void(Settings&)> keep;
    std::function<void(Settings&)> check;
  } cases[] = {
      {"the source", [](Settings& s) { s.SaveSource(DataSource::kClassic); },
       [](Settings& s) { EXPECT_EQ(s.SavedSource(), std::optional<std::string>("classic")); }},
      {"the board choice",
       [](Settings& s) {
         // Kind and period are kept together and compared as one SectorChoice, so both must come
         // back.
         s.KeepBoardChoice({live::BoardKind::kRegion, live::FlowPeriod::kTenDays});
       },
       [](Settings& s) {
         EXPECT_EQ(s.BoardChoice(),
                   (SectorChoice{live::BoardKind::kRegion, live::FlowPeriod::kTenDays}));
       }},
      {"the watchlist's interval", [](Settings& s) { s.KeepWatchInterval(30); },
       [](Settings& s) { EXPECT_EQ(s.WatchInterval(), 30); }},
      {"the watchlist's widths",
       [](Settings& s) {
         // A zero between two widths must come back in its place, not be dropped; the order counts
         // because the whole vector is compared.
         s.KeepWatchColumnWidths({80, 0, 120});
       },
       [](Settings& s) {
         EXPECT_EQ(s.WatchColumnWidths(), (std::vector<int>{80, 0, 120}));
       }},
      {"the watchlist",
       [](Settings& s) {
         // The codes are compared as a vector, so they must come back in the order they were kept.
         s.KeepWatchCodes({"600519", "000001"});
       },
       [](Settings& s) {
         EXPECT_EQ(s.WatchCodes(), (std::vector<Text>{"600519", "000001"}));
       }},
      {"an emptied watchlist", [](Settings& s) { s.KeepWatchCodes({}); },
       [](Settings& s) { EXPECT_TRUE(s.WatchCodes().empty()); }},
      {"the rules, lines and all",
       [](Settings& s) { s.KeepAlertRulesText("1,600519,0,1800,0,0\n2,000001,1,10,1,0\n"); },
       [](Settings& s) {
         // The whole text is compared, trailing newline included, so the rules come back exactly
         // as kept; the next row checks that an empty text still reads as a value and not as
         // nullopt.
         EXPECT_EQ(s.AlertRulesText(),
                   std::optional<std::string>("1,600519,0,1800,0,0\n2,000001,1,10,1,0\n"));
       }},
      {"rules kept empty, still kept", [](Settings& s) { s.KeepAlertRulesText(""); },
       [](Settings& s) { EXPECT_EQ(s.AlertRulesText(), std::optional<std::string>("")); }},
      {"the log, a name with a comma", [&log](Settings& s) { s.KeepAlertLogLines(log); },
       [&log](Settings& s) { EXPECT_EQ(s.AlertLogLines(), log); }},
      {"the sound", [](Settings& s) { s.KeepAlertSound(true); },
       [](Settings& s) { EXPECT_TRUE(s.AlertSound()); }},
      {"the chart's days and adjustment",
       [](Settings& s) {
         s.KeepKlineDays(250);
         // KlineAdjust returns an optional, so a kept 0 must read as optional(0) and stay distinct
         // from nothing kept.
         s.KeepKlineAdjust(0);
       },
       [](Settings& s) {
         // Both chart values are optional; the next test shows a stored non-number reads as
         // nullopt.
         EXPECT_EQ(s.KlineDays(), std::optional<int>(250));
         EXPECT_EQ(s.KlineAdjust(), std::optional<int>(0)) << "a kept 0 is kept";
       }},
      {"the workspace's place",
       [](Settings& s) {
         // A negative left edge must survive the round trip, and the maximised flag is kept
         // alongside the geometry.
         s.KeepWorkspacePlace({QRect(-300, 40, 700, 400), true});
       },
       [](Settings& s) {
         const WindowPlace place = s.WorkspacePlace();
         EXPECT_EQ(place.geometry, QRect(-300, 40, 700, 400));
         EXPECT_TRUE(place.maximised);
       }},
  };
  // Each row gets its own temporary folder, so no row reads what another kept; QTemporaryDir
  // removes the folder when the iteration ends.
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("settings.ini"));
    {
      // The inner scope destroys first before next is made, as a process ending before the next
      // start would.
      Settings first(path);
      row.keep(first);
    }
    // A second instance on the same path stands in for the next start.
    Settings next(path);
    row.check(next);
  }
}

// A file as an earlier build wrote it, or as a user edited it. The keys are the files' own:
// renaming one loses every user's setting.
TEST(Settings, AFileKeptBeforeReadsAndWhatDoesNotReadIsTheDefault) {
  // Each row writes one raw key and value through QSettings, bypassing Settings' own writers, so
  // the key names and value formats the reader accepts are fixed here; for example,
  // alerts/coolDownMinutes 45 reads as 2700 seconds, 0 is raised to the minimum, 100000 is lowered
  // to the maximum, and a non-number gives the alerts default.
  const struct {
    const char* name;
    const char* key;
    QVariant stored;
    std::function<void(Settings&)> check;
  } cases[] = {
      {"a source", "source", QStringLiteral("live"),
       [](Settings& s) { EXPECT_EQ(s.SavedSource(), std::optional<std::string>("live")); }},
      {"an empty source", "source", QString(),
       [](Settings& s) { EXPECT_EQ(s.SavedSource(), std::nullopt); }},
      {"a board kind", "sectorBoards", 1,
       [](Settings& s) { EXPECT_EQ(s.BoardChoice().kind, live::BoardKind::kConcept); }},
      {"a board kind past the last", "sectorBoards", 3,
       [](Settings& s) { EXPECT_EQ(s.BoardChoice(), SectorChoice{}); }},
      {"a negative period", "sectorDays", -1,
       [](Settings& s) { EXPECT_EQ(s.BoardChoice(), SectorChoice{}); }},
      {"a period that is no number", "sectorDays", QStringLiteral("ten"),
       [](Settings& s) { EXPECT_EQ(s.BoardChoice(), SectorChoice{}); }},
      {"an interval that is no number", "watchlist/interval", QStringLiteral("soon"),
       [](Settings& s) { EXPECT_EQ(s.WatchInterval(), kDefaultWatchInterval); }},
      {"a width that is no number", "watchlist/columnWidths",
       QStringList{QStringLiteral("80"), QStringLiteral("x"), QStringLiteral("120")},
       [](Settings& s) {
         // A width that is no number reads as 0 in its place instead of being dropped, so
         // {"80","x","120"} gives {80,0,120} and the later columns keep their widths.
         EXPECT_EQ(s.WatchColumnWidths(), (std::vector<int>{80, 0, 120}));
       }},
      {"a watchlist", "watchlist/codes", QStringList{QStringLiteral("600519")},
       [](Settings& s) { EXPECT_EQ(s.WatchCodes(), std::vector<Text>{"600519"}); }},
      {"rules", "alerts/rules", QStringLiteral("1,600519,0,1800,0,0\n"),
       [](Settings& s) {
         // The stored rule text comes back exactly, newline included.
         EXPECT_EQ(s.AlertRulesText(), std::optional<std::string>("1,600519,0,1800,0,0\n"));
       }},
      {"a log", "alerts/log", QStringList{QStringLiteral("a line")},
       [](Settings& s) { EXPECT_EQ(s.AlertLogLines(), QStringList{QStringLiteral("a line")}); }},
      {"the sound", "alerts/sound", true, [](Settings& s) { EXPECT_TRUE(s.AlertSound()); }},
      {"a cool-down", "alerts/coolDownMinutes", 45,
       [](Settings& s) { EXPECT_EQ(s.AlertCoolDownSeconds(), 45 * 60); }},
      {"a cool-down of none", "alerts/coolDownMinutes", 0,
       [](Settings& s) { EXPECT_EQ(s.AlertCoolDownSeconds(), kMinCoolDownMinutes * 60); }},
      {"a cool-down of months", "alerts/coolDownMinutes", 100000,
       [](Settings& s) { EXPECT_EQ(s.AlertCoolDownSeconds(), kMaxCoolDownMinutes * 60); }},
      {"a cool-down that is no number", "alerts/coolDownMinutes", QStringLiteral("long"),
       [](Settings& s) { EXPECT_EQ(s.AlertCoolDownSeconds(), alerts::kDefaultCoolDownSeconds); }},
      {"chart days", "kline/days", 60,
       [](Settings& s) { EXPECT_EQ(s.KlineDays(), std::optional<int>(60)); }},
      {"chart days that are no number", "kline/days", QStringLiteral("many"),
       [](Settings& s) { EXPECT_EQ(s.KlineDays(), std::nullopt); }},
      {"an adjustment", "kline/adjust", 1,
       [](Settings& s) { EXPECT_EQ(s.KlineAdjust(), std::optional<int>(1)); }},
      {"an empty adjustment", "kline/adjust", QString(),
       [](Settings& s) { EXPECT_EQ(s.KlineAdjust(), std::nullopt); }},
      {"a place", "workspace/geometry", QRect(100, 80, 700, 400),
       [](Settings& s) { EXPECT_EQ(s.WorkspacePlace().geometry, QRect(100, 80, 700, 400)); }},
      {"a place that is no rectangle", "workspace/geometry", QStringLiteral("left"),
       [](Settings& s) { EXPECT_TRUE(s.WorkspacePlace().geometry.isNull()); }},
      {"maximised", "workspace/maximised", true,
       [](Settings& s) { EXPECT_TRUE(s.WorkspacePlace().maximised); }},
  };
  // A fresh folder for each row keeps one row's key from reaching the next.
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("settings.ini"));
    {
      // The ini format matches what Settings reads; a key with a slash such as watchlist/interval
      // lands in a [watchlist] section.
      QSettings earlier(path, QSettings::IniFormat);
      // The raw QVariant is stored as given, so strings, string lists, numbers and rectangles each
      // go through QSettings' own encoding.
      earlier.setValue(QString::fromLatin1(row.key), row.stored);
    }
    // The QSettings writer was destroyed in the block above, which writes its changes to the file
    // before this reader opens it.
    Settings settings(path);
    row.check(settings);
  }
}

// Each test's settings are its own: nothing one keeps is seen by another, nor by the next one
// made in the same place.
TEST(Settings, TemporarySettingsShareNothing) {
  // Each Temporary() call has its own backing store.
  Settings first = Settings::Temporary();
  Settings second = Settings::Temporary();
  first.SaveSource(DataSource::kClassic);
  first.KeepWatchCodes({"600519"});
  first.KeepAlertRulesText("1,600519,0,1800,0,0\n");
  // The second instance sees none of the first's values: absent source and rules read as nullopt
  // and the codes as empty, the same as a never-written file.
  EXPECT_EQ(second.SavedSource(), std::nullopt);
  EXPECT_TRUE(second.WatchCodes().empty());
  EXPECT_EQ(second.AlertRulesText(), std::nullopt);

  // kept aliases the object, so the assignment below replaces what is behind the reference rather
  // than the reference itself.
  Settings& kept = first;
  // Assigning a fresh Temporary into the same object must bring an empty store with it; the values
  // kept before must not leak through.
  first = Settings::Temporary();
  EXPECT_EQ(kept.SavedSource(), std::nullopt) << "a new file behind the same reference";
  EXPECT_TRUE(kept.WatchCodes().empty());
}

// The start reads the sites, the live hosts and the cookie file from the environment it is
// handed, never from the process's own.
TEST(StartSettings, ReadTheEnvironmentHandedIn) {
  // Each row lists the only variables its environment knows; any other name reads as absent.
  const struct {
    const char* name;
    std::map<std::string, std::string> variables;
    std::function<void(const StartSettings&)> check;
  } cases[] = {
      {"a site",
       {{"ZEMBRIN_SITE_A", "127.0.0.1:9999"}},
       [](const StartSettings& start) { EXPECT_EQ(start.sites.siteA, "127.0.0.1:9999"); }},
      {"a refused site",
       {{"ZEMBRIN_QUOTE_1", "host:abc"}},
       [](const StartSettings& start) {
         // A refused value is reported in problems as NAME=value, and quote1 keeps the
         // SiteSettings default instead of the refused value.
         EXPECT_NE(start.problems.find("ZEMBRIN_QUOTE_1=host:abc"), std::string::npos);
         EXPECT_EQ(start.sites.quote1, SiteSettings().quote1);
       }},
      {"every live host",
       {{"ZEMBRIN_LIVE_ALL", "http://127.0.0.1:9998"}},
       [](const StartSettings& start) {
         // The single ZEMBRIN_LIVE_ALL variable reaches both the history and the push hosts; the
         // port is searched for because each host is built from it, not copied.
         EXPECT_NE(start.hosts.history.find("9998"), std::string::npos) << start.hosts.history;
         EXPECT_NE(start.hosts.push.find("9998"), std::string::npos) << start.hosts.push;
       }},
      {"a cookie file that is not there",
       {{"ZEMBRIN_LIVE_COOKIE_FILE", "/nonexistent/zembrin-cookies"}},
       [](const StartSettings& start) {
         // A cookie file that is missing is reported in problems with its path.
         EXPECT_NE(start.problems.find("/nonexistent/zembrin-cookies"), std::string::npos)
             << start.problems;
       }},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // The environment answers only from the row's map, so the reader never falls back to the
    // process's own variables.
    const Environment environment([&row](std::string_view name) -> std::optional<std::string> {
      const auto found = row.variables.find(std::string(name));
      if (found == row.variables.end()) return std::nullopt;
      return found->second;
    });
    // Only the returned StartSettings is checked: its fields and its problems text.
    row.check(ReadStartSettings(environment));
  }
}

}  // namespace
}  // namespace zembrin
