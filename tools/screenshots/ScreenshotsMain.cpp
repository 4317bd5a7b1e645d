// SPDX-License-Identifier: GPL-3.0-or-later
// zembrin-screenshots --sites HOST:PORT --code CODE --out DIR [--source live] [--workspace yes]
// Opens the window against the given data sites (with --source live, the live services at the
// same host, as the simulator serves them), queries CODE as a user would, and saves the
// window on each tab page as DIR/page-N.png (N = 0..6; the trading page is opened through the
// simulate button). With --workspace yes it saves the workspace instead, on each of its pages, as
// DIR/workspace-N.png, with a few watched codes and a rule on CODE; its settings and store are
// temporary. A message box during the run is an error: it is printed, not shown.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "components/AlertRuleDialog.h"
#include "components/DesignTabWidget.h"
#include "components/MainForm.h"
#include "components/WorkspaceWindow.h"
#include "drawing/CurvePainter.h"
#include "queries/WatchPanel.h"
#include "shell/AlertPage.h"
#include "shell/EventBinding.h"
#include "shell/Handlers.h"
#include "shell/Settings.h"
#include "shell/SourceSwitch.h"
#include "shell/WatchPage.h"
#include "shell/WindowPages.h"
#include "shell/Workspace.h"
#include "sources/LiveFetch.h"
#include "text/Gbk.h"
#include "web/SiteSettings.h"

namespace {

using zembrin::Text;

struct Arguments {
  std::string sites;
  std::string code = "600519";
  std::string out = ".";
  bool live = false;
  bool workspace = false;
};

bool ParseArguments(int argc, char** argv, Arguments& arguments) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view flag = argv[i];
    if (flag == "--sites") {
      arguments.sites = argv[i + 1];
    } else if (flag == "--code") {
      arguments.code = argv[i + 1];
    } else if (flag == "--out") {
      arguments.out = argv[i + 1];
    } else if (flag == "--source") {
      const std::string_view source = argv[i + 1];
      if (source != "live" && source != "classic") return false;
      arguments.live = source == "live";
    } else if (flag == "--workspace") {
      arguments.workspace = std::string_view(argv[i + 1]) == "yes";
    } else {
      return false;
    }
  }
  return argc % 2 == 1 && !arguments.sites.empty();
}

// Message boxes would wait for a click that never comes: they are printed and counted instead.
class PrintedDialogs : public zembrin::UserDialogs {
 public:
  zembrin::MessageAnswer ShowMessage(std::string_view text, std::string_view title,
                                     zembrin::MessageButtons /*buttons*/) override {
    std::fprintf(stderr, "zembrin-screenshots: message box %s: %s\n",
                 zembrin::GbkToUtf8(title).c_str(), zembrin::GbkToUtf8(text).c_str());
    ++count;
    return zembrin::MessageAnswer::kOk;
  }
  void OpenInBrowser(std::string_view /*url*/) override {}

  int count = 0;
};

// Lets the notice scroll in and every repaint land before a picture is taken.
void Settle(int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool SavePage(QWidget* window, const QString& directory, int page) {
  const QString path = QDir(directory).filePath(QStringLiteral("page-%1.png").arg(page));
  if (window->grab().toImage().save(path)) return true;
  std::fprintf(stderr, "zembrin-screenshots: cannot write %s\n", path.toLocal8Bit().constData());
  return false;
}

// The workspace at its default size on each of its pages, the watchlist holding a few codes and
// the alert page a rule on `code`.
bool CaptureWorkspace(zembrin::MainForm& form, zembrin::QueryState& state,
                      zembrin::WindowActions& actions, zembrin::SourceSwitch& source,
                      const zembrin::SiteSettings& sites, zembrin::LiveFetcher& fetcher,
                      const QString& out, const std::string& code, int pageWait) {
  zembrin::Settings settings = zembrin::Settings::Temporary();
  zembrin::Workspace workspace(form, state, actions, source, sites, fetcher, nullptr, settings);
  for (const char* watched : {"600519", "000001", "300750", "601318", "000858", "600036"}) {
    workspace.Watch().Panel().Add(watched);
  }
  workspace.Alerts().AddRule(code, {zembrin::alerts::AlertKind::kMainNetAbove, 1e8});
  workspace.Open();
  QWidget* window = &workspace.Window();
  QTabWidget* tabs = workspace.Window().Tabs();
  bool saved = true;
  for (int page = 0; page < tabs->count(); ++page) {
    tabs->setCurrentIndex(page);
    Settle(pageWait);
    const QString path = QDir(out).filePath(QStringLiteral("workspace-%1.png").arg(page));
    if (!window->grab().toImage().save(path)) {
      std::fprintf(stderr, "zembrin-screenshots: cannot write %s\n",
                   path.toLocal8Bit().constData());
      saved = false;
    }
  }
  workspace.Window().close();
  return saved;
}

int Capture(const Arguments& arguments) {
  const auto sites = zembrin::SiteSettings::AllAt(arguments.sites);
  zembrin::QueryState state;
  zembrin::MainForm form;
  PrintedDialogs dialogs;
  form.SetDialogs(&dialogs);
  zembrin::live::LiveHosts hosts;
  for (const zembrin::live::HostVariable& variable : zembrin::live::kHostVariables) {
    hosts.*variable.base = "http://" + arguments.sites;
  }
  zembrin::LiveFetcher fetcher(hosts);
  zembrin::SourceSwitch source(
      arguments.live ? zembrin::DataSource::kLive : zembrin::DataSource::kClassic, nullptr);
  zembrin::WindowPages pages(form, state, source, sites, fetcher);
  zembrin::ConnectHandlers(form, state, pages);
  zembrin::OnMainWindowCreated(form, pages);
  if (arguments.live) source.Show(form, state.status);
  form.Show();
  Settle(300);
  // The live services are paced a request a second: a page takes a few.
  const int pageWait = arguments.live ? 5000 : 1500;

  QWidget* window = form.窗口.Widget();
  auto* tabs = qobject_cast<zembrin::DesignTabWidget*>(form.高级选择夹1.Widget());
  if (tabs == nullptr) return 1;
  const QString out = QString::fromLocal8Bit(arguments.out.c_str());
  QDir().mkpath(out);

  form.编辑框_股票代码.SetContent(arguments.code);
  zembrin::OnQueryClicked(form, state, pages);
  Settle(pageWait);
  if (arguments.workspace) {
    const bool taken =
        CaptureWorkspace(form, state, pages, source, sites, fetcher, out, arguments.code, pageWait);
    form.SetDialogs(nullptr);
    window->close();
    return taken && dialogs.count == 0 ? 0 : 1;
  }
  bool saved = true;
  for (int page = 0; page < zembrin::kTradingPage; ++page) {
    tabs->TabBar()->setCurrentIndex(page);  // as a click on the tab: the page's query runs
    Settle(pageWait);
    saved = SavePage(window, out, page) && saved;
  }
  zembrin::OnSimulateClicked(form, state, pages);
  Settle(pageWait);
  saved = SavePage(window, out, zembrin::kTradingPage) && saved;

  form.SetDialogs(nullptr);
  window->close();
  return saved && dialogs.count == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  if (!ParseArguments(argc, argv, arguments)) {
    std::fprintf(stderr,
                 "usage: %s --sites HOST:PORT [--code CODE] [--out DIR] [--source live] "
                 "[--workspace yes]\n",
                 argv[0]);
    return 2;
  }
  QApplication app(argc, argv);
  zembrin::InitCurveState();
  std::atexit(zembrin::FreeCurveState);
  return Capture(arguments);
}
