// SPDX-License-Identifier: GPL-3.0-or-later
// Deterministic noise: the same stock, day and stream always give the same numbers, on every
// machine and in every run, without any state.
#pragma once

#include <cmath>
#include <cstdint>

namespace zembrin::sim {

inline std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

inline std::uint64_t Hash(std::uint64_t a, std::uint64_t b, std::uint64_t c = 0,
                          std::uint64_t d = 0) {
  return Mix(Mix(Mix(Mix(a) ^ b) ^ c) ^ d);
}

// Uniform in [0, 1).
inline double Uniform(std::uint64_t a, std::uint64_t b, std::uint64_t c = 0, std::uint64_t d = 0) {
  return static_cast<double>(Hash(a, b, c, d) >> 11) * 0x1.0p-53;
}

// Roughly standard normal (Irwin-Hall of four), bounded by +-3.5 so that no day runs wild.
inline double Normal(std::uint64_t a, std::uint64_t b, std::uint64_t c = 0, std::uint64_t d = 0) {
  double sum = 0;
  for (std::uint64_t i = 0; i < 4; ++i) sum += Uniform(a, b, c, d * 4 + i);
  return (sum - 2.0) * std::sqrt(3.0);
}

// Stream identifiers keep the draws of different quantities apart.
enum Stream : std::uint64_t {
  kStreamClose = 1,
  kStreamTurnover,
  kStreamFlowNet,
  kStreamFlowSplit,
  kStreamIntradayPrice,
  kStreamIntradayFlow,
  kStreamOpen,
  kStreamHolders,
  kStreamRetailCount,
  kStreamSector,
  kStreamClinic,
};

}  // namespace zembrin::sim
