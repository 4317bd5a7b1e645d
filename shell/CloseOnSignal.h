// SPDX-License-Identifier: GPL-3.0-or-later
// SIGTERM and SIGINT close the main window, as a desktop session or Ctrl+C in a terminal expect:
// the window's closing event runs (waiting fetches end, drawing stops, no message box comes
// any more) and the program leaves its event loop with code 0, even when the signal arrives
// while a query waits for a page or a message box is open. A second signal ends the program
// at once, as the signal's default does.
#pragma once

#include <memory>

class QWidget;

namespace zembrin {

class CloseOnSignal {
 public:
  // One at a time; the window must outlive this object.
  explicit CloseOnSignal(QWidget* window);
  ~CloseOnSignal();  // the previous handlers come back
  CloseOnSignal(const CloseOnSignal&) = delete;
  CloseOnSignal& operator=(const CloseOnSignal&) = delete;

 private:
  struct Wiring;
  std::unique_ptr<Wiring> wiring_;
};

}  // namespace zembrin
