// SPDX-License-Identifier: GPL-3.0-or-later
// The classic data sites: flow and sector pages of site A, the clinic of site B, the holder
// statistics of site C and the two quote stations, each page parsed on the fetch's worker.
#pragma once

#include "sources/MarketSource.h"
#include "web/SiteSettings.h"

namespace zembrin {

class ClassicSource final : public MarketSource {
 public:
  // `sites` outlives the source.
  explicit ClassicSource(const SiteSettings& sites) : sites_(sites) {}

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

 private:
  const SiteSettings& sites_;
};

}  // namespace zembrin
