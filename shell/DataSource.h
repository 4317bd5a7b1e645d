// SPDX-License-Identifier: GPL-3.0-or-later
// Which data the window reads: the classic sites (the bundled simulator by default) or today's
// public market-data services.
#pragma once

#include <optional>
#include <string_view>

namespace zembrin {

enum class DataSource { kClassic, kLive };

// "classic" or "live"; anything else is not a source.
std::optional<DataSource> ParseDataSource(std::string_view name);
std::string_view DataSourceName(DataSource source);

// The first of the command line's --source, ZEMBRIN_SOURCE and the choice saved from the window
// that names a source; classic when none does. A value that names no source is passed over, so
// that a typo in one place does not hide a good choice made in the next.
struct DataSourceChoices {
  std::optional<std::string_view> commandLine;
  std::optional<std::string_view> environment;
  std::optional<std::string_view> saved;
};
DataSource ChooseDataSource(const DataSourceChoices& choices);

}  // namespace zembrin
