// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/CappedBody.h"

#include <algorithm>

namespace zembrin {

bool CappedBody::Append(std::string_view piece) {
  if (piece.size() > cap_ - std::min(cap_, bytes_.size())) return false;
  const std::size_t needed = bytes_.size() + piece.size();
  if (needed > bytes_.capacity()) {
    // A fresh buffer: growing the old one in place may double past the cap.
    Bytes grown;
    grown.reserve(std::min(cap_, std::max(needed, 2 * bytes_.capacity())));
    grown.append(bytes_);
    bytes_.swap(grown);
  }
  bytes_.append(piece);
  return true;
}

}  // namespace zembrin
