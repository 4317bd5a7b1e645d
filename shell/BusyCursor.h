// SPDX-License-Identifier: GPL-3.0-or-later
// The busy cursor over the application while any fetch waits for its page. The window keeps
// answering meanwhile (nothing blocks its thread); the cursor only tells the user why a query
// has not finished yet.
#pragma once

#include <memory>

namespace zembrin {

class BusyCursor {
 public:
  BusyCursor();   // from now on, fetch waits show the busy cursor
  ~BusyCursor();  // fetch waits no longer do; a busy cursor still shown is taken away
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace zembrin
