// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/Market.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "sim/Random.h"

namespace zembrin::sim {

namespace {

// Each close sums the shocks of the last 250 trading days, each shock weighted less the older it
// is.
constexpr int kLags = 250;             // trading days of memory in the log price
// Shock j back weighs 0.97^j, so the oldest of the 250 weighs about 0.0005.
constexpr double kPersistence = 0.97;  // how slowly the price returns to its level

// Rounds to two decimals, that is to whole cents of a price.
double Round2(double value) {
  return std::round(value * 100.0) / 100.0;
}
// Multiplies by 100 and rounds to the nearest integer; it is also used for percentages, where 100
// per cent becomes 10000.
Cents ToCents(double wan) {
  return static_cast<Cents>(std::llround(wan * 100.0));
}

// A code beginning with '3' takes the 20% limit, any other code 10%.
bool IsGrowthBoard(const Stock& stock) {
  return stock.code[0] == '3';
}

double DailyLimit(const Stock& stock) {
  return IsGrowthBoard(stock) ? 0.20 : 0.10;
}

// Log-price shocks are bounded below the daily limit so that no close breaks it.
double Shock(const Stock& stock, DayNumber day) {
  const double bound = IsGrowthBoard(stock) ? 0.17 : 0.08;
  return std::clamp(stock.volatility * Normal(StockSeed(stock), kStreamClose, day), -bound, bound);
}

// Closes of `count` trading days ending with `last`, newest first.
std::vector<double> ClosesBack(const Stock& stock, DayNumber last, int count) {
  // count + kLags days so that even the oldest close returned still has a full 250 shocks behind
  // it: closes[i] uses shocks i to i + 249.
  const std::vector<DayNumber> days = TradingDaysBack(last, count + kLags);
  std::vector<double> shocks(days.size());
  for (std::size_t i = 0; i < days.size(); ++i) shocks[i] = Shock(stock, days[i]);
  std::vector<double> closes(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < closes.size(); ++i) {
    double level = 0;
    double weight = 1;
    for (std::size_t j = 0; j < kLags; ++j, weight *= kPersistence) level += weight * shocks[i + j];
    // A level of 0 gives basePrice; prices never go below 0.01, which also keeps prevClose
    // positive where it divides in Totals.
    closes[i] = std::max(0.01, Round2(stock.basePrice * std::exp(level)));
  }
  return closes;
}

// Share of the day's volume traded by each trading minute: a busy open, a quiet noon and a
// busier close, with the opening auction at minute 0.
const std::array<double, kSessionMinutes + 1>& VolumeProfile() {
  // Built once, on first use, and kept in a function-local static.
  static const auto profile = [] {
    std::array<double, kSessionMinutes + 1> cumulative{};
    // The opening auction counts as 6 minute-weights.
    cumulative[0] = 6.0;
    for (int i = 1; i <= kSessionMinutes; ++i) {
      // About 3 at minute 1, falling to 1 by mid-session and rising to about 2 at the last minute.
      const double weight =
          1.0 + 2.0 * std::exp(-(i - 1) / 15.0) + 1.0 * std::exp(-(kSessionMinutes - i) / 15.0);
      cumulative[static_cast<std::size_t>(i)] =
          cumulative[static_cast<std::size_t>(i - 1)] + weight;
    }
    // After division by the total, entry k is the share of the day's volume traded by minute k,
    // and the last entry is 1.
    for (double& value : cumulative) value /= cumulative.back();
    return cumulative;
  }();
  return profile;
}

// A random path pinned to 0 at both ends of the session, about 0.5 at its widest.
std::array<double, kSessionMinutes + 1> Bridge(std::uint64_t seed, std::uint64_t stream,
                                               DayNumber day) {
  std::array<double, kSessionMinutes + 1> walk{};
  // The step shrinks as the session lengthens, so the walk's spread over the whole session does
  // not depend on kSessionMinutes.
  const double step = 1.0 / std::sqrt(static_cast<double>(kSessionMinutes));
  for (std::size_t i = 1; i < walk.size(); ++i) {
    walk[i] = walk[i - 1] + step * Normal(seed, stream, static_cast<std::uint64_t>(day), i);
  }
  const double end = walk.back();
  // Subtracting the end value in proportion to i pins the last minute to 0 while minute 0 stays 0.
  for (std::size_t i = 0; i < walk.size(); ++i) {
    walk[i] -= end * static_cast<double>(i) / kSessionMinutes;
  }
  return walk;
}

struct DayTotals {
  DayNumber day = 0;
  double prevClose = 0;
  double open = 0;
  double close = 0;
  double turnover = 0;
  double amount = 0;
  Flows flows;
};

// Splits a day's amount into the four order sizes and, except on some days, the million-order
// buckets.
Flows SplitFlows(double amount, double strength, std::uint64_t seed, DayNumber day) {
  auto noise = [&](std::uint64_t k) { return Normal(seed, kStreamFlowSplit, day, k); };
  auto share = [&](std::uint64_t k) { return Uniform(seed, kStreamFlowSplit, day, 100 + k); };
  // The day's net flow is 6% of the amount times strength: an amount of 1000 at strength 1 nets
  // 60, or 6000 after ToCents.
  const double net = amount * 0.06 * strength;
  Flows flows;
  flows.over50 = ToCents(amount * (0.09 * strength + 0.03 * noise(1)));
  flows.from20to50 = ToCents(amount * (0.02 * strength + 0.015 * noise(2)));
  flows.from5to20 = ToCents(amount * (-0.02 * strength + 0.015 * noise(3)));
  // Small orders take the remainder, so the four buckets always add up exactly to ToCents(net).
  flows.under5 = ToCents(net) - flows.over50 - flows.from20to50 - flows.from5to20;
  // About one day in twelve has no million-order figures, and the over100, over500 and over800
  // buckets are left unset.
  flows.noMillionOrders = share(4) < 0.08;
  if (!flows.noMillionOrders) {
    // Each larger bucket is a share of the one below it: over100 of over50, over500 of over100,
    // over800 of over500.
    flows.over100 =
        static_cast<Cents>(static_cast<double>(flows.over50) * (0.55 + 0.35 * share(5)));
    flows.over500 = static_cast<Cents>(static_cast<double>(flows.over100) * (0.3 + 0.4 * share(6)));
    flows.over800 = static_cast<Cents>(static_cast<double>(flows.over500) * (0.4 + 0.3 * share(7)));
  }
  return flows;
}

DayTotals Totals(const Stock& stock, DayNumber day, double prevClose, double close) {
  const std::uint64_t seed = StockSeed(stock);
  DayTotals totals;
  totals.day = day;
  totals.prevClose = prevClose;
  totals.close = close;
  const double limit = DailyLimit(stock);
  // The opening gap is held to half the daily limit.
  const double gap =
      std::clamp(0.3 * stock.volatility * Normal(seed, kStreamOpen, day), -limit / 2, limit / 2);
  totals.open = std::max(0.01, Round2(prevClose * (1 + gap)));
  const double changePercent = (close - prevClose) / prevClose * 100.0;
  // Each per cent of price change adds a quarter to turnover, so a 4% move doubles it.
  totals.turnover = Round2(
      std::max(0.01, stock.baseTurnover * std::exp(0.35 * Normal(seed, kStreamTurnover, day)) *
                         (1.0 + 0.25 * std::fabs(changePercent))));
  totals.amount = totals.turnover * stock.floatShares * (prevClose + close) / 2.0 * 100.0;
  // A 2% rise contributes 0.35 before the noise; the price term is held to plus or minus 1.05.
  const double strength =
      std::clamp(changePercent / 4.0, -1.5, 1.5) * 0.7 + 0.45 * Normal(seed, kStreamFlowNet, day);
  totals.flows = SplitFlows(totals.amount, strength, seed, day);
  return totals;
}

// Scales a whole-day bucket to the traded fraction, adds the wobble and rounds to the nearest
// cent.
Cents Scale(Cents total, double fraction, double wobble) {
  return static_cast<Cents>(std::llround(static_cast<double>(total) * fraction + wobble));
}

// The million-order buckets follow over50's wobble at 0.6, 0.2 and 0.1 of its size, so they move
// together with it.
Flows FlowsAt(const Flows& total, double fraction, const std::array<double, 6>& wobble) {
  Flows flows;
  flows.noMillionOrders = total.noMillionOrders;
  flows.under5 = Scale(total.under5, fraction, wobble[0]);
  flows.from5to20 = Scale(total.from5to20, fraction, wobble[1]);
  flows.from20to50 = Scale(total.from20to50, fraction, wobble[2]);
  flows.over50 = Scale(total.over50, fraction, wobble[3]);
  if (!total.noMillionOrders) {
    flows.over100 = Scale(total.over100, fraction, 0.6 * wobble[3]);
    flows.over500 = Scale(total.over500, fraction, 0.2 * wobble[3]);
    flows.over800 = Scale(total.over800, fraction, 0.1 * wobble[3]);
  }
  return flows;
}

// The session of one day minute by minute, from which any moment of it is read.
class SessionPath {
 public:
  SessionPath(const Stock& stock, const DayTotals& totals) : totals_(totals) {
    const std::uint64_t seed = StockSeed(stock);
    const auto bridge = Bridge(seed, kStreamIntradayPrice, totals.day);
    const double limit = DailyLimit(stock);
    // Half a cent inside each limit before rounding, so the clamped minute prices stay within the
    // day's limit band.
    const double floor = Round2(totals.prevClose * (1 - limit) + 0.005);
    const double ceiling = Round2(totals.prevClose * (1 + limit) - 0.005);
    const double spread = 0.8 * stock.volatility * totals.close;
    for (std::size_t i = 0; i < prices_.size(); ++i) {
      const double along = static_cast<double>(i) / kSessionMinutes;
      // A straight line from open to close, plus the bridge scaled by spread.
      const double price = totals.open + (totals.close - totals.open) * along + spread * bridge[i];
      prices_[i] = std::clamp(Round2(price), std::max(0.01, floor), ceiling);
    }
    // The last minute is set to the close even if the clamp moved it, so the end of the session
    // matches the day's close.
    prices_.back() = totals.close;
    for (std::size_t bucket = 0; bucket < flowBridges_.size(); ++bucket) {
      // One bridge for each of the six flow buckets, each on its own stream 16 apart.
      flowBridges_[bucket] = Bridge(seed, kStreamIntradayFlow + 16 * (bucket + 1), totals.day);
    }
  }

  DayState At(int minute) const {
    const auto k = static_cast<std::size_t>(std::clamp(minute, 0, kSessionMinutes));
    const double fraction = VolumeProfile()[k];
    DayState state;
    state.day = totals_.day;
    state.sessionMinute = static_cast<int>(k);
    state.prevClose = totals_.prevClose;
    state.open = totals_.open;
    state.price = prices_[k];
    // High and low cover only minutes 0 to k, the part of the session traded so far.
    const auto [low, high] = std::minmax_element(prices_.begin(), prices_.begin() + k + 1);
    state.low = *low;
    state.high = *high;
    state.turnover = Round2(totals_.turnover * fraction);
    state.amount = totals_.amount * fraction;
    std::array<double, 6> wobble{};
    // Wobbles reach about 1.2% of the day's amount; since every bridge is 0 at both ends, there is
    // no wobble at minute 0 or at the close.
    const double size = totals_.amount * 100.0 * 0.012;  // in cents
    for (std::size_t b = 0; b < wobble.size(); ++b) wobble[b] = size * flowBridges_[b][k];
    state.flows = FlowsAt(totals_.flows, fraction, wobble);
    return state;
  }

 private:
  DayTotals totals_;
  std::array<double, kSessionMinutes + 1> prices_{};
  std::array<std::array<double, kSessionMinutes + 1>, 6> flowBridges_{};
};

// A finished day: high and low come from open, close and prevClose only, not from the minute path,
// and sessionMinute keeps its default.
DayState Completed(const DayTotals& totals) {
  DayState state;
  state.day = totals.day;
  state.prevClose = totals.prevClose;
  state.open = totals.open;
  state.price = totals.close;
  state.high = std::max({totals.open, totals.close, totals.prevClose});
  state.low = std::min({totals.open, totals.close, totals.prevClose});
  state.turnover = totals.turnover;
  state.amount = totals.amount;
  state.flows = totals.flows;
  return state;
}

DayTotals SessionTotals(const Stock& stock, DayNumber day) {
  // Two closes: closes[0] is the day itself and closes[1] the day before.
  const std::vector<double> closes = ClosesBack(stock, day, 2);
  return Totals(stock, day, closes[1], closes[0]);
}

}  // namespace

double DayState::ChangePercent() const {
  // A prevClose of 0 or below gives a change of 0.
  if (prevClose <= 0) return 0;
  return Round2((price - prevClose) / prevClose * 100.0);
}

std::vector<DayState> RecentDays(const Stock& stock, const MarketMoment& moment, int count) {
  std::vector<DayState> states;
  if (count <= 0) return states;
  const std::vector<DayNumber> days = TradingDaysBack(moment.sessionDay, count);
  // One close more than days, because each day needs the close before it.
  const std::vector<double> closes = ClosesBack(stock, moment.sessionDay, count + 1);
  states.reserve(days.size());
  for (std::size_t i = 0; i < days.size(); ++i) {
    const DayTotals totals = Totals(stock, days[i], closes[i + 1], closes[i]);
    // Only the session day is read at moment.sessionMinute; every older day is a finished day.
    if (i == 0) {
      states.push_back(SessionPath(stock, totals).At(moment.sessionMinute));
    } else {
      states.push_back(Completed(totals));
    }
  }
  return states;
}

std::vector<DayState> SessionStates(const Stock& stock, const MarketMoment& moment,
                                    const std::vector<int>& minutes) {
  const SessionPath path(stock, SessionTotals(stock, moment.sessionDay));
  std::vector<DayState> states;
  states.reserve(minutes.size());
  // Minutes after the moment are held at the moment, so they repeat its state.
  for (int minute : minutes) states.push_back(path.At(std::min(minute, moment.sessionMinute)));
  return states;
}

std::vector<HolderShares> HolderHistory(const Stock& stock, const MarketMoment& moment, int count) {
  constexpr int kMemory = 40;
  constexpr double kDrift = 0.9;
  const std::uint64_t seed = StockSeed(stock);
  // kMemory more days so that offset(i) always has 40 days behind day i.
  const std::vector<DayNumber> days = TradingDaysBack(moment.sessionDay, count + kMemory);
  // Wandering offsets of three classes; the retail share takes what is left.
  auto offset = [&](std::size_t i, std::uint64_t holderClass) {
    double sum = 0;
    double weight = 1;
    for (std::size_t j = 0; j < kMemory; ++j, weight *= kDrift) {
      sum += weight * 0.35 * Normal(seed, kStreamHolders + holderClass, days[i + j]);
    }
    return sum;
  };
  // Super-large 8 to 16, large 14 to 22 and medium 20 to 28 per cent; retail keeps the remaining
  // 34 to 58.
  const double superBase = 8.0 + 8.0 * Uniform(seed, kStreamHolders, 1);
  const double largeBase = 14.0 + 8.0 * Uniform(seed, kStreamHolders, 2);
  const double mediumBase = 20.0 + 8.0 * Uniform(seed, kStreamHolders, 3);
  const double retailBase = 100.0 - superBase - largeBase - mediumBase;
  std::vector<HolderShares> history;
  for (std::size_t i = 0; i < static_cast<std::size_t>(std::max(count, 0)); ++i) {
    HolderShares shares;
    shares.day = days[i];
    // Shares are held in hundredths of a per cent, so 10000 is the whole.
    shares.superLarge = ToCents(std::clamp(superBase + offset(i, 16), 1.0, 30.0));
    shares.large = ToCents(std::clamp(largeBase + offset(i, 32), 1.0, 30.0));
    shares.medium = ToCents(std::clamp(mediumBase + offset(i, 48), 1.0, 35.0));
    shares.retail = 10000 - shares.superLarge - shares.large - shares.medium;
    const double retailShare = static_cast<double>(shares.retail) / 100.0;
    // The account count scales with the retail share against its base: at the base it is
    // stock.retailAccounts with 0.2% noise.
    shares.retailAccounts = std::lround(stock.retailAccounts * retailShare / retailBase *
                                        (1.0 + 0.002 * Normal(seed, kStreamRetailCount, days[i])));
    history.push_back(shares);
  }
  return history;
}

std::vector<SectorDay> SectorBoard(const MarketMoment& moment) {
  const auto sectors = Sectors();
  // sessionMinute indexes the profile with no clamp, so it must lie in 0..kSessionMinutes.
  const double fraction = VolumeProfile()[static_cast<std::size_t>(moment.sessionMinute)];
  const DayNumber day = moment.sessionDay;
  // One market-wide move is shared by every sector on the day.
  const double market = 0.8 * Normal(0x5EC7, kStreamSector, day);
  std::vector<SectorDay> board;
  for (std::size_t s = 0; s < sectors.size(); ++s) {
    const std::uint64_t seed = 0x5EC70000 + s;
    SectorDay row;
    row.sector = static_cast<int>(s);
    const double change = std::clamp(market + 1.1 * Normal(seed, kStreamSector, day), -6.0, 6.0);
    const double amount = sectors[s].stockCount * 28000.0 *
                          std::exp(0.3 * Normal(seed, kStreamTurnover, day)) * fraction;
    // Early in the session the change is damped by the square root of the traded fraction, but
    // never below sqrt(0.05).
    row.averageChange = Round2(change * std::sqrt(std::max(fraction, 0.05)));
    row.amount = amount;
    const double strength =
        std::clamp(change / 3.0, -1.5, 1.5) * 0.7 + 0.4 * Normal(seed, kStreamFlowNet, day);
    row.flows = SplitFlows(amount, strength, seed, day);
    // Sectors always have million-order figures, in fixed ratios of 0.7, 0.5 and 0.6 of the bucket
    // below.
    row.flows.noMillionOrders = false;
    row.flows.over100 = static_cast<Cents>(static_cast<double>(row.flows.over50) * 0.7);
    row.flows.over500 = static_cast<Cents>(static_cast<double>(row.flows.over100) * 0.5);
    row.flows.over800 = static_cast<Cents>(static_cast<double>(row.flows.over500) * 0.6);
    // Half the stocks rise at no change, 12.5 points more for each per cent of change, held to
    // 5..95%.
    const double upShare = std::clamp(0.5 + change / 8.0, 0.05, 0.95);
    row.advancing = static_cast<int>(std::lround(sectors[s].stockCount * upShare));
    row.declining = sectors[s].stockCount - row.advancing;
    board.push_back(row);
  }
  // Sorted by net flow, largest first, so a row's place in the board is not its sector number;
  // row.sector keeps that.
  std::sort(board.begin(), board.end(),
            [](const SectorDay& a, const SectorDay& b) { return a.flows.Net() > b.flows.Net(); });
  return board;
}

}  // namespace zembrin::sim
