// SPDX-License-Identifier: GPL-3.0-or-later
// The store's tables, one step per schema version. A step is never edited once released:
// changes are a new step, so a file of any earlier version walks forward to the newest.
#pragma once

#include <span>

namespace zembrin::store {

// Step i turns a version-i file into version i + 1; version 0 is a new, empty file.
std::span<const char* const> SchemaSteps();

inline int NewestSchemaVersion() {
  return static_cast<int>(SchemaSteps().size());
}

}  // namespace zembrin::store
