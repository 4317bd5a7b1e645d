// SPDX-License-Identifier: GPL-3.0-or-later
// `zembrin --export-store DIR`: the local market store written out as one CSV per table, so
// that users own what the window has kept, without a window being opened.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "store/StoreExport.h"
#include "store/StorePath.h"

namespace zembrin {

inline constexpr std::string_view kExportStoreOption = "--export-store";

// What the command line asks of the export: nothing (nullopt), or a folder, which is empty when
// the option came without one. Both "--export-store DIR" and "--export-store=DIR" are read.
std::optional<std::string> ExportStoreFolder(const std::vector<std::string_view>& arguments);

// Exports the store the environment names into `folder`, reading it only and writing only new
// files (or replacing plain ones with `options.overwrite`); the exit code: 0 done, 1 with one
// line on `errors` saying why not.
int ExportStore(const store::Environment& environment, const std::string& folder,
                std::ostream& errors, const store::ExportOptions& options = {});

}  // namespace zembrin
