// Zembrin: the capital net flow and more of a Shanghai or Shenzhen stock, in one window.
#include <QApplication>
#include <cstdlib>

#include "components/MainForm.h"
#include "drawing/CurvePainter.h"
#include "shell/BusyCursor.h"
#include "shell/CloseOnSignal.h"
#include "shell/EventBinding.h"
#include "shell/Handlers.h"
#include "shell/KeyboardHabits.h"
#include "shell/RealEntryPoints.h"
#include "web/SiteSettings.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  zembrin::InitCurveState();
  std::atexit(zembrin::FreeCurveState);

  const zembrin::SiteSettings sites = zembrin::SiteSettings::FromEnvironment();
  zembrin::EntryPoints entries;  // outlives the form, whose events call through it
  zembrin::QueryState state;     // what the queries found, beside the controls that show it
  zembrin::MainForm form;
  zembrin::BindRealEntryPoints(entries, form, state, sites);
  zembrin::ConnectHandlers(form, state, entries);
  const zembrin::KeyboardHabits keyboard(form);
  const zembrin::BusyCursor busyCursor;
  zembrin::OnMainWindowCreated(form, entries);
  form.Show();
  const zembrin::CloseOnSignal closeOnSignal(form.窗口.Widget());
  app.exec();
  return 0;
}
