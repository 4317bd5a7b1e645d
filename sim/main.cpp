// SPDX-License-Identifier: GPL-3.0-or-later
// zembrin-sim [--port N] [--host ADDRESS] [--date YYYY-MM-DD] [--time HH:MM]
// Serves every data site on one port until SIGINT or SIGTERM. --port 0 takes any free port; the
// line printed on start says which.
#include <pthread.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sim/SimServer.h"

namespace {

struct Arguments {
  int port = 8650;
  std::string host = "127.0.0.1";
  zembrin::sim::SimOptions options;
};

int Usage(const char* program) {
  std::fprintf(stderr, "usage: %s [--port N] [--host ADDRESS] [--date YYYY-MM-DD] [--time HH:MM]\n",
               program);
  return 2;
}

// At most five digits, so the running value (at most 99999) cannot overflow; "65536" is refused,
// "0" passes and asks for any free port.
bool ParsePort(std::string_view text, int& port) {
  if (text.empty() || text.size() > 5) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value > 65535) return false;
  port = value;
  return true;
}

// Every flag must be followed by a value, so a flag in the last place fails, as does an unknown
// one. A flag given twice keeps its last value.
bool ParseArguments(int argc, char** argv, Arguments& arguments) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view flag = argv[i];
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    if (flag == "--port") {
      if (!ParsePort(value, arguments.port)) return false;
    } else if (flag == "--host") {
      arguments.host = value;
    } else if (flag == "--date") {
      arguments.options.date = value;
    } else if (flag == "--time") {
      arguments.options.time = value;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  if (!ParseArguments(argc, argv, arguments)) return Usage(argv[0]);

  // Block the stop signals before any thread starts, so that only sigwait below sees them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // A write to a client that has gone then fails with an error instead of ending the process.
  std::signal(SIGPIPE, SIG_IGN);

  if (!zembrin::sim::IsLoopbackHost(arguments.host)) {
    std::fprintf(stderr,
                 "zembrin-sim: warning: --host %s is not a loopback address; every machine that "
                 "reaches it can read its pages and switch its faults\n",
                 arguments.host.c_str());
  }

  zembrin::sim::SimServer server(arguments.options);
  if (server.Start(arguments.port, arguments.host) < 0) {
    std::fprintf(stderr, "zembrin-sim: cannot listen on %s:%d (or a bad --date/--time)\n",
                 arguments.host.c_str(), arguments.port);
    return 1;
  }
  // The date is printed only when --date fixed it; the empty-string arguments print nothing
  // otherwise.
  std::printf("zembrin-sim: listening on http://%s%s%s\n", server.HostPort().c_str(),
              arguments.options.date.empty() ? "" : ", date ", arguments.options.date.c_str());
  std::fflush(stdout);

  int received = 0;
  // Returns on the first SIGINT or SIGTERM; Stop then joins the serving thread before the process
  // exits.
  sigwait(&stopSignals, &received);
  server.Stop();
  std::printf("zembrin-sim: stopped\n");
  return 0;
}
