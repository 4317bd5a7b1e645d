// SPDX-License-Identifier: GPL-3.0-or-later
// The header lines of one exchange and the header text handed back, apart from the network so
// that every rule can be checked on its own.
#pragma once

#include <string_view>
#include <vector>

#include "text/Text.h"

namespace zembrin {

enum class HttpMethod { kGet, kPost, kRefused };

// GET and POST in any letter case (empty means GET); everything else is refused.
HttpMethod ClassifyMethod(std::string_view method);

// The caller's header lines completed with the default Accept, Referer and Accept-Language
// lines where the caller's lines lack them (looked for ignoring case), and for a POST with a
// body the form Content-Type (unless given) and the body's Content-Length.
Text AssembleHeaderText(std::string_view extraLines, std::string_view url, HttpMethod method,
                        std::string_view body);

// The lines of a header text as the client wants them, one per entry, without "\r\n".
std::vector<std::string> HeaderLines(std::string_view headerText);

// The raw headers of the final response as the caller receives them: the text itself when it
// fits the 1024-byte buffer with its terminating zero, otherwise (or when no complete header
// block arrived) 1024 blanks.
Text ReplyHeaderText(std::string_view rawHeaders, bool complete);

inline constexpr std::string_view kUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";
inline constexpr int kReplyHeaderBuffer = 1024;

}  // namespace zembrin
