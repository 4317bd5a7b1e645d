// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Environment.h"

#include <cstdlib>

namespace zembrin {

Environment Environment::Process() {
  // getenv runs at each lookup, not here, so a variable set later in the process is seen by later
  // lookups.
  return Environment([](std::string_view name) -> std::optional<std::string> {
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  });
}

std::optional<std::string> Environment::Value(std::string_view name) const {
  // An Environment built with an empty lookup behaves as one in which no variable is set.
  return lookup_ ? lookup_(name) : std::nullopt;
}

std::optional<std::string> Environment::Source() const {
  return Value("ZEMBRIN_SOURCE");
}

live::EnvironmentLookup Environment::Live() const {
  // Each form copies the lookup into its own function, so it stays usable after this Environment
  // is gone.
  return [lookup = lookup_](std::string_view name) -> std::optional<Text> {
    return lookup ? lookup(name) : std::nullopt;
  };
}

store::Environment Environment::Store() const {
  return [lookup = lookup_](const std::string& name) -> std::optional<std::string> {
    return lookup ? lookup(name) : std::nullopt;
  };
}

VariableLookup Environment::Sites() const {
  return [lookup = lookup_](const char* name) -> std::optional<std::string> {
    return lookup ? lookup(name) : std::nullopt;
  };
}

}  // namespace zembrin
