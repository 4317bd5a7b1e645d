// SPDX-License-Identifier: GPL-3.0-or-later
// Where the store lives, decided from the environment alone so that every rule can be tested.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace zembrin::store {

// Looks up one environment variable; nullopt when it is unset.
using Environment = std::function<std::optional<std::string>(const std::string& name)>;

// The process's own environment (getenv).
Environment ProcessEnvironment();

struct StoreLocation {
  bool enabled = false;
  std::string path;    // the database file, when enabled
  std::string reason;  // why not, when disabled (for a log)
};

// ZEMBRIN_STORE=off disables the store; another non-empty ZEMBRIN_STORE is the file itself;
// otherwise $XDG_DATA_HOME/zembrin/market.sqlite when XDG_DATA_HOME is an absolute path (the
// XDG rule: a relative one is ignored), else $HOME/.local/share/zembrin/market.sqlite; with
// no HOME either the store is off. Nothing is created here: opening makes the folder.
StoreLocation LocateStore(const Environment& environment);

// Whether ZEMBRIN_STORE chooses the store (a file, or off). A run that records or replays uses
// that choice and otherwise a ScratchStore: a tape's days must never become the user's closed
// days, and a replay must not be answered by what the replaying machine happens to keep.
bool StoreChosen(const Environment& environment);

// A store for one run: a new folder of its own (mode 0700) under $TMPDIR, else /tmp, removed with
// everything in it when this goes. Outlives whatever opens its location.
class ScratchStore {
 public:
  explicit ScratchStore(const Environment& environment);
  ~ScratchStore();
  ScratchStore(const ScratchStore&) = delete;
  ScratchStore& operator=(const ScratchStore&) = delete;

  // The file in the new folder; not enabled, with the reason, when no folder could be made.
  const StoreLocation& Location() const { return location_; }

 private:
  std::string folder_;
  StoreLocation location_;
};

}  // namespace zembrin::store
