// SPDX-License-Identifier: GPL-3.0-or-later
// The process environment as the shell reads it: one lookup, the process's own at a start and a
// table in a test, handed in that one form to the folders below that read variables of their own
// (the sites, the live hosts and cookies, the store's place).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "live/LiveHosts.h"
#include "store/StorePath.h"
#include "web/SiteSettings.h"

namespace zembrin {

class Environment {
 public:
  // The value of a variable, nothing when it is not set.
  using Lookup = std::function<std::optional<std::string>(std::string_view name)>;

  explicit Environment(Lookup lookup) : lookup_(std::move(lookup)) {}
  // The process's own (getenv).
  static Environment Process();

  std::optional<std::string> Value(std::string_view name) const;
  // ZEMBRIN_SOURCE: the source a start reads when the command line names none.
  std::optional<std::string> Source() const;

  // The same lookup in the forms the folders below take.
  live::EnvironmentLookup Live() const;
  store::Environment Store() const;
  VariableLookup Sites() const;

 private:
  Lookup lookup_;
};

}  // namespace zembrin
