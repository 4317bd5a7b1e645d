// SPDX-License-Identifier: GPL-3.0-or-later
// The classic source reads data sites that default to the bundled simulator. A user who starts
// the window from a menu has not started the simulator, so the window starts it itself, inside
// its own process: on the sites' default address, only when a site was left there and nothing
// listens there yet, and stopped when the window's process ends. While it serves the classic
// source, a line under the designed controls says that the figures are simulated.
#pragma once

#include <memory>
#include <string>

#include "components/MainForm.h"
#include "web/SiteSettings.h"

namespace zembrin {

namespace sim {
class SimServer;
}

// Where the data sites are by default.
inline constexpr const char* kDefaultSitesHost = "127.0.0.1";
inline constexpr int kDefaultSitesPort = 8650;

// True when a site is read at its default address: its variable is unset, empty or refused.
// A site the user moved, even to the default address itself, is the user's to run.
bool ReadsDefaultSite(const VariableLookup& lookup);

class BundledSimulator {
 public:
  // `wanted`: a site is read at the default address (ReadsDefaultSite). `host` and `port` are
  // that address; tests use a free port of their own.
  explicit BundledSimulator(bool wanted, std::string host = kDefaultSitesHost,
                            int port = kDefaultSitesPort);
  ~BundledSimulator();  // stops it
  BundledSimulator(const BundledSimulator&) = delete;
  BundledSimulator& operator=(const BundledSimulator&) = delete;

  // For the classic source: starts the simulator when it is wanted, not yet serving and the
  // address is free (another simulator, or anything else listening there, is left to answer).
  // True while the simulator of this process serves.
  bool Ensure();
  bool Serving() const { return server_ != nullptr; }

 private:
  bool wanted_;
  std::string host_;
  int port_;
  std::unique_ptr<sim::SimServer> server_;
};

// The text of the line that says the figures are simulated.
const Text& SimulatedDataCaption();
// Shows or hides that line, in the empty band under the status row, outside every designed
// control; made the first time it is shown.
void ShowSimulatedSign(MainForm& form, bool shown);
// The line, when it has been made.
LabelControl SimulatedSign(MainForm& form);

}  // namespace zembrin
