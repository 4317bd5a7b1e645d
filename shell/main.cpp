// Zembrin: the capital net flow and more of a Shanghai or Shenzhen stock, in one window.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <span>
#include <string_view>
#include <vector>

#include "components/MainForm.h"
#include "drawing/CurvePainter.h"
#include "live/LiveHosts.h"
#include "queries/LiveFetch.h"
#include "queries/StoredLive.h"
#include "queries/WindowStore.h"
#include "shell/BusyCursor.h"
#include "shell/CloseOnSignal.h"
#include "shell/EventBinding.h"
#include "shell/ExportStoreCommand.h"
#include "shell/Handlers.h"
#include "shell/KeyboardHabits.h"
#include "shell/RealEntryPoints.h"
#include "shell/SourceSwitch.h"
#include "web/SiteSettings.h"

namespace {

zembrin::live::LiveHosts LiveHostsFromEnvironment() {
  const zembrin::live::LiveHostsReading reading =
      zembrin::live::ReadLiveHosts(zembrin::live::ProcessEnvironment, zembrin::live::PlainHttpBase);
  if (!reading.badVariable.empty()) {
    std::fprintf(stderr, "zembrin: %s is not a host or host:port; its services keep their host\n",
                 reading.badVariable.c_str());
  }
  return reading.hosts;
}

}  // namespace

int main(int argc, char** argv) {
  // The export needs no window, and so no display either.
  if (const auto folder =
          zembrin::ExportStoreFolder(std::vector<std::string_view>(argv + 1, argv + argc))) {
    return zembrin::ExportStore(zembrin::store::ProcessEnvironment(), *folder, std::cerr);
  }
  QApplication app(argc, argv);
  zembrin::InitCurveState();
  std::atexit(zembrin::FreeCurveState);

  const zembrin::SiteSettings sites = zembrin::SiteSettings::FromEnvironment();
  zembrin::SourceSwitch source(
      zembrin::StartupSource(std::span<char* const>(argv, static_cast<std::size_t>(argc))),
      &zembrin::SaveSourceChoice);
  zembrin::LiveFetcher liveFetcher(LiveHostsFromEnvironment());
  // Opened before the window shows, so that the first query finds it; a locked file costs at
  // most the store's short wait.
  zembrin::WindowStore marketStore(
      zembrin::store::LocateStore(zembrin::store::ProcessEnvironment()));
  zembrin::EntryPoints entries;  // outlives the form, whose events call through it
  zembrin::MainForm form;
  zembrin::BindRealEntryPoints(entries, form, sites);
  entries.AbandonFetches = [abandon = entries.AbandonFetches, &liveFetcher] {
    liveFetcher.Abandon();
    if (abandon) abandon();
  };
  entries.ToggleSource = [&source, &form] { source.Toggle(form); };
  liveFetcher.SetStatusSink([&form](const zembrin::Text& status) {
    if (!form.Closed()) form.标签_通道显示.SetCaption(status);
  });
  zembrin::ConnectHandlers(form, entries);
  const zembrin::KeyboardHabits keyboard(form);
  const zembrin::BusyCursor busyCursor;
  zembrin::OnMainWindowCreated(form, entries);
  source.Show(form);
  form.Show();
  // What the store has to say waits until the window is up.
  QTimer::singleShot(0, &app, [&form, &marketStore] {
    if (!form.Closed()) zembrin::TellStoreNews(form, &marketStore);
  });
  const zembrin::CloseOnSignal closeOnSignal(form.窗口.Widget());
  app.exec();
  return 0;
}
