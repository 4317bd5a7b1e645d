// SPDX-License-Identifier: GPL-3.0-or-later
// What every live reader promises whatever the reply: no crash, no more rows than its cap, no
// figure that is not a finite number and no text with a zero byte.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "live/Records.h"

namespace zembrin::fuzz {

inline std::string_view InputBytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

inline void CheckFigures(std::initializer_list<live::Figure> figures) {
  for (const live::Figure& figure : figures) {
    Check(!figure || std::isfinite(*figure), "a figure is empty or a finite number");
  }
}

inline void CheckTexts(std::initializer_list<const Text*> texts) {
  for (const Text* text : texts) {
    Check(text->find('\0') == Text::npos, "a text holds no zero byte");
  }
}

template <typename Row>
void CheckCount(const std::optional<std::vector<Row>>& rows, int cap) {
  if (rows) Check(static_cast<int>(rows->size()) <= cap, "rows stay within the reader's cap");
}

// "2026-09-30": what every reader keeps as a date.
inline void CheckDate(const Text& date) {
  Check(date.size() == 10 && date[4] == '-' && date[7] == '-', "a kept date has its shape");
}

}  // namespace zembrin::fuzz
