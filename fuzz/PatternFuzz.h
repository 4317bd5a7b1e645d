// SPDX-License-Identifier: GPL-3.0-or-later
// One of the page parsers' patterns over arbitrary page bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zembrin::fuzz {

int FuzzPattern(std::string_view patternText, const std::uint8_t* data, std::size_t size);

}  // namespace zembrin::fuzz
