// SPDX-License-Identifier: GPL-3.0-or-later
// The live services through the process's one LiveFetcher, with the local store: the history,
// holder and sector pages are saved after each fetch and read from the store when their service
// fails (marked offline in the answer's note).
#pragma once

#include "sources/LiveFetch.h"
#include "sources/MarketSource.h"
#include "sources/WindowStore.h"

namespace zembrin {

class LiveMarketSource final : public MarketSource {
 public:
  // `fetcher` and `store` outlive the source; without a store every page is a plain fetch.
  LiveMarketSource(LiveFetcher& fetcher, WindowStore* store) : fetcher_(fetcher), store_(store) {}

  const Text& StatusName() const override;
  QCoro::Task<Sourced<FlowTable>> Flow(FlowQuestion question, std::stop_token stop) override;
  QCoro::Task<std::optional<StationQuote>> StationQuoteOf(int station, Text code, Text codeBox,
                                                          std::stop_token stop) override;
  QCoro::Task<Sourced<SectorTable>> Sectors(std::stop_token stop,
                                            SectorChoice choice = {}) override;
  QCoro::Task<ClinicTable> Clinic(Text code, std::stop_token stop) override;
  QCoro::Task<Sourced<HolderBarsTable>> Holders(Text code, std::stop_token stop) override;
  QCoro::Task<Sourced<RetailTrendTable>> RetailTrend(Text code, std::stop_token stop) override;
  QCoro::Task<WatchBatch> Watch(std::vector<Text> codes, std::stop_token stop) override;
  QCoro::Task<std::optional<Sourced<KlineChart>>> Kline(Text code, live::PriceAdjust adjust,
                                                        std::stop_token stop) override;
  QCoro::Task<std::optional<Sourced<IntradayChart>>> Intraday(Text code,
                                                              std::stop_token stop) override;
  Text TakeNews() override;

 private:
  LiveFetcher& fetcher_;
  WindowStore* store_;
};

}  // namespace zembrin
