// Zembrin: the capital net flow and more of a Shanghai or Shenzhen stock, in one window.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "components/MainForm.h"
#include "drawing/CurvePainter.h"
#include "live/LiveHosts.h"
#include "queries/LiveFetch.h"
#include "shell/BusyCursor.h"
#include "shell/CloseOnSignal.h"
#include "shell/EventBinding.h"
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
  QApplication app(argc, argv);
  zembrin::InitCurveState();
  std::atexit(zembrin::FreeCurveState);

  const zembrin::SiteSettings sites = zembrin::SiteSettings::FromEnvironment();
  zembrin::SourceSwitch source(
      zembrin::StartupSource(std::span<char* const>(argv, static_cast<std::size_t>(argc))),
      &zembrin::SaveSourceChoice);
  zembrin::LiveFetcher liveFetcher(LiveHostsFromEnvironment());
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
  const zembrin::CloseOnSignal closeOnSignal(form.窗口.Widget());
  app.exec();
  return 0;
}
