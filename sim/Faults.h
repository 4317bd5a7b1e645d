// SPDX-License-Identifier: GPL-3.0-or-later
// Faults on demand: a site can be told to answer empty, late, with a broken page or not at all,
// for the next few answers or until cleared. Set through the control path /__sim/fault (see
// sim/README.md) or directly by a test that embeds the server.
#pragma once

#include <array>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "sim/Pages.h"
#include "sim/Router.h"

namespace zembrin::sim {

enum class FaultKind {
  kNone,
  kEmpty,  // 200 with an empty body
  kDelay,  // the normal answer, after a pause
  kReset,  // the connection is reset before anything is sent
  kPage,   // a page variant (no data, single row, 16 fields, ...)
};

struct Fault {
  FaultKind kind = FaultKind::kNone;
  Variant variant = Variant::kNormal;  // for kPage
  int delayMs = 0;                     // for kDelay
  int remaining = -1;                  // answers still to spoil; -1: until cleared
};

// "history", "now", "board", "quote1", "quote2", "clinic", "holders", "blog", "update",
// "forum", the live sites "livehistory", "livepush", "livereports", "livef10", "livequote1",
// "livequote2" and "livemirror"; nullopt for any other name.
std::optional<Site> SiteNamed(std::string_view name);
std::string_view NameOf(Site site);

// "empty", "delay", "reset", "nodata", "single", "fields16", "fields18", "noaccount",
// "switchoff", "laterversion", "wronguin", "live", "incomplete", "dashes", "refused", "norows".
// Rejects a kind the site cannot show.
std::optional<Fault> FaultNamed(std::string_view kind, Site site);

class FaultTable {
 public:
  void Set(Site site, const Fault& fault);
  void Clear(Site site);
  void ClearAll();
  // The fault that the next answer of `site` shows, counting it off.
  Fault Take(Site site);
  std::string Describe() const;  // one line per site with a fault

 private:
  static constexpr std::size_t kSites = static_cast<std::size_t>(Site::kUnknown) + 1;
  mutable std::mutex mutex_;
  std::array<Fault, kSites> faults_{};
};

// Handles a request of the control path; returns the plain-text answer.
SimAnswer ControlFaults(const SimRequest& request, FaultTable& table);

inline constexpr std::string_view kControlPath = "/__sim/fault";
inline constexpr int kDefaultDelayMs = 3000;
inline constexpr int kMaxDelayMs = 600000;

}  // namespace zembrin::sim
