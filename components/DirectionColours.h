// SPDX-License-Identifier: GPL-3.0-or-later
// The direction colours the queries and the account board share: text colours, 0x00BBGGRR.
#pragma once

#include <string_view>

#include "components/Controls.h"

namespace zembrin {

inline constexpr Colour kRisingColour = 0x5050FF;     // red: positive, rising
inline constexpr Colour kFallingColour = 0xF4E202;    // sky blue: starts with "-", falling
inline constexpr Colour kUnchangedColour = 0xC0C0C0;  // silver: unchanged quote, muted columns
inline constexpr Colour kHeadingColour = 0x50FFFF;    // light yellow: header rows, date columns

// A figure that starts with "-" falls; any other rises, an empty one too.
inline constexpr Colour SignColourOf(std::string_view figure) {
  return !figure.empty() && figure.front() == '-' ? kFallingColour : kRisingColour;
}

}  // namespace zembrin
