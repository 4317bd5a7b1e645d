// SPDX-License-Identifier: GPL-3.0-or-later
// Zembrin: the capital net flow and more of a Shanghai or Shenzhen stock, in one window.
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "components/CodeCompleter.h"
#include "components/MainForm.h"
#include "components/Notice.h"
#include "drawing/CurvePainter.h"
#include "live/CookieFile.h"
#include "live/LiveHosts.h"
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
#include "shell/WatchPage.h"
#include "sources/LiveFetch.h"
#include "sources/WindowStore.h"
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
// cannot serve.
bool SetTape(const zembrin::CommandLine& command) {
  std::string why;
  if (command.recordFolder) {
    std::shared_ptr<zembrin::ReplyTape> tape = zembrin::RecordingTape(*command.recordFolder, &why);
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
  if (!SetTape(command)) return 2;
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
  zembrin::SourceSwitch source(
      zembrin::StartupSource(std::span<char* const>(argv, static_cast<std::size_t>(argc))),
      &zembrin::SaveSourceChoice);
  // Opened before the window shows, so that the first query finds it; a locked file costs at
  // most the store's short wait.
  zembrin::WindowStore marketStore(
      zembrin::store::LocateStore(zembrin::store::ProcessEnvironment()));
  zembrin::SecurityList securities;  // outlives the completer, which looks up in it
  zembrin::EntryPoints entries;      // outlives the form, whose events call through it
  zembrin::QueryState state;         // what the queries found, beside the controls that show it
  zembrin::MainForm form;
  zembrin::BindRealEntryPoints(entries, form, state, sites);
  entries.AbandonFetches = [abandon = entries.AbandonFetches, &liveFetcher] {
    liveFetcher.Abandon();
    if (abandon) abandon();
  };
  zembrin::BindLiveSource(entries, form, state, source, sites, liveFetcher, &marketStore);
  const auto loadSecurities = [&securities, &liveFetcher, &source, &sites, &marketStore] {
    securities.Load(liveFetcher,
                    {source.Live(), zembrin::LiveBaseOf(sites.siteA).value_or(""), &marketStore});
  };
  entries.ToggleSource = [&source, &form, &state, loadSecurities] {
    source.Toggle(form, state.status);
    loadSecurities();
  };
  entries.KeepBoardChoice = [&form] { zembrin::SaveBoardChoice(form); };
  zembrin::ConnectHandlers(form, state, entries);
  const zembrin::WatchPage watchPage(form, state, entries, source, sites, liveFetcher,
                                     &marketStore);
  const zembrin::KeyboardHabits keyboard(form);
  const zembrin::CodeCompleter completer(qobject_cast<QLineEdit*>(form.编辑框_股票代码.Widget()),
                                         securities.Lookup());
  const zembrin::BusyCursor busyCursor;
  zembrin::OnMainWindowCreated(form, entries);
  source.Show(form, state.status);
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
  return 0;
}
