// SPDX-License-Identifier: GPL-3.0-or-later
// Page generators of the simulated data sites. Each returns the page body as GBK bytes. They are
// pure: the same stock, moment and variant give the same bytes.
#pragma once

#include <string>
#include <string_view>

#include "sim/Calendar.h"
#include "sim/Universe.h"
#include "zembrin/Version.h"

namespace zembrin::sim {

// How a page departs from its normal form (faults on demand; see sim/README.md).
enum class Variant {
  kNormal,
  kNoData,        // the site's own answer for a code it does not know
  kSingleRow,     // a page of one row (one table cell, one line)
  kFields16,      // quote station 1: sixteen fields
  kFields18,      // quote station 1: eighteen fields
  kNoAccount,     // bulletin post or forum page without the account section
  kSwitchOff,     // account switch closed
  kLaterVersion,  // the update post names a later release
  kWrongUin,      // the blog's answer for an account that does not exist
  kLive,          // sector board in its live form: volume in cell 2, no net inflow yet
  kIncomplete,    // holder classes: the newest report still being filled in (IS_COMPLETE "0")
  kDashes,        // live services: "-" in every figure's place
  kRefused,       // push services: `rc` not 0 and `data` null, as a throttled caller gets
  kNoRows,        // push services: the normal answer with its list of rows emptied
};

inline constexpr int kRealtimeStepMinutes = 5;
inline constexpr int kMaxHistoryDays = 250;

// Data site A
std::string HistoryPage(const Stock& stock, const MarketMoment& moment, int days,
                        Variant variant = Variant::kNormal);
std::string RealtimePage(const Stock& stock, const MarketMoment& moment,
                         Variant variant = Variant::kNormal);
std::string NoDataPageA();  // holds "error_02.gif"
std::string SectorBoardPage(const MarketMoment& moment, Variant variant = Variant::kNormal);

// Quote stations
std::string QuoteStation1Answer(const Stock& stock, const MarketMoment& moment,
                                Variant variant = Variant::kNormal);
std::string QuoteStation1NoData();
std::string QuoteStation2Page(const Stock& stock, const MarketMoment& moment,
                              Variant variant = Variant::kNormal);
std::string QuoteStation2NoData();

// Data site B
std::string ClinicPage(const Stock& stock, const MarketMoment& moment,
                       Variant variant = Variant::kNormal);
std::string ClinicNoData();

// Data site C
std::string HolderPage(const Stock& stock, const MarketMoment& moment,
                       Variant variant = Variant::kNormal);
std::string HolderNoData();
inline constexpr int kHolderReportingDays = 30;

// Bulletin blog and forum. `hostPort` is where the simulator answers (for the download link).
std::string AccountPost(const MarketMoment& moment, Variant variant = Variant::kNormal);
std::string UpdatePost(std::string_view hostPort, Variant variant = Variant::kNormal);
std::string WrongUinAnswer();
std::string MissingPostAnswer();
std::string ForumPage(const MarketMoment& moment, Variant variant = Variant::kNormal);

// The release the update post announces normally, and the later one of the fault.
inline constexpr std::string_view kPublishedVersion = kVersionTag;
inline constexpr std::string_view kLaterVersion = "V1.27";

}  // namespace zembrin::sim
