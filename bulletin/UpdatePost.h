// Reading the update section of a bulletin post and the texts of the update check's messages.
#pragma once

#include <optional>
#include <string_view>

#include "text/Text.h"

namespace zembrin {

struct ReleaseNotice {
  Text release;     // such as "V1.27"; compared byte for byte with the running one
  Text address;     // where the release can be downloaded
  Text updateTime;  // shown unchanged
};

// Nothing when the page has no update section or the section has fewer than four fields: an
// offer is never made from missing fields.
std::optional<ReleaseNotice> ParseUpdatePost(std::string_view pageText);

Text NewReleaseMessage(const ReleaseNotice& notice);
Text SameReleaseMessage(std::string_view runningRelease);
const Text& UpdateUnreadableMessage();

// Only web addresses go to the browser: the address comes from a downloaded post, and anything
// else (a file, a program) must not be started from it.
bool IsWebAddress(std::string_view address);

}  // namespace zembrin
