// SPDX-License-Identifier: GPL-3.0-or-later
// The live pages through the local market store. A history query shows the stored days at once
// and asks the service only when a day can be missing; what a service sends is saved (off the
// window's thread); and when a service fails, the stored values stand in, marked as such, so
// that the window has something to show offline. Without a store each call is the plain fetch.
#pragma once

#include <functional>
#include <optional>
#include <stop_token>
#include <string_view>
#include <vector>

#include "live/Readers.h"
#include "live/Records.h"
#include "pages/SourceNote.h"
#include "sources/LiveFetch.h"
#include "sources/LiveRequests.h"
#include "sources/LiveTables.h"
#include "sources/MarketSource.h"
#include "sources/WindowStore.h"
#include "text/Text.h"

namespace zembrin {

// The days a history query keeps in view: the longest window of the day choice.
inline constexpr int kStoredHistoryDays = live::kMaxFlowDays;

// A fetch of one service's reply, read; nothing arrived is a failure.
template <class Value>
using FetchAnswer = std::function<QCoro::Task<LiveAnswer<Value>>()>;

// Whether stored days stand without asking the service: by their newest closed day, the last
// fetch and the newest stored day, no day can be missing (store/FetchPolicy.h). A run that
// records or replays replies always asks.
bool StoredDaysCurrent(const std::optional<Text>& newestClosedDay,
                       std::optional<long long> fetchedAt, const Text& newestStoredDay,
                       long long now);

// Stored and fetched days together, oldest first, the newest `maxDays`. A stored day up to the
// newest stored closed day stays as it is (a closed day never changes); a fetched day replaces
// any later one (today's open day: the newest fetch wins). The fetched name wins unless empty.
live::FlowHistory MergeFlowHistory(const live::FlowHistory& stored,
                                   const std::optional<Text>& newestClosedDay,
                                   const live::FlowHistory& fetched, int maxDays);

struct HistoryAnswer {
  StoreOrigin origin = StoreOrigin::kLinkFailed;
  live::FlowHistory history;  // oldest first; no days: the service's "no data"
  StoredMark mark;            // Stored and Offline
};
QCoro::Task<HistoryAnswer> HistoryThroughStore(WindowStore* store, Text code,
                                               FetchAnswer<live::FlowHistory> fetch);
QCoro::Task<HistoryAnswer> FetchStoredHistory(LiveFetcher& fetcher, WindowStore* store, Text code,
                                              std::stop_token stop = {});
// The flow grid's table of an answer: the `days` newest days; a link failure gives a table
// without rows that is not "no data", as a plain failed fetch does.
FlowTable HistoryTableOf(const HistoryAnswer& answer, int days);

// The flow grid's table in either mode: the history through the store, the real-time flow (of
// the open day, never stored) as the plain fetch gives it.
QCoro::Task<Sourced<FlowTable>> FetchFlowThroughStore(LiveFetcher& fetcher, WindowStore* store,
                                                      Text code, FlowMode mode, int days,
                                                      std::stop_token stop = {});

struct HolderCountsAnswer {
  StoreOrigin origin = StoreOrigin::kLinkFailed;
  std::optional<std::vector<live::HolderCountReport>> reports;  // newest first; nullopt: failed
  StoredMark mark;
};
QCoro::Task<HolderCountsAnswer> HolderCountsThroughStore(
    WindowStore* store, Text code, FetchAnswer<std::vector<live::HolderCountReport>> fetch);
QCoro::Task<HolderCountsAnswer> FetchStoredHolderCounts(LiveFetcher& fetcher, WindowStore* store,
                                                        Text code, std::stop_token stop = {});

// The holder bars: the newest holder-class report against the one before it, both saved. Offline
// the newest stored report stands in, without the changes (only its classes are kept).
QCoro::Task<Sourced<HolderBarsTable>> FetchStoredHolders(LiveFetcher& fetcher, WindowStore* store,
                                                         Text code, std::stop_token stop = {});

// The clinic's two days: the newest scored day the service sends, then the newest day before it
// that the service or the store has (the service sends one row, today's). Newest first; one day
// when nothing is known of an earlier one, none when the service sent none.
std::vector<live::StockScore> ScoresWithDayBefore(const std::vector<live::StockScore>& fetched,
                                                  const std::vector<live::StockScore>& stored);

// The clinic grid: the service's scores, saved each day, beside the stored day before them.
QCoro::Task<ClinicTable> ClinicThroughStore(WindowStore* store, Text code,
                                            FetchAnswer<std::vector<live::StockScore>> fetch);
QCoro::Task<ClinicTable> FetchStoredClinic(LiveFetcher& fetcher, WindowStore* store, Text code,
                                           std::stop_token stop = {});

// One page (from 1) of `pageSize` boards of a sector ranking, read.
using SectorPageFetch =
    std::function<QCoro::Task<LiveAnswer<live::SectorFlowPage>>(int page, int pageSize)>;

// The boards of a ranking, read page by page (live::SectorPager) until the service's count.
// `rows` is nullopt when the first page failed; `arrived` tells whether it sent anything.
struct SectorWalk {
  bool arrived = false;
  std::optional<std::vector<live::SectorFlowRow>> rows;
  bool partial = false;
  std::optional<long long> total;
};
QCoro::Task<SectorWalk> WalkSectorPages(SectorPageFetch fetch);

// The sector ranking of `choice`. The industry boards of today, the classic board's list, are
// saved under their trading day (the boards' own time stamp, else today) when the list is whole,
// and stand in when the service fails. A list of fewer than half the boards of the stored one is
// shown as partial (counted against the stored one) and not saved.
QCoro::Task<Sourced<SectorTable>> SectorsThroughStore(WindowStore* store, SectorChoice choice,
                                                      SectorPageFetch fetch);
QCoro::Task<Sourced<SectorTable>> FetchStoredSectors(LiveFetcher& fetcher, WindowStore* store,
                                                     std::stop_token stop = {},
                                                     SectorChoice choice = {});

}  // namespace zembrin
