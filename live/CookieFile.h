// SPDX-License-Identifier: GPL-3.0-or-later
// Where the live services' cookies are kept and the checks before they are read: a file only its
// owner may read. A file that others may read is refused whole: its cookies may already have
// leaked, and sending them would only make the leak worth something.
#pragma once

#include <string>

#include "live/LiveCookies.h"
#include "live/LiveHosts.h"

namespace zembrin::live {

inline constexpr std::string_view kCookieFileVariable = "ZEMBRIN_LIVE_COOKIE_FILE";

// ZEMBRIN_LIVE_COOKIE_FILE when set, else `cookies` in the configuration folder:
// $XDG_CONFIG_HOME/zembrin, or ~/.config/zembrin without it. Empty when neither tells a folder.
std::string CookieFilePath(const EnvironmentLookup& lookup);

struct CookieFileReading {
  LiveCookies cookies;
  // One line for the user, naming the file and never its content: why it was refused, or how
  // many of its lines were left out. Empty when all is well or when the default file is absent.
  std::string problem;
};

// Reads the file at `path` when it is a regular file of this user that no group or other user
// may read or write. `named` tells whether the user named it (an absent named file is a
// problem; the default one absent is simply no cookies).
CookieFileReading ReadCookieFile(const std::string& path, bool named);

// The file the environment names, read as above.
CookieFileReading ReadCookieFile(const EnvironmentLookup& lookup);

}  // namespace zembrin::live
