// SPDX-License-Identifier: GPL-3.0-or-later
// A library preloaded into the real program (LD_PRELOAD) so that the unchanged binary can be
// measured as a whole process: it notes when the window is first painted, optionally plays
// the user for a number of queries, prints what it saw on standard error and quits the
// program, which then exits through its own return from main().
//
//   ZEMBRIN_AUTOPILOT_QUERIES=N  after the first paint, N rounds of: click the next tab page
//                                (pages 0 to 5 in turn), type the next code, press Enter.
//                                Unset or 0: quit right after the first paint.
//
// Any message box that opens is counted and closed, so that a failing site cannot hold the
// run; a non-zero count in the report means the figures are not those of normal queries.
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QObject>
#include <QTabBar>
#include <QTimer>
#include <QWidget>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

const Clock::time_point loaded = Clock::now();

double MillisecondsSinceLoad() {
  return std::chrono::duration<double, std::milli>(Clock::now() - loaded).count();
}

// From the kernel's record of when the process started: resolution one clock tick (10 ms).
double MillisecondsSinceExec() {
  std::ifstream stat("/proc/self/stat");
  std::string line;
  std::getline(stat, line);
  const auto afterName = line.rfind(')');
  if (afterName == std::string::npos) return -1;
  std::string rest = line.substr(afterName + 2);
  // Field 22 of the record is the start time; the rest of the line begins with field 3.
  std::size_t position = 0;
  for (int field = 3; field < 22 && position != std::string::npos; ++field) {
    position = rest.find(' ', position);
    if (position != std::string::npos) ++position;
  }
  if (position == std::string::npos) return -1;
  const double startTicks = std::strtod(rest.c_str() + position, nullptr);
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const double nowMs =
      static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
  return nowMs - startTicks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

int RequestedQueries() {
  const char* value = std::getenv("ZEMBRIN_AUTOPILOT_QUERIES");
  return value == nullptr ? 0 : std::atoi(value);
}

template <typename Widget>
Widget* Named(const char8_t* name) {
  const QString wanted = QString::fromUtf8(reinterpret_cast<const char*>(name));
  for (QWidget* widget : QApplication::allWidgets()) {
    if (widget->objectName() == wanted) {
      if (auto* typed = qobject_cast<Widget*>(widget)) return typed;
      if (auto* child = widget->findChild<Widget*>()) return child;
    }
  }
  return nullptr;
}

class Autopilot : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !painted_ && IsWindow(watched)) {
      painted_ = true;
      // Runs once the paint that delivered this event, the whole window's, has finished.
      QTimer::singleShot(0, this, [this] { AfterFirstPaint(); });
    }
    if (event->type() == QEvent::Show) {
      if (auto* box = qobject_cast<QMessageBox*>(watched)) {
        ++messages_;
        QTimer::singleShot(0, box, &QDialog::reject);
      }
    }
    return false;
  }

 private:
  static bool IsWindow(const QObject* object) {
    return object->isWidgetType() && static_cast<const QWidget*>(object)->isWindow();
  }

  void AfterFirstPaint() {
    std::fprintf(stderr,
                 "autopilot: first paint %.1f ms after exec (+-10 ms), %.1f ms after load; "
                 "VmRSS %ld kB\n",
                 MillisecondsSinceExec(), MillisecondsSinceLoad(), ResidentKilobytes());
    const int queries = RequestedQueries();
    if (queries > 0) RunQueries(queries);
    QCoreApplication::quit();
  }

  void RunQueries(int count) {
    auto* codeBox = Named<QLineEdit>(u8"编辑框_股票代码");
    auto* tabs = Named<QTabBar>(u8"高级选择夹1");
    if (codeBox == nullptr || tabs == nullptr) {
      std::fprintf(stderr, "autopilot: code box or tab bar not found\n");
      return;
    }
    static constexpr std::array<const char*, 5> kCodes = {"600000", "600519", "000001", "000002",
                                                          "300750"};
    constexpr int kPagesWithQueries = 6;
    const auto start = Clock::now();
    for (int round = 0; round < count; ++round) {
      tabs->setCurrentIndex(round % kPagesWithQueries);
      codeBox->setText(
          QString::fromLatin1(kCodes[static_cast<std::size_t>(round) % kCodes.size()]));
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QCoreApplication::sendEvent(codeBox, &press);
      if (round == 0) {
        std::fprintf(stderr, "autopilot: after the first query VmRSS %ld kB\n",
                     ResidentKilobytes());
      }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::fprintf(stderr, "autopilot: after %d queries VmRSS %ld kB; %.2f s; %d message boxes\n",
                 count, ResidentKilobytes(), seconds, messages_);
  }

  bool painted_ = false;
  int messages_ = 0;
};

void StartAutopilot() {
  auto* pilot = new Autopilot;
  pilot->setParent(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(pilot);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartAutopilot)
