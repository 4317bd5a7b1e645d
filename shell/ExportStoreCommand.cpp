// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ExportStoreCommand.h"

#include <filesystem>
#include <system_error>

#include "store/MarketStore.h"

namespace zembrin {

std::optional<std::string> ExportStoreFolder(const std::vector<std::string_view>& arguments) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == kExportStoreOption) {
      return i + 1 < arguments.size() ? std::string(arguments[i + 1]) : std::string();
    }
    if (argument.starts_with(kExportStoreOption) &&
        argument.substr(kExportStoreOption.size()).starts_with('=')) {
      return std::string(argument.substr(kExportStoreOption.size() + 1));
    }
  }
  return std::nullopt;
}

int ExportStore(const store::Environment& environment, const std::string& folder,
                std::ostream& errors) {
  if (folder.empty()) {
    errors << "zembrin: --export-store needs a folder to write the CSV files into\n";
    return 1;
  }
  const store::StoreLocation location = store::LocateStore(environment);
  if (!location.enabled) {
    errors << "zembrin: no market store to export (" << location.reason << ")\n";
    return 1;
  }
  std::error_code error;
  if (!std::filesystem::exists(location.path, error)) {
    // Opening would make an empty store: there is nothing of the user's to write out.
    errors << "zembrin: no market store at " << location.path << "\n";
    return 1;
  }
  store::OpenResult opened = store::OpenStore(location);
  if (opened.status.condition == store::StoreCondition::kReplaced) {
    errors << "zembrin: the market store was damaged and has been moved to "
           << opened.status.movedTo << "; nothing exported\n";
    return 1;
  }
  if (!opened.store) {
    errors << "zembrin: cannot open the market store " << location.path << ": "
           << opened.status.detail << "\n";
    return 1;
  }
  const store::StoreStatus exported = opened.store->ExportCsv(folder);
  if (!exported.Ok()) {
    errors << "zembrin: cannot export the market store to " << folder << ": " << exported.detail
           << "\n";
    return 1;
  }
  return 0;
}

}  // namespace zembrin
