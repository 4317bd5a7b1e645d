// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/CloseOnSignal.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

#include <array>
#include <csignal>

namespace zembrin {
namespace {

constexpr std::array<int, 2> kClosingSignals = {SIGTERM, SIGINT};

// The handler may do no more than write a byte; the event loop reads it and closes the window.
volatile std::sig_atomic_t wakeWriteEnd = -1;

void OnClosingSignal(int /*signal*/) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(wakeWriteEnd, &byte, 1);
}

}  // namespace

struct CloseOnSignal::Wiring {
  std::array<int, 2> ends{-1, -1};  // [0] read by the notifier, [1] written by the handler
  std::array<struct sigaction, kClosingSignals.size()> previous{};
  std::unique_ptr<QSocketNotifier> notifier;
  QPointer<QWidget> window;

  void Drain() const {
    char bytes[16];
    while (::read(ends[0], bytes, sizeof bytes) > 0) {
    }
  }
};

CloseOnSignal::CloseOnSignal(QWidget* window) : wiring_(std::make_unique<Wiring>()) {
  Wiring& wiring = *wiring_;
  wiring.window = window;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, wiring.ends.data()) !=
      0) {
    return;  // no way to hear signals: they keep their default, which ends the program
  }
  wakeWriteEnd = wiring.ends[1];
  wiring.notifier = std::make_unique<QSocketNotifier>(wiring.ends[0], QSocketNotifier::Read);
  QObject::connect(wiring.notifier.get(), &QSocketNotifier::activated, wiring.notifier.get(),
                   [&wiring] {
                     wiring.Drain();
                     if (wiring.window) wiring.window->close();
                   });
  struct sigaction action {};
  action.sa_handler = &OnClosingSignal;
  sigemptyset(&action.sa_mask);
  // A program that does not close on the first signal can still be ended by the second.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  for (std::size_t i = 0; i < kClosingSignals.size(); ++i) {
    ::sigaction(kClosingSignals[i], &action, &wiring.previous[i]);
  }
}

CloseOnSignal::~CloseOnSignal() {
  Wiring& wiring = *wiring_;
  if (wiring.ends[0] < 0) return;
  for (std::size_t i = 0; i < kClosingSignals.size(); ++i) {
    ::sigaction(kClosingSignals[i], &wiring.previous[i], nullptr);
  }
  wiring.notifier.reset();
  wakeWriteEnd = -1;
  ::close(wiring.ends[0]);
  ::close(wiring.ends[1]);
}

}  // namespace zembrin
