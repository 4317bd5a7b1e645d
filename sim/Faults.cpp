// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/Faults.h"

#include <charconv>
#include <vector>

namespace zembrin::sim {

namespace {

struct SiteName {
  Site site;
  std::string_view name;
};

// The order of this table sets the order of Describe's lines and of the sites that "all" names.
constexpr SiteName kSiteNames[] = {
    {Site::kHistory, "history"},
    {Site::kRealtime, "now"},
    {Site::kBoard, "board"},
    {Site::kQuote1, "quote1"},
    {Site::kQuote2, "quote2"},
    {Site::kClinic, "clinic"},
    {Site::kHolders, "holders"},
    {Site::kBlog, "blog"},
    {Site::kUpdate, "update"},
    {Site::kForum, "forum"},
    // The live services, one per host that live mode can move.
    {Site::kLiveHistory, "livehistory"},
    {Site::kLivePush, "livepush"},
    {Site::kLiveReports, "livereports"},
    {Site::kLiveF10, "livef10"},
    {Site::kLiveQuote1, "livequote1"},
    {Site::kLiveQuote2, "livequote2"},
    {Site::kLiveMirror, "livemirror"},
};

// Each site's enum value must be below the bit width of unsigned, or the shift leaves the mask.
constexpr unsigned Bit(Site site) {
  return 1u << static_cast<unsigned>(site);
}

template <typename... Sites>
constexpr unsigned Bits(Sites... sites) {
  return (Bit(sites) | ...);
}

struct PageKind {
  std::string_view name;
  Variant variant;
  unsigned sites;  // where the variant means something
};

// Each name and each variant should appear once. FaultNamed takes the first entry with a matching
// name, and KindName takes the first with a matching variant.
constexpr PageKind kPageKinds[] = {
    {"nodata", Variant::kNoData,
     Bits(Site::kHistory, Site::kRealtime, Site::kBoard, Site::kQuote1, Site::kQuote2,
          Site::kClinic, Site::kHolders) |
         Bits(Site::kLiveHistory, Site::kLivePush, Site::kLiveReports, Site::kLiveF10,
              Site::kLiveQuote1, Site::kLiveQuote2, Site::kLiveMirror)},
    {"single", Variant::kSingleRow,
     Bits(Site::kHistory, Site::kRealtime, Site::kBoard, Site::kQuote2, Site::kClinic,
          Site::kHolders) |
         Bits(Site::kLiveHistory, Site::kLivePush, Site::kLiveReports, Site::kLiveF10,
              Site::kLiveMirror)},
    {"fields16", Variant::kFields16, Bits(Site::kQuote1)},
    {"fields18", Variant::kFields18, Bits(Site::kQuote1)},
    {"noaccount", Variant::kNoAccount, Bits(Site::kBlog, Site::kForum, Site::kUpdate)},
    {"switchoff", Variant::kSwitchOff, Bits(Site::kBlog, Site::kForum)},
    {"laterversion", Variant::kLaterVersion, Bits(Site::kUpdate)},
    {"wronguin", Variant::kWrongUin, Bits(Site::kBlog, Site::kUpdate)},
    {"live", Variant::kLive, Bits(Site::kBoard)},
    {"incomplete", Variant::kIncomplete, Bits(Site::kLiveF10)},
    {"dashes", Variant::kDashes,
     Bits(Site::kLiveHistory, Site::kLivePush, Site::kLiveReports, Site::kLiveF10,
          Site::kLiveQuote1, Site::kLiveQuote2)},
    {"refused", Variant::kRefused, Bits(Site::kLiveHistory, Site::kLivePush, Site::kLiveMirror)},
    {"norows", Variant::kNoRows, Bits(Site::kLiveHistory, Site::kLivePush, Site::kLiveMirror)},
};

// A page fault is named by finding its variant in kPageKinds, and falls back to "page" if no entry
// has it.
std::string_view KindName(const Fault& fault) {
  switch (fault.kind) {
    case FaultKind::kNone:
      return "none";
    case FaultKind::kEmpty:
      return "empty";
    case FaultKind::kDelay:
      return "delay";
    case FaultKind::kReset:
      return "reset";
    case FaultKind::kPage:
      break;
  }
  for (const PageKind& page : kPageKinds) {
    if (page.variant == fault.variant) return page.name;
  }
  return "page";
}

std::string Param(const SimRequest& request, const std::string& key) {
  const auto it = request.params.find(key);
  return it == request.params.end() ? std::string() : it->second;
}

// from_chars takes no leading '+' or blank and no trailing text, so an empty or absent parameter
// gives nullopt.
std::optional<int> Number(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Every answer ends in a newline, whether or not the body already had one.
SimAnswer Plain(int status, std::string body) {
  if (body.empty() || body.back() != '\n') body += '\n';
  return {status, "text/plain; charset=us-ascii", std::move(body)};
}

}  // namespace

std::optional<Site> SiteNamed(std::string_view name) {
  for (const SiteName& entry : kSiteNames) {
    if (entry.name == name) return entry.site;
  }
  return std::nullopt;
}

std::string_view NameOf(Site site) {
  for (const SiteName& entry : kSiteNames) {
    if (entry.site == site) return entry.name;
  }
  return "other";
}

// "empty", "delay" and "reset" fit every site. A page kind fits only sites whose bit it carries,
// so "fields16" gives nullopt for history and a Fault only for quote1.
std::optional<Fault> FaultNamed(std::string_view kind, Site site) {
  if (kind == "empty") return Fault{FaultKind::kEmpty};
  if (kind == "delay") return Fault{FaultKind::kDelay, Variant::kNormal, kDefaultDelayMs};
  if (kind == "reset") return Fault{FaultKind::kReset};
  for (const PageKind& page : kPageKinds) {
    if (page.name != kind) continue;
    if ((page.sites & Bit(site)) == 0) return std::nullopt;
    return Fault{FaultKind::kPage, page.variant};
  }
  return std::nullopt;
}

// Replaces the whole fault of the site, including its remaining count.
void FaultTable::Set(Site site, const Fault& fault) {
  const std::lock_guard lock(mutex_);
  faults_[static_cast<std::size_t>(site)] = fault;
}

void FaultTable::Clear(Site site) {
  Set(site, Fault{});
}

void FaultTable::ClearAll() {
  const std::lock_guard lock(mutex_);
  faults_.fill(Fault{});
}

// The copy is taken before the count-down, so the last spoiled answer still sees the fault. With
// remaining 2, the first call leaves 1 and the second resets the slot to no fault; with -1 the
// fault never counts down.
Fault FaultTable::Take(Site site) {
  const std::lock_guard lock(mutex_);
  Fault& fault = faults_[static_cast<std::size_t>(site)];
  const Fault taken = fault;
  if (fault.remaining > 0 && --fault.remaining == 0) fault = Fault{};
  return taken;
}

// Only sites in kSiteNames are reported, in that table's order; a delay adds its milliseconds and
// a limited fault adds its count.
std::string FaultTable::Describe() const {
  const std::lock_guard lock(mutex_);
  std::string text;
  for (const SiteName& entry : kSiteNames) {
    const Fault& fault = faults_[static_cast<std::size_t>(entry.site)];
    if (fault.kind == FaultKind::kNone) continue;
    text += std::string(entry.name) + ": " + std::string(KindName(fault));
    // Appended piece by piece: GCC 12 at -O3 takes `"…" + std::to_string(…)` for an
    // overlapping copy and stops the build (-Wrestrict).
    if (fault.kind == FaultKind::kDelay) {
      text.append(" ").append(std::to_string(fault.delayMs)).append(" ms");
    }
    if (fault.remaining > 0) {
      text.append(", ").append(std::to_string(fault.remaining)).append(" more answers");
    }
    text += "\n";
  }
  return text.empty() ? "no faults\n" : text;
}

namespace {

// The sites a control request names: one, or every site for "all"; none for an unknown name.
std::vector<Site> SitesNamedBy(const std::string& siteName) {
  // Unknown names, including the empty string, give an empty list, which the caller turns into a
  // 400.
  std::vector<Site> sites;
  if (siteName == "all") {
    for (const SiteName& entry : kSiteNames) sites.push_back(entry.site);
  } else if (const auto site = SiteNamed(siteName)) {
    sites.push_back(*site);
  }
  return sites;
}

// Sets fault `kind` on every named site that can show it; "all" skips the sites that cannot.
SimAnswer SetFaults(const SimRequest& request, FaultTable& table, const std::string& siteName,
                    const std::vector<Site>& sites) {
  const std::string kind = Param(request, "kind");
  const auto ms = Number(Param(request, "ms"));
  const auto times = Number(Param(request, "times"));
  // A parameter that is given must parse and lie in range. "ms=" with no value fails too, since
  // Number("") is nullopt.
  if (request.params.count("ms") && (!ms || *ms < 0 || *ms > kMaxDelayMs)) {
    return Plain(400, "ms must be 0.." + std::to_string(kMaxDelayMs));
  }
  if (request.params.count("times") && (!times || *times < 1)) {
    return Plain(400, "times must be a positive whole number");
  }
  std::vector<std::pair<Site, Fault>> faults;
  for (Site site : sites) {
    auto fault = FaultNamed(kind, site);
    if (!fault) {
      // With "all", a page kind skips sites that cannot show it. A kind no site knows skips every
      // site and ends in the "no site can show" answer.
      if (siteName == "all" && kind != "empty" && kind != "delay" && kind != "reset") continue;
      return Plain(400, "unknown fault kind for " + std::string(NameOf(site)) + ": " + kind);
    }
    if (ms) fault->delayMs = *ms;
    if (times) fault->remaining = *times;
    faults.emplace_back(site, *fault);
  }
  if (faults.empty()) return Plain(400, "no site can show fault kind " + kind);
  // Nothing is stored until every named site has been checked, so a rejected request leaves the
  // table as it was.
  for (const auto& [site, fault] : faults) table.Set(site, fault);
  return Plain(200, "ok: " + siteName + " " + kind);
}

}  // namespace

// The branch order matters: "clear" without a site clears everything, and no site and no kind asks
// for the list. A kind without a site falls through to the empty site lookup and is answered
// "unknown site".
SimAnswer ControlFaults(const SimRequest& request, FaultTable& table) {
  const std::string siteName = Param(request, "site");
  const bool clear = request.params.count("clear") > 0;
  if (siteName.empty() && clear) {
    table.ClearAll();
    return Plain(200, "ok: all faults cleared");
  }
  if (siteName.empty() && Param(request, "kind").empty()) return Plain(200, table.Describe());
  const std::vector<Site> sites = SitesNamedBy(siteName);
  if (sites.empty()) return Plain(400, "unknown site: " + siteName);
  // Clearing a named site or "all" resets each slot to no fault.
  if (clear) {
    for (Site site : sites) table.Clear(site);
    return Plain(200, "ok: cleared " + siteName);
  }
  return SetFaults(request, table, siteName, sites);
}

}  // namespace zembrin::sim
