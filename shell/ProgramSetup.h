// SPDX-License-Identifier: GPL-3.0-or-later
// What a start reads before its window is made: the settings from the environment, the pacer's
// clock, the store of the run, and the record or replay tape the command line chooses.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "live/LiveCookies.h"
#include "live/LiveHosts.h"
#include "shell/CommandLine.h"
#include "shell/Environment.h"
#include "sources/LiveFetch.h"
#include "store/StorePath.h"
#include "web/SiteSettings.h"

namespace zembrin {

class MainForm;

// The sites, the live hosts and the user's cookies. A refused setting is said on stderr at once
// and kept in `problems`, a line each, for a box once the window shows, so that a user who
// started the program from a menu learns it too. The cookie file's line names the file, never a
// cookie.
struct StartSettings {
  SiteSettings sites;
  live::LiveHosts hosts;
  live::LiveCookies cookies;
  std::string problems;
};
StartSettings ReadStartSettings(const Environment& environment);

// The pacer's clock. A replay sends nothing, so no host needs sparing: each wait of the pacer
// passes at once and its length is added to the clock instead, so the pacer sees its slots pass
// as before.
LiveClock RunClock(const CommandLine& command);

// The market store of this run. A run that records or replays keeps a store of its own in
// `scratch`, removed at exit, unless ZEMBRIN_STORE chooses one: a tape's days would otherwise
// become closed days of the user's store that no later fetch replaces, and a replay would show
// this machine's stored days instead of the tape's.
store::StoreLocation RunStore(const CommandLine& command, const Environment& environment,
                              std::optional<store::ScratchStore>& scratch);

// Where a full record folder is told: the window it names once that is up. Copies share it.
class RecordFullNotice {
 public:
  RecordFullNotice() : form_(std::make_shared<MainForm*>(nullptr)) {}
  // Told, on a worker thread, the line that is on stderr already; shown in the window, if one is
  // up and open, from the window's thread.
  std::function<void(const std::string& line)> Sink() const;
  // On the window's thread only; null once the window goes.
  void TellIn(MainForm* form) { *form_ = form; }

 private:
  std::shared_ptr<MainForm*> form_;
};

// Help, the version, a refused option and the store's export need no window, and so no display
// either: they end the run here with their exit code, as does a record or replay folder that
// cannot serve (said on stderr). Otherwise the fetches' tape is set and the run goes on.
struct WindowlessStart {
  std::optional<int> exitCode;
  RecordFullNotice recordFull;
};
WindowlessStart StartWithoutWindow(const CommandLine& command, const Environment& environment);

}  // namespace zembrin
