// SPDX-License-Identifier: GPL-3.0-or-later
#include "live/Derived.h"

#include <algorithm>
#include <cmath>

#include "text/Gbk.h"

namespace zembrin::live {
namespace {

// Minutes since midnight of "YYYY-MM-DD HH:MM", or -1.
int MinuteOfDay(std::string_view stamp) {
  // Only the clock digits are checked; the date part is not looked at. For example, "2024-06-19
  // 09:35" gives 9*60+35 = 575.
  if (stamp.size() != 16) return -1;
  const auto digit = [&](std::size_t i) { return stamp[i] - '0'; };
  for (const std::size_t i : {11u, 12u, 14u, 15u}) {
    if (stamp[i] < '0' || stamp[i] > '9') return -1;
  }
  return (digit(11) * 10 + digit(12)) * 60 + digit(14) * 10 + digit(15);
}

constexpr int kMorningFirstEnd = 9 * 60 + 35;
constexpr int kAfternoonFirstEnd = 13 * 60 + 5;
constexpr int kIntervalsPerSession = 24;
constexpr int kIntervalMinutes = 5;

// Ends 0 to 23 run from 575 (09:35) to 575+23*5 = 690 (11:30), and ends 24 to 47 from 785 (13:05)
// to 900 (15:00), so the array is already in the order of the day.
std::array<int, kIntervalsPerDay> IntervalEnds() {
  std::array<int, kIntervalsPerDay> ends{};
  for (int i = 0; i < kIntervalsPerSession; ++i) {
    ends[static_cast<std::size_t>(i)] = kMorningFirstEnd + i * kIntervalMinutes;
    ends[static_cast<std::size_t>(i + kIntervalsPerSession)] =
        kAfternoonFirstEnd + i * kIntervalMinutes;
  }
  return ends;
}

// Two digits each for hours and minutes; 575 gives "09:35". It assumes 0 <= minuteOfDay < 6000.
Text ClockText(int minuteOfDay) {
  const int hours = minuteOfDay / 60;
  const int minutes = minuteOfDay % 60;
  const char text[] = {
      static_cast<char>('0' + hours / 10),   static_cast<char>('0' + hours % 10),   ':',
      static_cast<char>('0' + minutes / 10), static_cast<char>('0' + minutes % 10), '\0'};
  return Text(text);
}

// Sums and differences of the services' figures that leave the finite numbers are no figures.
Figure Finite(double value) {
  return std::isfinite(value) ? Figure(value) : std::nullopt;
}

Figure Difference(const Figure& end, const Figure& start) {
  if (!end || !start) return std::nullopt;
  return Finite(*end - *start);
}

struct Stamped {
  int minute;
  const FlowMinute* row;
};

}  // namespace

std::vector<FlowInterval> FiveMinuteIntervals(const std::vector<FlowMinute>& minutes) {
  std::vector<FlowInterval> intervals;
  if (minutes.empty()) return intervals;
  // The latest date is taken from the last row sent, not the largest one; rows of any other date,
  // and rows without a readable clock, are left out.
  const std::string_view latestDate = std::string_view(minutes.back().time).substr(0, 10);
  std::vector<Stamped> rows;
  for (const FlowMinute& row : minutes) {
    const int minute = MinuteOfDay(row.time);
    if (minute >= 0 && std::string_view(row.time).substr(0, 10) == latestDate) {
      rows.push_back({minute, &row});
    }
  }
  // Stable, so that of two rows with one stamp the later one sent counts.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Stamped& a, const Stamped& b) { return a.minute < b.minute; });
  if (rows.empty()) return intervals;

  // The open's figures are all zero, so the first interval is simply the cumulative value at
  // 09:35.
  static const FlowMinute kOpen = {{}, 0.0, 0.0, 0.0, 0.0, 0.0};
  // This finds the last row with a minute at or before the given one; among equal stamps it is the
  // one sent later, thanks to the stable sort. Before the first row it falls back to the open.
  const auto atOrBefore = [&](int minute) -> const FlowMinute& {
    const auto after = std::upper_bound(rows.begin(), rows.end(), minute,
                                        [](int m, const Stamped& row) { return m < row.minute; });
    return after == rows.begin() ? kOpen : *std::prev(after)->row;
  };

  const FlowMinute* previous = &kOpen;
  for (const int end : IntervalEnds()) {
    // The loop stops at the first end past the newest row. For example, rows at 09:31 (main 10)
    // and 09:40 (main 25) give 09:35 = 10-0 and 09:40 = 25-10, and then stop before 09:45.
    if (rows.back().minute < end) break;
    const FlowMinute& current = atOrBefore(end);
    FlowInterval interval;
    interval.endTime = ClockText(end);
    interval.mainNet = Difference(current.mainNet, previous->mainNet);
    interval.smallNet = Difference(current.smallNet, previous->smallNet);
    interval.mediumNet = Difference(current.mediumNet, previous->mediumNet);
    interval.largeNet = Difference(current.largeNet, previous->largeNet);
    interval.superLargeNet = Difference(current.superLargeNet, previous->superLargeNet);
    intervals.push_back(std::move(interval));
    // `previous` carries over the lunch break, so the 13:05 interval also holds whatever changed
    // between 11:30 and 13:05.
    previous = &current;
  }
  return intervals;
}

std::optional<FlowMinute> DayTotals(const std::vector<FlowMinute>& minutes) {
  const FlowMinute* latest = nullptr;
  int latestMinute = -1;
  for (const FlowMinute& row : minutes) {
    const int minute = MinuteOfDay(row.time);
    if (minute < 0) continue;
    // Dates compare as text ("2024-06-19"), so the latest date wins, then the latest minute.
    if (latest == nullptr || row.time.compare(0, 10, latest->time, 0, 10) > 0 ||
        (row.time.compare(0, 10, latest->time, 0, 10) == 0 && minute >= latestMinute)) {
      latest = &row;
      latestMinute = minute;
    }
  }
  if (latest == nullptr) return std::nullopt;
  return *latest;
}

std::optional<int> HolderBarOf(std::string_view classCode) {
  if (classCode == "00") return 1;
  if (classCode == "07") return 2;
  if (classCode == "01" || classCode == "03" || classCode == "05") return 3;
  if (classCode == "02" || classCode == "04" || classCode == "06") return 4;
  return std::nullopt;
}

const Text& HolderBarCaption(int bar) {
  static const std::array<const Text*, kHolderBars> kCaptions = {&Gbk(u8"普通"),   &Gbk(u8"主力"),
                                                                 &Gbk(u8"超大户"), &Gbk(u8"大户"),
                                                                 &Gbk(u8"中户"),   &Gbk(u8"散户")};
  static const Text kNone;
  // Any bar outside 0 to 5 gets the empty text rather than an error.
  return bar >= 0 && bar < kHolderBars ? *kCaptions[static_cast<std::size_t>(bar)] : kNone;
}

const Text& HolderClassName(std::string_view classCode) {
  static const Text kNone;
  if (classCode == "00") return Gbk(u8"合计");
  if (classCode == "01") return Gbk(u8"基金");
  if (classCode == "02") return Gbk(u8"QFII");
  if (classCode == "03") return Gbk(u8"社保");
  if (classCode == "04") return Gbk(u8"券商");
  if (classCode == "05") return Gbk(u8"保险");
  if (classCode == "06") return Gbk(u8"信托");
  if (classCode == "07") return Gbk(u8"一般法人");
  return kNone;
}

namespace {

// Bars 1 to 4 of one report, before 普通 is derived.
std::array<Figure, kHolderBars> BarPercents(const std::vector<HolderClassRow>& rows) {
  // The array is indexed by bar number; slot 5 is never written, and slots 2 to 4 stay empty
  // unless some class feeds them.
  std::array<Figure, kHolderBars> bars{};
  Figure total, sum;
  bool overflow = false;
  for (const HolderClassRow& row : rows) {
    const std::optional<int> bar = HolderBarOf(row.classCode);
    if (!bar || !row.sharesPercent) continue;
    if (*bar == 1) {
      // The service's own total is kept aside, and only the last "00" row counts if several are
      // sent.
      total = row.sharesPercent;
      continue;
    }
    Figure& slot = bars[static_cast<std::size_t>(*bar)];
    slot = Finite(slot.value_or(0.0) + *row.sharesPercent);
    sum = Finite(sum.value_or(0.0) + *row.sharesPercent);
    overflow = overflow || !slot || !sum;
  }
  // A report whose shares add up beyond any number is no report.
  if (overflow) return {};
  // For example, "07" at 30, "01" at 10 and "03" at 5 give bars 2 = 30, 3 = 15 and 主力 = 45 (no
  // "00" sent), and so 普通 = 55. With no usable rows, both stay empty.
  bars[1] = total ? total : sum;
  if (bars[1]) bars[0] = Finite(100.0 - *bars[1]);
  return bars;
}

}  // namespace

std::array<HolderBar, kHolderBars> HolderBars(const std::vector<HolderClassRow>& current,
                                              const std::vector<HolderClassRow>& previous) {
  const std::array<Figure, kHolderBars> now = BarPercents(current);
  const std::array<Figure, kHolderBars> before = BarPercents(previous);
  std::array<HolderBar, kHolderBars> bars{};
  for (std::size_t i = 0; i < bars.size(); ++i) {
    bars[i].percent = now[i];
    // A change exists only where both reports have the bar, so an empty `previous` leaves every
    // change empty.
    bars[i].change = Difference(now[i], before[i]);
  }
  return bars;
}

}  // namespace zembrin::live
