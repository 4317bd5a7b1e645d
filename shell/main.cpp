// SPDX-License-Identifier: GPL-3.0-or-later
// Zembrin: the capital net flow and more of a Shanghai or Shenzhen stock, in one window.
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMetaObject>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "components/CodeCompleter.h"
#include "components/MainForm.h"
#include "components/Notice.h"
#include "drawing/CurvePainter.h"
#include "live/CookieFile.h"
#include "live/LiveHosts.h"
#include "shell/BundledSimulator.h"
#include "shell/BusyCursor.h"
#include "shell/CloseOnSignal.h"
#include "shell/CommandLine.h"
#include "shell/EventBinding.h"
#include "shell/ExportStoreCommand.h"
#include "shell/Handlers.h"
#include "shell/KeyboardHabits.h"
#include "shell/RealEntryPoints.h"
#include "shell/SecurityList.h"
#include "shell/SourceSwitch.h"
#include "shell/Workspace.h"
#include "sources/LiveFetch.h"
#include "sources/WindowStore.h"
#include "store/StorePath.h"
#include "text/Gbk.h"
#include "web/ReplyTape.h"
#include "web/SiteSettings.h"

namespace {

// A refused setting is said on stderr at once and again in a box once the window shows, so that
// a user who started the program from a menu learns it too.
std::string SettingProblems(const std::vector<zembrin::SettingProblem>& problems) {
  std::string lines;
  for (const zembrin::SettingProblem& problem : problems) {
    std::fprintf(stderr, "zembrin: %s\n", problem.Line().c_str());
    if (!lines.empty()) lines += "\n";
    lines += problem.Line();
  }
  return lines;
}

zembrin::live::LiveHosts LiveHostsFromEnvironment(std::vector<zembrin::SettingProblem>& problems) {
  const zembrin::live::LiveHostsReading reading =
      zembrin::live::ReadLiveHosts(zembrin::live::ProcessEnvironment, zembrin::LiveBaseOf);
  if (!reading.badVariable.empty()) {
    problems.push_back({reading.badVariable,
                        zembrin::live::ProcessEnvironment(reading.badVariable).value_or(""),
                        "the service's own host"});
  }
  return reading.hosts;
}

// A replay sends nothing, so no host needs sparing: each wait of the pacer passes at once and
// its length is added to the clock instead, so the pacer sees its slots pass as before.
QCoro::Task<bool> SkipWait(std::shared_ptr<zembrin::LiveMillis> skipped, zembrin::LiveMillis millis,
                           std::stop_token stop) {
  *skipped += std::max<zembrin::LiveMillis>(millis, 0);
  co_return !stop.stop_requested() && !zembrin::FetchesAbandoned();
}

zembrin::LiveClock PacingOffClock() {
  auto skipped = std::make_shared<zembrin::LiveMillis>(0);
  const zembrin::LiveClock steady = zembrin::SteadyLiveClock();
  return {[now = steady.now, skipped] { return now() + *skipped; },
          [skipped](zembrin::LiveMillis millis, std::stop_token stop) {
            return SkipWait(skipped, millis, std::move(stop));
          }};
}

// Sets the fetches' tape from --record or --replay; false, said on stderr, when the folder
// cannot serve. `full` hears, from a worker thread, that the record folder is full.
bool SetTape(const zembrin::CommandLine& command,
             std::function<void(const std::string& line)> full) {
  std::string why;
  if (command.recordFolder) {
    zembrin::RecordOptions options;
    options.full = std::move(full);
    std::shared_ptr<zembrin::ReplyTape> tape =
        zembrin::RecordingTape(*command.recordFolder, &why, std::move(options));
    if (!tape) {
      std::cerr << "zembrin: --record: " << why << "\n";
      return false;
    }
    zembrin::SetReplyTape(std::move(tape));
  }
  if (command.replayFolder) {
    int count = 0;
    std::shared_ptr<zembrin::ReplyTape> tape =
        zembrin::ReplayingTape(*command.replayFolder, &why, &count);
    if (!tape) {
      std::cerr << "zembrin: --replay: " << why << "\n";
      return false;
    }
    std::cerr << "zembrin: replaying " << count << " replies from " << *command.replayFolder
              << "\n";
    zembrin::SetReplyTape(std::move(tape));
  }
  return true;
}

// The market store of this run. A run that records or replays keeps a store of its own, removed
// at exit, unless ZEMBRIN_STORE chooses one: a tape's days would otherwise become closed days
// of the user's store that no later fetch replaces, and a replay would show this machine's
// stored days instead of the tape's.
zembrin::store::StoreLocation RunStore(const zembrin::CommandLine& command,
                                       std::optional<zembrin::store::ScratchStore>& scratch) {
  const zembrin::store::Environment environment = zembrin::store::ProcessEnvironment();
  const bool taped = command.recordFolder || command.replayFolder;
  if (!taped || zembrin::store::StoreChosen(environment)) {
    return zembrin::store::LocateStore(environment);
  }
  scratch.emplace(environment);
  if (!scratch->Location().enabled) {
    std::cerr << "zembrin: " << scratch->Location().reason << "; this run keeps no store\n";
  }
  return scratch->Location();
}

}  // namespace

int main(int argc, char** argv) {
  // Help, the version, a refused option and the export need no window, and so no display either.
  const zembrin::CommandLine command =
      zembrin::ReadCommandLine(std::vector<std::string>(argv, argv + argc));
  if (command.exitCode) {
    std::cout << command.out;
    std::cerr << command.error;
    return *command.exitCode;
  }
  if (command.exportFolder) {
    return zembrin::ExportStore(zembrin::store::ProcessEnvironment(), *command.exportFolder,
                                std::cerr, {command.overwrite});
  }
  // The window a full record folder is told in, once it is up; read on the window's thread only.
  const auto noticeForm = std::make_shared<zembrin::MainForm*>(nullptr);
  const auto recordFull = [noticeForm](const std::string& line) {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) return;
    QMetaObject::invokeMethod(
        application,
        [noticeForm, line] {
          zembrin::MainForm* form = *noticeForm;
          if (form != nullptr && !form->Closed()) {
            zembrin::ShowNotice(*form, zembrin::Utf8ToGbk(line));
          }
        },
        Qt::QueuedConnection);
  };
  if (!SetTape(command, recordFull)) return 2;
  QApplication app(argc, argv);
  zembrin::InitCurveState();
  std::atexit(zembrin::FreeCurveState);

  std::vector<zembrin::SettingProblem> problems;
  const zembrin::SiteSettings sites = zembrin::SiteSettings::FromEnvironment(&problems);
  zembrin::LiveFetcher liveFetcher(
      LiveHostsFromEnvironment(problems),
      command.replayFolder ? PacingOffClock() : zembrin::SteadyLiveClock());
  std::string problemText = SettingProblems(problems);
  // The cookie file's one line names the file, never a cookie.
  zembrin::live::CookieFileReading cookies =
      zembrin::live::ReadCookieFile(zembrin::live::ProcessEnvironment);
  if (!cookies.problem.empty()) {
    std::fprintf(stderr, "zembrin: %s\n", cookies.problem.c_str());
    problemText += (problemText.empty() ? "" : "\n") + cookies.problem;
  }
  liveFetcher.SetCookies(std::move(cookies.cookies));
  zembrin::SourceSwitch source(zembrin::StartupSource(command.source), &zembrin::SaveSourceChoice);
  // Opened before the window shows, so that the first query finds it; a locked file costs at
  // most the store's short wait. A scratch store outlives the store opened in it.
  std::optional<zembrin::store::ScratchStore> scratchStore;
  zembrin::WindowStore marketStore(RunStore(command, scratchStore));
  // Outlives every fetch of the window, which may be reading it.
  zembrin::BundledSimulator bundledSimulator(
      zembrin::ReadsDefaultSite([](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (value == nullptr) return std::nullopt;
        return std::string(value);
      }));
  zembrin::SecurityList securities;  // outlives the completer, which looks up in it
  zembrin::EntryPoints entries;      // outlives the form, whose events call through it
  zembrin::QueryState state;         // what the queries found, beside the controls that show it
  zembrin::MainForm form;
  *noticeForm = &form;
  zembrin::BindRealEntryPoints(entries, form, state, sites);
  entries.AbandonFetches = [abandon = entries.AbandonFetches, &liveFetcher] {
    liveFetcher.Abandon();
    if (abandon) abandon();
  };
  zembrin::BindLiveSource(entries, form, state, source, sites, liveFetcher, &marketStore);
  const auto loadSecurities = [&securities, &liveFetcher, &source, &sites, &marketStore] {
    securities.Refresh({source.Live(),
                        source.Live() ? zembrin::LiveListingPages(liveFetcher)
                                      : zembrin::ClassicListingPages(
                                            zembrin::LiveBaseOf(sites.siteA).value_or("")),
                        &marketStore});
  };
  // The classic source reads the bundled simulator when nothing else serves its default address.
  const auto followSource = [&source, &form, &bundledSimulator] {
    zembrin::ShowSimulatedSign(form, !source.Live() && bundledSimulator.Ensure());
  };
  entries.ToggleSource = [&source, &form, &state, loadSecurities, followSource] {
    source.Toggle(form, state.status);
    followSource();
    loadSecurities();
  };
  entries.KeepBoardChoice = [&form] { zembrin::SaveBoardChoice(form); };
  zembrin::ConnectHandlers(form, state, entries);
  // Built when first opened; until then only its ways in are bound on the main window.
  zembrin::Workspace workspace(form, state, entries, source, sites, liveFetcher, &marketStore);
  const zembrin::KeyboardHabits keyboard(form);
  const zembrin::CodeCompleter completer(qobject_cast<QLineEdit*>(form.编辑框_股票代码.Widget()),
                                         securities.Lookup());
  const zembrin::BusyCursor busyCursor;
  zembrin::OnMainWindowCreated(form, entries);
  source.Show(form, state.status);
  followSource();
  zembrin::RestoreBoardChoice(form);
  form.Show();
  if (!problemText.empty()) {
    QTimer::singleShot(0, &app, [&form, &problemText] {
      zembrin::ShowNotice(form, zembrin::Utf8ToGbk(problemText));
    });
  }
  QTimer::singleShot(0, &app, loadSecurities);
  // What the store has to say waits until the window is up.
  QTimer::singleShot(0, &app, [&form, &marketStore] {
    if (form.Closed()) return;
    if (const std::string news = marketStore.TakeMessage(); !news.empty()) {
      zembrin::ShowNotice(form, news);
    }
  });
  const zembrin::CloseOnSignal closeOnSignal(form.窗口.Widget());
  app.exec();
  *noticeForm = nullptr;
  return 0;
}
