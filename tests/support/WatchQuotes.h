// SPDX-License-Identifier: GPL-3.0-or-later
// Watched codes' quotes and the moments they are taken at, for the watchlist's tests.
#pragma once

#include "market/WatchQuote.h"
#include "text/Gbk.h"

namespace zembrin::watch_test {

inline WatchQuote Quote(const char* code, double change, double mainNet, long long time) {
  WatchQuote quote;
  quote.code = code;
  quote.name = Gbk(u8"测试");
  quote.price = 10;
  quote.changePercent = change;
  quote.mainNet = mainNet;
  quote.mainPercent = mainNet / 1e6;
  quote.time = time;
  return quote;
}

// Friday 2026-12-11, China time.
inline long long Friday(int hour, int minute) {
  return 1796918400LL + hour * 3600LL + minute * 60LL;  // 2026-12-11 00:00 +08:00
}

}  // namespace zembrin::watch_test
