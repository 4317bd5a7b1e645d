// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/Request.h"

namespace zembrin {

// Maps each of the nine FetchError kinds to a fixed name through a switch, returning views of
// string literals; a value outside the enumeration, such as one cast from an integer, falls past
// the switch to "unknown".
std::string_view FetchErrorName(FetchError error) {
  switch (error) {
    case FetchError::kNone:
      return "none";
    case FetchError::kDeadSite:
      return "dead site";
    case FetchError::kTimedOut:
      return "timed out";
    case FetchError::kBodyTooLarge:
      return "body past its cap";
    case FetchError::kRefused:
      return "refused";
    case FetchError::kHttpStatus:
      return "HTTP error status";
    case FetchError::kAbandoned:
      return "abandoned";
    case FetchError::kSuperseded:
      return "superseded";
    case FetchError::kUnreadable:
      return "unreadable answer";
  }
  return "unknown";
}

}  // namespace zembrin
