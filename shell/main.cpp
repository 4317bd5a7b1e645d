// Zembrin: the capital net flow and more of a Shanghai or Shenzhen stock, in one window.
#include <QApplication>
#include <cstdlib>
#include <iostream>
#include <string_view>
#include <vector>

#include "components/MainForm.h"
#include "drawing/CurvePainter.h"
#include "shell/BusyCursor.h"
#include "shell/CloseOnSignal.h"
#include "shell/EventBinding.h"
#include "shell/ExportStoreCommand.h"
#include "shell/Handlers.h"
#include "shell/KeyboardHabits.h"
#include "shell/RealEntryPoints.h"
#include "web/SiteSettings.h"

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
  zembrin::EntryPoints entries;  // outlives the form, whose events call through it
  zembrin::MainForm form;
  zembrin::BindRealEntryPoints(entries, form, sites);
  zembrin::ConnectHandlers(form, entries);
  const zembrin::KeyboardHabits keyboard(form);
  const zembrin::BusyCursor busyCursor;
  zembrin::OnMainWindowCreated(form, entries);
  form.Show();
  const zembrin::CloseOnSignal closeOnSignal(form.窗口.Widget());
  app.exec();
  return 0;
}
