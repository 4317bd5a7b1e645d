// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ExportStoreCommand.h"

namespace zembrin {

int ExportStore(const store::Environment& environment, const std::string& folder,
                std::ostream& errors, const store::ExportOptions& options) {
  if (folder.empty()) {
    errors << "zembrin: --export-store needs a folder to write the CSV files into\n";
    return 1;
  }
  // Each failing step returns 1 after one line on errors: a store the environment switches off is
  // reported with LocateStore's reason, a failed export with its problem.
  const store::StoreLocation location = store::LocateStore(environment);
  if (!location.enabled) {
    errors << "zembrin: no market store to export (" << location.reason << ")\n";
    return 1;
  }
  const store::ExportResult exported = store::ExportStoreCsv(location.path, folder, options);
  if (!exported.ok) {
    errors << "zembrin: " << exported.problem << "\n";
    return 1;
  }
  return 0;
}

}  // namespace zembrin
