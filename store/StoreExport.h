// SPDX-License-Identifier: GPL-3.0-or-later
// The store's tables as CSV files the user can open in a spreadsheet. The export only reads: it
// opens the file read-only (no migration, no journal change, nothing moved aside), and writes
// only files that did not exist, each whole.
#pragma once

#include <string>
#include <vector>

namespace zembrin::store {

struct ExportOptions {
  bool overwrite = false;  // plain files already there may be replaced; never a link or a folder
};

struct ExportResult {
  bool ok = false;
  std::string problem;               // one sentence naming the file or folder, when not ok
  std::vector<std::string> written;  // the files' paths, in table order
};

// One CSV per table of the store at `storePath` into `folder` (made when absent): UTF-8 with a
// byte-order mark, CR LF, names in UTF-8, empty cells for absent figures, times as China time,
// read in one transaction. When any target exists (and may not be replaced) or is a link, nothing
// is written. A table that an older store lacks gives no file.
ExportResult ExportStoreCsv(const std::string& storePath, const std::string& folder,
                            const ExportOptions& options = {});

}  // namespace zembrin::store
