// SPDX-License-Identifier: GPL-3.0-or-later
#include "sources/LiveMarketSource.h"

#include "sources/LiveRequests.h"
#include "sources/StoredLive.h"

namespace zembrin {

// Returns the live fetcher's reading status, the same text the fetcher's status shows once a
// paused host answers again.
const Text& LiveMarketSource::StatusName() const {
  return LiveReadingStatus();
}

QCoro::Task<Sourced<FlowTable>> LiveMarketSource::Flow(FlowQuestion question,
                                                       std::stop_token stop) {
  // The question's realTime flag picks the mode. The code and the day count go unchanged to the
  // fetch that runs through the store.
  const FlowMode mode = question.realTime ? FlowMode::kRealTime : FlowMode::kHistory;
  co_return co_await FetchFlowThroughStore(fetcher_, store_, question.code, mode, question.days,
                                           stop);
}

QCoro::Task<std::optional<StationQuote>> LiveMarketSource::StationQuoteOf(int station, Text code,
                                                                          Text /*codeBox*/,
                                                                          std::stop_token stop) {
  // The code box is not used: the station is asked by the code alone, and the station number picks
  // both the service and the reader.
  co_return co_await FetchLiveStationQuote(fetcher_, station, code, stop);
}

QCoro::Task<Sourced<SectorTable>> LiveMarketSource::Sectors(std::stop_token stop,
                                                            SectorChoice choice) {
  // Awaited into a local first: returned straight from the await, this frame was destroyed
  // twice once the table carried its board codes (built with GCC 12; the sector query hung).
  Sourced<SectorTable> answer = co_await FetchStoredSectors(fetcher_, store_, stop, choice);
  co_return answer;
}

QCoro::Task<ClinicTable> LiveMarketSource::Clinic(Text code, std::stop_token stop) {
  co_return co_await FetchStoredClinic(fetcher_, store_, code, stop);
}

QCoro::Task<Sourced<HolderBarsTable>> LiveMarketSource::Holders(Text code, std::stop_token stop) {
  co_return co_await FetchStoredHolders(fetcher_, store_, code, stop);
}

QCoro::Task<Sourced<RetailTrendTable>> LiveMarketSource::RetailTrend(Text code,
                                                                     std::stop_token stop) {
  const HolderCountsAnswer answer = co_await FetchStoredHolderCounts(fetcher_, store_, code, stop);
  // When the answer holds no reports, the trend is an empty table, the same one LiveRetailTrendOf
  // gives for fewer than two usable reports. The answer's origin and mark are passed along in
  // either case, so the page still tells where its figures came from.
  RetailTrendTable trend = answer.reports ? LiveRetailTrendOf(*answer.reports) : RetailTrendTable{};
  co_return Sourced<RetailTrendTable>{std::move(trend), {answer.origin, answer.mark}};
}

Text LiveMarketSource::TakeNews() {
  // Without a store there is no message to take, so the news is an empty text.
  return store_ ? store_->TakeMessage() : Text();
}

}  // namespace zembrin
