// SPDX-License-Identifier: GPL-3.0-or-later
// What the scrolling notice may show of a post's markup: colours, sizes, faces and the simple
// emphasis tags, nothing that lays out tables, loads a resource or follows a link. Qt-free, so
// that it can be tested and fuzzed alone.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zembrin {

inline constexpr std::size_t kNoticeMarkupBytes = 4096;  // of the post's markup; the rest is cut
inline constexpr int kNoticeDepth = 8;                   // elements open at once

// Keeps font (color, size, face), b, i, u, br, and span and p with a colour or font size in
// their style; every other tag, comment or declaration is dropped and the text around it kept.
// A tag beyond the depth is dropped like an unknown one. Attributes are written anew in one
// form, every kept element is closed, and a '<' that starts no tag becomes "&lt;". GBK or any
// bytes in, the same encoding out.
std::string SanitizeNoticeMarkup(std::string_view markup);

}  // namespace zembrin
