// SPDX-License-Identifier: GPL-3.0-or-later
// Whether this test program is built with AddressSanitizer, for the few checks whose figures
// the sanitizer's own work changes: its quarantine of freed memory, its leak scan at exit.
#pragma once

namespace zembrin::testing {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kUnderAddressSanitizer = true;
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif

}  // namespace zembrin::testing
