// SPDX-License-Identifier: GPL-3.0-or-later
// A broken promise found while fuzzing stops the run with the inputs that showed it.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace zembrin::fuzz {

inline void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

}  // namespace zembrin::fuzz
