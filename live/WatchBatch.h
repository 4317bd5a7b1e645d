// SPDX-License-Identifier: GPL-3.0-or-later
// The batch list service of the push host: quotes and today's flow of up to a hundred codes in
// one request, the watchlist's one source in live mode.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "market/WatchQuote.h"
#include "text/Text.h"

namespace zembrin::live {

// The service answers at most this many codes a request.
inline constexpr std::size_t kWatchBatchSize = 100;

// The fields asked for, as the service's public callers name them: f12 code, f14 name, f2
// price, f3 change %, f62 main net today (yuan), f184 main %, f66/f72/f78/f84 super-large,
// large, medium, small net, f69/f75/f81/f87 their shares, f164 main net of five days, f124 the
// quote's time (unix seconds).
inline constexpr std::string_view kWatchFields =
    "f12,f14,f2,f3,f62,f184,f66,f69,f72,f75,f78,f81,f84,f87,f164,f124";

// /api/qt/ulist.np/get for `codes` (at most kWatchBatchSize are used); codes the secid builder
// refuses are left out. Nullopt when none is left.
std::optional<Text> WatchBatchUrl(std::string_view base, std::span<const Text> codes);

// The rows of one reply in the order sent; a row without a six-digit code is dropped. `data`
// null (none of the codes is known) is an answer without rows; no JSON object, or a reply
// without `data`, is none.
std::optional<std::vector<WatchQuote>> ReadWatchBatch(std::string_view body);

}  // namespace zembrin::live
