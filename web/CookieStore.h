// The process-wide client state every exchange shares: the client library's global set-up and
// one cookie store. Both live until the process ends, so a worker abandoned at exit never
// meets a released store.
#pragma once

#include <curl/curl.h>

namespace zembrin {

// Sets the client library up on first use; the easy handle then keeps and sends cookies
// through the shared store.
void UseSharedCookieStore(CURL* easy);

// Call before the first easy handle is made.
void EnsureHttpClient();

}  // namespace zembrin
