// SPDX-License-Identifier: GPL-3.0-or-later
// The watched codes as plain values: the list keeps the user's order and its bound. What one
// refresh learns of them: market/WatchQuote.h; the files the list is imported from and exported
// to: pages/WatchFile.h.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "market/WatchQuote.h"
#include "pages/WatchFile.h"
#include "text/Text.h"

namespace zembrin {

// More than an investor follows and few enough that a refresh of them all stays a handful of
// requests a host.
inline constexpr std::size_t kMaxWatchedCodes = 500;

// The codes in the user's order, each once.
class WatchList {
 public:
  enum class Added { kAdded, kPresent, kFull, kBadCode };

  const std::vector<Text>& Codes() const { return codes_; }
  std::size_t Size() const { return codes_.size(); }
  bool Contains(std::string_view code) const;

  // `code` as NormalWatchCode reads it, appended.
  Added Add(std::string_view code);
  // Removes the codes at these positions (any order, repeats and those outside ignored).
  void RemoveAt(std::span<const std::size_t> positions);
  // Moves the codes at `positions` so that they stand, in their order, before the code that
  // stood at `before` (Size() for the end).
  void Move(std::span<const std::size_t> positions, std::size_t before);
  // The stored list as it was saved; what is no code or repeated is dropped, the rest bounded.
  void Replace(std::span<const Text> codes);

 private:
  std::vector<Text> codes_;
};

// "600519" from "600519", "sh600519", "SZ000001", " bj920001 " (an exchange prefix that does
// not match the code's own exchange is refused); nullopt for anything else.
std::optional<Text> NormalWatchCode(std::string_view text);
// "sh600519" for "600519": the code with its exchange's prefix; empty for no A-share code.
Text PrefixedWatchCode(std::string_view code);

}  // namespace zembrin
