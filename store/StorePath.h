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

}  // namespace zembrin::store
