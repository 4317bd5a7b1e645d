// SPDX-License-Identifier: GPL-3.0-or-later
// `zembrin --export-store DIR`: the local market store written out as one CSV per table, so
// that users own what the window has kept, without a window being opened.
#pragma once

#include <ostream>
#include <string>

#include "store/StoreExport.h"
#include "store/StorePath.h"

namespace zembrin {

// Exports the store the environment names into `folder`, reading it only and writing only new
// files (or replacing plain ones with `options.overwrite`); the exit code: 0 done, 1 with one
// line on `errors` saying why not.
int ExportStore(const store::Environment& environment, const std::string& folder,
                std::ostream& errors, const store::ExportOptions& options = {});

}  // namespace zembrin
