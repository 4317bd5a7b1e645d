// SPDX-License-Identifier: GPL-3.0-or-later
// A body as it arrives that never holds more than its cap, so that an answer without end costs
// at most the cap in memory, never twice it through the buffer's own growth.
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

#include "text/Text.h"

namespace zembrin {

class CappedBody {
 public:
  explicit CappedBody(std::size_t cap) : cap_(cap) {}

  // False, with the body left as it was, when the piece would take it past the cap.
  bool Append(std::string_view piece);
  std::size_t Size() const { return bytes_.size(); }
  std::size_t Capacity() const { return bytes_.capacity(); }
  Bytes Take() { return std::move(bytes_); }

 private:
  std::size_t cap_;
  Bytes bytes_;
};

}  // namespace zembrin
