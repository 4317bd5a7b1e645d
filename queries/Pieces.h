// Reading the pieces a page was split into, where a short page has fewer than the parser wants.
#pragma once

#include <cstddef>

#include "text/Text.h"

namespace zembrin {

// Piece `index` (from 0), or the empty text when the page has no such piece.
inline const Text& PieceAt(const TextArray& pieces, int index) {
  static const Text kMissing;
  return index >= 0 && index < CountOf(pieces) ? pieces[static_cast<std::size_t>(index)] : kMissing;
}

}  // namespace zembrin
