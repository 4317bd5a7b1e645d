// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/PatternFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The pattern has one capture group, as FuzzPattern's one-group check requires.
  return zembrin::fuzz::FuzzPattern("([\\d+\\.?\\d*\\%\\-\\:]+)", data, size);
}
