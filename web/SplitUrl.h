// Cutting a URL text into what the HTTP client needs. Anything before the first "http://" is
// ignored; a URL without it starts with its host.
#pragma once

#include <string_view>

#include "text/Text.h"

namespace zembrin {

// The host in lower case; with keepPort the ":port" stays attached.
Text UrlHost(std::string_view url, bool keepPort);

// From the first "/" after the host to the end, query included; "/" when there is none.
Text UrlPath(std::string_view url);

// The number after the host's first ":", 80 without one, 0 when it has no digits.
int UrlPort(std::string_view url);

}  // namespace zembrin
