// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the update section of a bulletin post and the texts of the update check's messages.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "text/Text.h"

namespace zembrin {

struct ReleaseNotice {
  Text release;     // such as "V1.27"; compared number by number with the running one
  Text address;     // where the release can be downloaded
  Text updateTime;  // shown unchanged
};

// Nothing when the page has no update section or the section has fewer than four fields: an
// offer is never made from missing fields.
std::optional<ReleaseNotice> ParseUpdatePost(std::string_view pageText);

// True only when `published` names a later release than `running`: "V" (any case) and numbers
// between dots, compared number by number (V1.10 is later than V1.9); a missing number counts
// as 0. A text that is not such a release is never later.
bool IsNewerRelease(std::string_view published, std::string_view running);

// The offer, with the address that OK opens on a line of its own at the end.
Text NewReleaseMessage(const ReleaseNotice& notice);
Text SameReleaseMessage(std::string_view runningRelease);
const Text& UpdateUnreadableMessage();

// Only web addresses are offered: the address comes from a downloaded post, and anything else (a
// file, a program) must not be started from it. An http:// or https:// address with a host, no
// blank or control byte (it is shown in the offer and must not fake a line) and at most
// kMaxOfferedAddressBytes long.
bool IsWebAddress(std::string_view address);
inline constexpr std::size_t kMaxOfferedAddressBytes = 2048;

}  // namespace zembrin
