// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/QueryFuzz.h"

#include <QApplication>
#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QSize>
#include <QWidget>

#include <cstdlib>
#include <memory>

#include "drawing/CurvePainter.h"
#include "fuzz/FuzzCheck.h"
#include "shell/Handlers.h"
#include "shell/SourceSwitch.h"
#include "shell/WindowPages.h"
#include "sources/LiveFetch.h"
#include "text/Gbk.h"
#include "web/FetchPage.h"

namespace zembrin::fuzz {
namespace {

// The pages of one input, handed out fetch by fetch.
class ServedPages {
 public:
  explicit ServedPages(std::vector<Bytes> pages) : pages_(std::move(pages)) {}
  Bytes Next() { return next_ < pages_.size() ? pages_[next_++] : Bytes(); }
  bool Left() const { return next_ < pages_.size(); }

 private:
  std::vector<Bytes> pages_;
  std::size_t next_ = 0;
};

// The program's own start-up, with the real queries behind the window's actions. One window
// serves every input of a run, as the program's one window serves every query: building a
// window costs far more than a query, and what one input leaves in the controls is what the
// program's next query would find there too.
struct StartedWindow {
  StartedWindow() {
    form.SetDialogs(&dialogs);
    OnMainWindowCreated(form, pages);
  }
  StartedWindow(const StartedWindow&) = delete;
  StartedWindow& operator=(const StartedWindow&) = delete;

  SiteSettings sites;
  QueryState state;
  MainForm form;
  testing::RecordingDialogs dialogs;
  SourceSwitch source{DataSource::kClassic, nullptr};
  LiveFetcher fetcher{live::LiveHosts{}};  // never asked: the classic source is chosen
  WindowPages pages{form, state, source, sites, fetcher};
};

// Never destroyed: the application outlives every input and ends with the process.
StartedWindow& Window() {
  static StartedWindow* const window = new StartedWindow;
  return *window;
}

}  // namespace

void StartOffscreenApplication(int* argc, char*** argv) {
  // A fuzz run never opens a window on anyone's screen.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication* const application = new QApplication(*argc, *argv);
  static_cast<void>(application);
}

void RunQueries(const std::uint8_t* data, std::size_t size, const QueryRun& run, int maxRuns) {
  auto served = std::make_shared<ServedPages>(
      SplitPages(std::string_view(reinterpret_cast<const char*>(data), size)));
  SetPageSource([served](const Text&) { return served->Next(); });
  StartedWindow& window = Window();
  window.dialogs.messages.clear();
  window.dialogs.openedUrls.clear();
  window.form.编辑框_股票代码.SetContent("600000");
  QueryWindow query{window.form, window.state, window.sites, window.dialogs};
  int runs = 0;
  do {
    run(query);
  } while (++runs < maxRuns && served->Left());
  // What the queries posted (repaints, layout requests) is handled before the next input.
  QCoreApplication::processEvents();
  SetPageSource({});
}

namespace {

// Into one image for every input, without the window background: painting costs what the
// widget's own drawing costs, not a fresh image each time.
void RenderReusing(QWidget& widget, QSize size) {
  static QImage image;
  if (image.size() != size) image = QImage(size, QImage::Format_ARGB32_Premultiplied);
  if (widget.size() != size) widget.resize(size);
  widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
}

}  // namespace

void Paint(QWidget* widget) {
  if (widget != nullptr) RenderReusing(*widget, widget->size());
}

void PaintCurveOver(const GridControl& grid) {
  static QWidget* const canvas = [] {
    auto* surface = new QWidget;
    Attach(surface);
    return surface;
  }();
  if (const QWidget* viewport = grid.Viewport()) RenderReusing(*canvas, viewport->size());
}

void CheckMessages(const testing::RecordingDialogs& dialogs, std::size_t before, std::size_t most) {
  Check(dialogs.messages.size() - before <= most, "one message at most");
  for (std::size_t i = before; i < dialogs.messages.size(); ++i) {
    const testing::RecordedMessage& message = dialogs.messages[i];
    Check(!message.text.empty(), "a message says something");
    Check(message.title == Gbk(u8"Kavelo提示") || message.title == Gbk(u8"确认更新"),
          "a message has the program's title");
  }
}

}  // namespace zembrin::fuzz
