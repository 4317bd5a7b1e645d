// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window's page values come from: the classic data sites, or the live services with
// the local store. A query asks its source for a page value and hands it to the page's view, so
// that each query is written once; switching the source swaps one object. Every call reads off
// the window's thread and answers on it; a call whose stop token is requested (a newer query of
// its kind started) sends nothing more, and its caller drops what comes back.
#pragma once

#include <qcoro/qcorotask.h>

#include <optional>
#include <stop_token>
#include <vector>

#include "live/PriceHistory.h"
#include "live/SectorBoards.h"
#include "pages/ClinicPage.h"
#include "pages/FlowTable.h"
#include "pages/HolderPage.h"
#include "pages/KlineDays.h"
#include "pages/QuoteAnswer.h"
#include "pages/RetailTrendPage.h"
#include "pages/SectorPage.h"
#include "pages/SourceNote.h"
#include "pages/WatchList.h"
#include "text/Text.h"

namespace zembrin {

// What the flow query asks for, as the page's controls stand.
struct FlowQuestion {
  Text code;
  // Both buttons are read on their own; the real-time page wins should both be selected.
  bool history = true;
  bool realTime = false;
  int days = 0;
};

// Which boards the sector page ranks, and over which days. The classic board has one list.
struct SectorChoice {
  live::BoardKind kind = live::BoardKind::kIndustry;
  live::FlowPeriod period = live::FlowPeriod::kToday;
  bool operator==(const SectorChoice&) const = default;
};

class MarketSource {
 public:
  virtual ~MarketSource() = default;

  // The status line's words while this source is read ("当前数据站 ②").
  virtual const Text& StatusName() const = 0;

  virtual QCoro::Task<Sourced<FlowTable>> Flow(FlowQuestion question, std::stop_token stop) = 0;
  // One quote station's answer; nullopt when it gives no quote. `codeBox` is the code box as it
  // stands, which a station may be asked with.
  virtual QCoro::Task<std::optional<StationQuote>> StationQuoteOf(int station, Text code,
                                                                  Text codeBox,
                                                                  std::stop_token stop) = 0;
  // A source with one list of boards ignores `choice`.
  virtual QCoro::Task<Sourced<SectorTable>> Sectors(std::stop_token stop,
                                                    SectorChoice choice = {}) = 0;
  virtual QCoro::Task<ClinicTable> Clinic(Text code, std::stop_token stop) = 0;
  virtual QCoro::Task<Sourced<HolderBarsTable>> Holders(Text code, std::stop_token stop) = 0;
  virtual QCoro::Task<Sourced<RetailTrendTable>> RetailTrend(Text code, std::stop_token stop) = 0;

  // The watchlist's quotes (sources/WatchSource.h). A source without them answers a failed
  // refresh.
  virtual QCoro::Task<WatchBatch> Watch(std::vector<Text> codes, std::stop_token stop);

  // The chart page's daily candles with the main net inflow of each day, and today's minutes.
  // A source without them (the classic sites) answers nullopt: the page then says that it needs
  // the live source.
  virtual QCoro::Task<std::optional<Sourced<KlineChart>>> Kline(Text code, live::PriceAdjust adjust,
                                                                std::stop_token stop);
  virtual QCoro::Task<std::optional<Sourced<IntradayChart>>> Intraday(Text code,
                                                                      std::stop_token stop);

  // What the source has to tell the user once (a locked store, a full disk); empty when nothing.
  virtual Text TakeNews() { return {}; }
};

}  // namespace zembrin
