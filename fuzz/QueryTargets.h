// The entry points every whole-query fuzz target shares: the offscreen application once, then
// one run of the target's queries per input.
#pragma once

#include "fuzz/QueryFuzz.h"

#define ZEMBRIN_QUERY_FUZZ_TARGET(run)                                                \
  extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {                      \
    zembrin::fuzz::StartOffscreenApplication(argc, argv);                             \
    return 0;                                                                         \
  }                                                                                   \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
    zembrin::fuzz::RunQueries(data, size, run);                                       \
    return 0;                                                                         \
  }
