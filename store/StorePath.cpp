// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/StorePath.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace zembrin::store {
namespace {

// Treats a missing lookup function, an unset variable and one set to empty text alike. A value
// that comes back is never empty, so a caller may use front() on it.
std::optional<std::string> NonEmpty(const Environment& environment, const std::string& name) {
  if (!environment) return std::nullopt;
  auto value = environment(name);
  if (!value || value->empty()) return std::nullopt;
  return value;
}

StoreLocation At(std::string path) {
  return {true, std::move(path), {}};
}

}  // namespace

Environment ProcessEnvironment() {
  return [](const std::string& name) -> std::optional<std::string> {
    const char* value = std::getenv(name.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
  };
}

StoreLocation LocateStore(const Environment& environment) {
  if (const auto chosen = NonEmpty(environment, "ZEMBRIN_STORE")) {
    // Only the exact lowercase text "off" disables the store; any other value, such as "OFF", is
    // taken as the file's path.
    if (*chosen == "off") return {false, {}, "ZEMBRIN_STORE=off"};
    return At(*chosen);
  }
  // A relative XDG_DATA_HOME such as "data" fails the leading-slash test and falls through to
  // HOME.
  if (const auto data = NonEmpty(environment, "XDG_DATA_HOME"); data && data->front() == '/') {
    return At(*data + "/zembrin/market.sqlite");
  }
  if (const auto home = NonEmpty(environment, "HOME")) {
    return At(*home + "/.local/share/zembrin/market.sqlite");
  }
  return {false, {}, "neither XDG_DATA_HOME nor HOME is set"};
}

bool StoreChosen(const Environment& environment) {
  return NonEmpty(environment, "ZEMBRIN_STORE").has_value();
}

ScratchStore::ScratchStore(const Environment& environment) {
  std::string base = "/tmp";
  if (const auto temporary = NonEmpty(environment, "TMPDIR");
      temporary && temporary->front() == '/') {
    base = *temporary;
  }
  // mkdtemp replaces the six trailing X's in this buffer and makes the folder, so the edited
  // pattern is the folder's name.
  std::string pattern = base + "/zembrin-store-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    // On failure folder_ stays empty, so the destructor removes nothing, and location_ stays
    // disabled with this reason.
    location_.reason = "no folder for a store of this run in " + base + ": " + std::strerror(errno);
    return;
  }
  folder_ = pattern;
  location_ = At(folder_ + "/market.sqlite");
}

ScratchStore::~ScratchStore() {
  if (folder_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

}  // namespace zembrin::store
