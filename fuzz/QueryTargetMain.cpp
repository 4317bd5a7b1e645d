// SPDX-License-Identifier: GPL-3.0-or-later
// The entry points every whole-query fuzz target shares: the offscreen application once, then
// the target's queries for each input.
#include <cstddef>
#include <cstdint>

#include "fuzz/QueryTargets.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  zembrin::fuzz::StartOffscreenApplication(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zembrin::fuzz::RunQueries(data, size, zembrin::fuzz::RunTargetQueries);
  return 0;
}
