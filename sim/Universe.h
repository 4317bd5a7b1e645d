// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated market: real Shanghai and Shenzhen codes with their names and rough levels,
// and the industry sectors of the sector board.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace zembrin::sim {

struct Stock {
  std::string code;
  std::string name;       // GBK
  double basePrice;       // yuan, the level the price wanders around
  double floatShares;     // tradable shares, 亿股
  double baseTurnover;    // typical daily turnover, per cent of the tradable shares
  double volatility;      // typical daily move of the log price
  int sector;             // index into Sectors()
  double retailAccounts;  // typical number of retail accounts holding the stock
};

struct Sector {
  std::string name;  // GBK
  int boardNumber;   // the site's own sector number, used in its links
  int stockCount;
};

std::span<const Stock> Stocks();
std::span<const Sector> Sectors();

// nullptr for a code the sites do not know
const Stock* FindStock(std::string_view code);

// A stable number for a code, the seed of every draw about that stock.
unsigned long long StockSeed(const Stock& stock);

bool IsShanghai(const Stock& stock);  // by market/Exchange.h: 60, 68 and 900

}  // namespace zembrin::sim
