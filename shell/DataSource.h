// SPDX-License-Identifier: GPL-3.0-or-later
// Which data the window reads: today's public market-data services (the live source, read when
// nothing else is chosen) or the classic sites (the bundled simulator by default).
#pragma once

#include <optional>
#include <string_view>

namespace zembrin {

enum class DataSource { kClassic, kLive };

// "classic" or "live"; anything else is not a source.
std::optional<DataSource> ParseDataSource(std::string_view name);
std::string_view DataSourceName(DataSource source);

// The first of the command line's --source, ZEMBRIN_SOURCE and the choice saved from the window
// that names a source; live when none does, so that a first start shows real figures. A value that
// names no source is passed over, so that a typo in one place does not hide a good choice made in
// the next.
struct DataSourceChoices {
  std::optional<std::string_view> commandLine;
  std::optional<std::string_view> environment;
  std::optional<std::string_view> saved;
};
DataSource ChooseDataSource(const DataSourceChoices& choices);

}  // namespace zembrin
