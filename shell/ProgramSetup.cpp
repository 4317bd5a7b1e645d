// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ProgramSetup.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <vector>

#include "components/MainForm.h"
#include "components/Notice.h"
#include "live/CookieFile.h"
#include "shell/ExportStoreCommand.h"
#include "text/Gbk.h"
#include "web/FetchPage.h"
#include "web/ReplyTape.h"

namespace zembrin {
namespace {

// Each line goes to stderr at once and is joined to the others with newlines, with none after the
// last.
void AddLine(std::string& lines, const std::string& line) {
  std::fprintf(stderr, "zembrin: %s\n", line.c_str());
  if (!lines.empty()) lines += "\n";
  lines += line;
}

live::LiveHosts LiveHostsFromEnvironment(const Environment& environment,
                                         std::vector<SettingProblem>& problems) {
  // A refused variable is kept with its raw value, empty when unset, and the service's own host is
  // named as what is used instead.
  const live::LiveHostsReading reading = live::ReadLiveHosts(environment.Live(), LiveBaseOf);
  if (!reading.badVariable.empty()) {
    problems.push_back({reading.badVariable, environment.Value(reading.badVariable).value_or(""),
                        "the service's own host"});
  }
  return reading.hosts;
}

// The wait passes at once: its length, with negatives counted as zero, is added to the shared
// offset, and it reports true unless the stop was asked or fetches were abandoned.
QCoro::Task<bool> SkipWait(std::shared_ptr<LiveMillis> skipped, LiveMillis millis,
                           std::stop_token stop) {
  *skipped += std::max<LiveMillis>(millis, 0);
  co_return !stop.stop_requested() && !FetchesAbandoned();
}

LiveClock PacingOffClock() {
  // Shared by now and the wait, so each skipped wait moves now forward; for example, after waits
  // of 500 and 300 ms, now reads the steady time plus 800.
  auto skipped = std::make_shared<LiveMillis>(0);
  const LiveClock steady = SteadyLiveClock();
  return {[now = steady.now, skipped] { return now() + *skipped; },
          [skipped](LiveMillis millis, std::stop_token stop) {
            return SkipWait(skipped, millis, std::move(stop));
          }};
}

// Sets the fetches' tape from --record or --replay; false, said on stderr, when the folder
// cannot serve. `full` hears, from a worker thread, that the record folder is full.
bool SetTape(const CommandLine& command, std::function<void(const std::string& line)> full) {
  std::string why;
  if (command.recordFolder) {
    RecordOptions options;
    options.full = std::move(full);
    std::shared_ptr<ReplyTape> tape =
        RecordingTape(*command.recordFolder, &why, std::move(options));
    // A folder that cannot serve ends setup with its reason on stderr.
    if (!tape) {
      std::cerr << "zembrin: --record: " << why << "\n";
      return false;
    }
    SetReplyTape(std::move(tape));
  }
  if (command.replayFolder) {
    int count = 0;
    std::shared_ptr<ReplyTape> tape = ReplayingTape(*command.replayFolder, &why, &count);
    if (!tape) {
      std::cerr << "zembrin: --replay: " << why << "\n";
      return false;
    }
    std::cerr << "zembrin: replaying " << count << " replies from " << *command.replayFolder
              << "\n";
    SetReplyTape(std::move(tape));
  }
  return true;
}

}  // namespace

// Site and host problems come first, then the cookie file's, so the box lists them in that order.
StartSettings ReadStartSettings(const Environment& environment) {
  StartSettings start;
  std::vector<SettingProblem> problems;
  start.sites = SiteSettings::FromVariables(environment.Sites(), &problems);
  start.hosts = LiveHostsFromEnvironment(environment, problems);
  for (const SettingProblem& problem : problems) AddLine(start.problems, problem.Line());
  live::CookieFileReading cookies = live::ReadCookieFile(environment.Live());
  if (!cookies.problem.empty()) AddLine(start.problems, cookies.problem);
  start.cookies = std::move(cookies.cookies);
  return start;
}

LiveClock RunClock(const CommandLine& command) {
  // Only a replay skips its waits; a recording run paces against the real clock.
  return command.replayFolder ? PacingOffClock() : SteadyLiveClock();
}

store::StoreLocation RunStore(const CommandLine& command, const Environment& variables,
                              std::optional<store::ScratchStore>& scratch) {
  const store::Environment environment = variables.Store();
  const bool taped = command.recordFolder || command.replayFolder;
  // A run without a tape, or one whose environment chooses a store, uses the located store;
  // otherwise a scratch store is made in the caller's optional, which must outlive the run.
  if (!taped || store::StoreChosen(environment)) return store::LocateStore(environment);
  scratch.emplace(environment);
  // A scratch store that cannot be made is said on stderr, and its disabled location is still
  // returned.
  if (!scratch->Location().enabled) {
    std::cerr << "zembrin: " << scratch->Location().reason << "; this run keeps no store\n";
  }
  return scratch->Location();
}

std::function<void(const std::string& line)> RecordFullNotice::Sink() const {
  // The sink copies the shared pointer, so a later TellIn is seen, and it queues the line to the
  // application's thread before the form is touched.
  return [form = form_](const std::string& line) {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) return;
    QMetaObject::invokeMethod(
        application,
        [form, line] {
          MainForm* shown = *form;
          // Shown only while a told window is still open; the UTF-8 line becomes GBK for the
          // notice.
          if (shown != nullptr && !shown->Closed()) ShowNotice(*shown, Utf8ToGbk(line));
        },
        Qt::QueuedConnection);
  };
}

// Checked in order: an exit code from the command line, an export, then the tape. Only a tape that
// cannot serve gives code 2, and an empty exitCode lets the run go on.
WindowlessStart StartWithoutWindow(const CommandLine& command, const Environment& environment) {
  WindowlessStart start;
  if (command.exitCode) {
    std::cout << command.out;
    std::cerr << command.error;
    start.exitCode = *command.exitCode;
  } else if (command.exportFolder) {
    start.exitCode =
        ExportStore(environment.Store(), *command.exportFolder, std::cerr, {command.overwrite});
  } else if (!SetTape(command, start.recordFull.Sink())) {
    start.exitCode = 2;
  }
  return start;
}

}  // namespace zembrin
