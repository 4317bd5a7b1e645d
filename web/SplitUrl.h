// SPDX-License-Identifier: GPL-3.0-or-later
// Cutting a URL text into what the HTTP client needs. Anything before the first "http://" or
// "https://" is ignored; a URL without either starts with its host. An IPv6 host keeps its
// brackets ("[::1]"), so that its colons are not read as a port.
#pragma once

#include <string_view>

#include "text/Text.h"

namespace zembrin {

// The host in lower case; with keepPort the ":port" stays attached.
Text UrlHost(std::string_view url, bool keepPort);

// From the first "/" after the host to the end, query included; "/" when there is none.
Text UrlPath(std::string_view url);

// The number after the host's first ":" (after "]" for an IPv6 host), the scheme's port without
// one (80, or 443 for https), 0 when it has no digits.
int UrlPort(std::string_view url);

// "https" when the URL names it, else "http".
Text UrlScheme(std::string_view url);

}  // namespace zembrin
