// SPDX-License-Identifier: GPL-3.0-or-later
// Closing the window while queries wait. The real program runs under Qt's VNC platform, so that
// the test can type a code and press Enter in it; its data site and blog take the request and
// never answer (or answer with an error page, which opens a message box). The test then sends
// SIGTERM, which the program turns into closing its window, and times the exit.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QWidget>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "components/WindowDesign.h"
#include "shell/CloseOnSignal.h"
#include "sim/SimServer.h"
#include "tests/faults/FaultSite.h"
#include "tests/faults/VncInput.h"
#include "tests/support/FormFixture.h"
#include "tests/support/Sanitizer.h"

extern char** environ;

namespace zembrin::testing {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// The program itself ends in tens of milliseconds. Under AddressSanitizer the leak scan that
// runs after main returns takes 300 ms on a quiet machine and close to a second on a loaded
// one; it is the sanitizer's time, not the program's, so that build gets room for it. Either
// bound is far below the minute a fetch that waited on its silent site would hold the exit.
constexpr milliseconds kExitBound{kUnderAddressSanitizer ? 5000 : 1000};
constexpr milliseconds kStartPatience{20000};  // a sanitizer build starts slowly on a busy machine

// Where a click lands in the code box: the window's own place on the screen plus the box's.
struct Point {
  int x;
  int y;
};
Point CodeBoxCentre() {
  const DesignRect window = MainWindowDesign().rect;
  const DesignRect box = FindControlDesign(u8"编辑框_股票代码")->rect;
  return {window.left + box.left + box.width / 2, window.top + box.top + box.height / 2};
}

bool WaitUntil(const std::function<bool()>& done, milliseconds patience) {
  const auto until = Clock::now() + patience;
  while (!done()) {
    if (Clock::now() > until) return false;
    std::this_thread::sleep_for(milliseconds(5));
  }
  return true;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The program with every site moved, on the VNC platform, its error output in a file.
class Program {
 public:
  Program(const std::vector<std::string>& settings, const std::string& errorFile) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string line = *entry;
      if (line.rfind("ZEMBRIN_", 0) != 0 && line.rfind("QT_QPA_PLATFORM=", 0) != 0) {
        environment.push_back(line);
      }
    }
    environment.insert(environment.end(), settings.begin(), settings.end());
    std::vector<char*> envp;
    for (std::string& line : environment) envp.push_back(line.data());
    envp.push_back(nullptr);
    std::string binary = ZEMBRIN_BINARY;
    std::vector<char*> argv = {binary.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Program() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool Started() const { return pid_ > 0; }
  bool Running() {
    if (exited_) return false;
    if (::waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
    return !exited_;
  }
  void Terminate() const { ::kill(pid_, SIGTERM); }
  int Status() const { return status_; }

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = 0;
};

enum class Before { kNothing, kOneQuery, kTwoNestedQueries, kMessageBox };

struct CloseCase {
  const char* name;
  Before before;
};

void PrintTo(const CloseCase& row, std::ostream* out) {
  *out << row.name;
}

const CloseCase kCases[] = {
    {"Idle", Before::kNothing},
    {"OneFetchWaiting", Before::kOneQuery},
    {"TwoNestedFetchesWaiting", Before::kTwoNestedQueries},
    {"MessageBoxOpenOverAQuery", Before::kMessageBox},
};

class WindowCloseTest : public ::testing::TestWithParam<CloseCase> {
 protected:
  WindowCloseTest() : simulator(sim::SimOptions{kFixtureDate, "15:30"}) {}

  void SetUp() override {
    ASSERT_GT(simulator.Start(), 0);
    site = std::make_unique<FaultSite>(simulator.Port());
  }

  std::vector<std::string> Settings(int vncPort) const {
    const std::string sim = simulator.HostPort();
    // The user's own store stays out of it: a message about it at start would hold the keys.
    // The classic source, whatever the user saved: these are the sites it reads.
    return {"QT_QPA_PLATFORM=vnc:size=1024x768:port=" + std::to_string(vncPort),
            "ZEMBRIN_SOURCE=classic",
            "ZEMBRIN_STORE=off",
            "ZEMBRIN_SITE_A=" + site->HostPort(),
            "ZEMBRIN_SITE_B=" + sim,
            "ZEMBRIN_SITE_C=" + sim,
            "ZEMBRIN_QUOTE_1=" + sim,
            "ZEMBRIN_QUOTE_2=" + sim,
            "ZEMBRIN_BLOG=" + site->HostPort(),
            "ZEMBRIN_FORUM=" + sim};
  }

  // Types a code and presses Enter `queries` times, each after the last one's fetch arrived.
  void Query(VncInput& input, int queries) {
    const Point box = CodeBoxCentre();
    input.Click(box.x, box.y);
    input.Type("600000");
    for (int q = 1; q <= queries; ++q) {
      input.PressReturn();
      ASSERT_TRUE(WaitUntil([&] { return site->Requests() >= q; }, kStartPatience))
          << "the program never asked for page " << q;
    }
  }

  sim::SimServer simulator;
  std::unique_ptr<FaultSite> site;
};

TEST_P(WindowCloseTest, TheProgramExitsWithCodeZeroWithinASecond) {
  const CloseCase& row = GetParam();
  site->SetMisbehaviour(row.before == Before::kMessageBox ? SiteMisbehaviour::kNotFound
                                                          : SiteMisbehaviour::kSilent);
  const int vncPort = ClosedPort();
  const std::string errorFile =
      ::testing::TempDir() + "zembrin-close-" + row.name + "-" + std::to_string(::getpid());
  Program program(Settings(vncPort), errorFile);
  ASSERT_TRUE(program.Started());

  VncInput input;
  ASSERT_TRUE(input.Connect(vncPort, kStartPatience)) << ReadAll(errorFile);
  switch (row.before) {
    case Before::kNothing:
      break;
    case Before::kOneQuery:
    case Before::kMessageBox:
      Query(input, 1);
      break;
    case Before::kTwoNestedQueries:
      Query(input, 2);
      break;
  }
  // Time for the answer to be read and the wait, or the box, to settle in.
  std::this_thread::sleep_for(milliseconds(300));
  ASSERT_TRUE(program.Running()) << ReadAll(errorFile);
  if (row.before == Before::kMessageBox) {
    // The first query goes on to load the board from the blog, which is this site too, only
    // once its message has been answered: one request means the box holds it.
    ASSERT_EQ(site->Requests(), 1);
  }

  const auto sent = Clock::now();
  program.Terminate();
  const bool exited = WaitUntil([&] { return !program.Running(); }, milliseconds(10000));
  const auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - sent);
  std::cout << row.name << ": exited " << took.count() << " ms after SIGTERM\n";

  const std::string errors = ReadAll(errorFile);
  ASSERT_TRUE(exited) << errors;
  EXPECT_TRUE(WIFEXITED(program.Status()) && WEXITSTATUS(program.Status()) == 0)
      << "status " << program.Status() << "\n"
      << errors;
  EXPECT_LT(took, kExitBound);
  for (const char* report : {"Sanitizer", "runtime error"}) {
    EXPECT_EQ(errors.find(report), std::string::npos) << errors;
  }
  std::remove(errorFile.c_str());
}

std::string CloseCaseName(const ::testing::TestParamInfo<CloseCase>& row) {
  return row.param.name;
}

INSTANTIATE_TEST_SUITE_P(RealProgram, WindowCloseTest, ::testing::ValuesIn(kCases), CloseCaseName);

// In-process: the signal reaches the window through the event loop, and the handlers are put
// back afterwards.
TEST(CloseOnSignalTest, SigtermClosesTheWindowOnceAndThenKeepsItsDefault) {
  struct sigaction before {};
  ::sigaction(SIGTERM, nullptr, &before);
  {
    QWidget window;
    window.show();
    const CloseOnSignal closer(&window);
    std::raise(SIGTERM);
    EXPECT_TRUE(WaitUntil(
        [&] {
          QApplication::processEvents();
          return !window.isVisible();
        },
        milliseconds(5000)));
    struct sigaction now {};
    ::sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL) << "a second signal ends the program";
  }
  struct sigaction after {};
  ::sigaction(SIGTERM, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
}  // namespace zembrin::testing
