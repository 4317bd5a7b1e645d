// SPDX-License-Identifier: GPL-3.0-or-later
// The market model behind every page: prices, turnover and money flows of one stock on one
// trading day, as seen at one moment of that day. Pure functions of code, day and minute.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/Calendar.h"
#include "sim/Universe.h"

namespace zembrin::sim {

using Cents = std::int64_t;  // money in hundredths of 万元, so that sums come out exact

// Net money flow by order size, cumulative since the open, in hundredths of 万元. The "以上"
// buckets are tails: over100 is a part of over50, over500 of over100 and over800 of over500.
struct Flows {
  Cents under5 = 0;
  Cents from5to20 = 0;
  Cents from20to50 = 0;
  Cents over50 = 0;
  Cents over100 = 0;
  Cents over500 = 0;
  Cents over800 = 0;
  bool noMillionOrders = false;  // the day saw no order of a million yuan or more

  Cents Net() const { return under5 + from5to20 + from20to50 + over50; }
  Cents Under20() const { return under5 + from5to20; }
  Cents From50to100() const { return over50 - over100; }
  Cents From500to800() const { return over500 - over800; }
};

// One stock on one day at one minute of its session.
struct DayState {
  DayNumber day = 0;
  int sessionMinute = kSessionMinutes;
  double prevClose = 0;
  double open = 0;
  double price = 0;  // the close once the session has ended
  double high = 0;
  double low = 0;
  double turnover = 0;  // per cent of the tradable shares, so far
  double amount = 0;    // 万元, so far
  Flows flows;

  double Change() const { return price - prevClose; }
  double ChangePercent() const;  // rounded to two places
};

// The trading days up to the moment's session day, newest first; the session day itself is
// shown as far as it has run.
std::vector<DayState> RecentDays(const Stock& stock, const MarketMoment& moment, int count);

// The session day's states at the given trading minutes (each at most moment.sessionMinute).
std::vector<DayState> SessionStates(const Stock& stock, const MarketMoment& moment,
                                    const std::vector<int>& minutes);

// Shares of the holder classes on one reporting day, per cent with two places; they add up to
// 100 exactly: superLarge + large + medium + retail.
struct HolderShares {
  DayNumber day = 0;
  Cents superLarge = 0;  // hundredths of a per cent
  Cents large = 0;
  Cents medium = 0;
  Cents retail = 0;
  long retailAccounts = 0;

  Cents MainForce() const { return superLarge + large; }
};

// Reporting days up to the moment's session day, newest first.
std::vector<HolderShares> HolderHistory(const Stock& stock, const MarketMoment& moment, int count);

// One industry sector on the moment's session day.
struct SectorDay {
  int sector = 0;
  double averageChange = 0;  // per cent
  double amount = 0;         // 万元 traded so far
  Flows flows;
  int advancing = 0;
  int declining = 0;
};

std::vector<SectorDay> SectorBoard(const MarketMoment& moment);

}  // namespace zembrin::sim
