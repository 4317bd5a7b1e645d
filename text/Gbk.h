// SPDX-License-Identifier: GPL-3.0-or-later
// The window's edge: GBK (code page 936) <-> UTF-8. Invalid bytes become U+FFFD, never an error.
#pragma once

#include <string>
#include <string_view>

#include "text/Text.h"

namespace zembrin {

std::string GbkToUtf8(std::string_view gbk);
Text Utf8ToGbk(std::string_view utf8);  // characters GBK lacks become '?'

// A UTF-8 source literal as GBK bytes, converted once per call site:
//   static const Text& marker = Gbk(u8"散户数</b><br/>");
// The returned reference lives for the whole program.
const Text& Gbk(const char8_t* utf8Literal);

}  // namespace zembrin
