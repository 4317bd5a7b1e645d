// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/DataSource.h"

namespace zembrin {

// Exact, case-sensitive match: "Live" or " live" names no source.
std::optional<DataSource> ParseDataSource(std::string_view name) {
  if (name == "classic") return DataSource::kClassic;
  if (name == "live") return DataSource::kLive;
  return std::nullopt;
}

std::string_view DataSourceName(DataSource source) {
  return source == DataSource::kLive ? "live" : "classic";
}

// Example: a command line of "lve" and ZEMBRIN_SOURCE "classic" give classic; with all three unset
// or unparsable the result is live.
DataSource ChooseDataSource(const DataSourceChoices& choices) {
  for (const auto& choice : {choices.commandLine, choices.environment, choices.saved}) {
    if (!choice) continue;
    if (const auto source = ParseDataSource(*choice)) return *source;
  }
  return DataSource::kLive;
}

}  // namespace zembrin
