// SPDX-License-Identifier: GPL-3.0-or-later
// The generated table of pinyin initials (tools/pinyin-table makes it at build time). Read it
// through Pinyin.h.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zembrin::search {

extern const std::uint16_t kHanCodes[];    // ascending code points
extern const std::uint32_t kHanLetters[];  // one per code, packed as the generator says
extern const std::size_t kHanCount;

}  // namespace zembrin::search
