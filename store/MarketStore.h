// SPDX-License-Identifier: GPL-3.0-or-later
// The local market store: one SQLite file that keeps what the live services once answered, so a
// history outlives their window, the window has something to show offline, and the services
// are asked less. A closed trading day's row never changes once stored; today's open day is
// replaced by each newer fetch. Every call reports a status and never throws.
//
// A MarketStore is one connection: use it from one thread at a time. The window reads with its
// own (a 250-day history takes well under a millisecond) and hands writes to a StoreWriter,
// which owns a second one on its thread; WAL lets the two work side by side.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "live/PriceHistory.h"
#include "live/Records.h"
#include "live/StockRanking.h"
#include "store/StoreOpen.h"
#include "store/StorePath.h"
#include "store/StoreStatus.h"

struct sqlite3;

namespace zembrin::store {

template <typename Value>
struct StoreRead {
  Value value{};
  StoreStatus status;
};

struct StoredFlowHistory {
  live::FlowHistory history;            // oldest first; the newest `maxDays` stored days
  std::optional<Text> newestClosedDay;  // of every stored day of the code
  std::optional<long long> fetchedAt;   // the code's last history fetch, unix seconds
};

struct StoredHolderCounts {
  std::vector<live::HolderCountReport> reports;  // newest first, as the service sends them
  std::optional<long long> fetchedAt;            // the newest fetch among them
};

struct StoredHolderClasses {
  std::vector<live::HolderClassRow> rows;  // the newest report's classes, by class code
  std::optional<long long> fetchedAt;
};

struct StoredSectorRanking {
  Text day;                               // empty when nothing is stored
  std::vector<live::SectorFlowRow> rows;  // in the order fetched (the ranking)
  std::optional<long long> fetchedAt;
};

struct StoredStockRanking {
  std::vector<live::RankedStock> rows;  // in the order ranked
  std::optional<long long> fetchedAt;   // nullopt when nothing is stored
};

struct StoredStockScores {
  std::vector<live::StockScore> days;  // newest first, one per trading day
};

// An alert rule as kept: the kind is its position in the rule dialog's list (0-8), the
// threshold in the kind's unit (amounts in yuan), lastFired unix seconds (0: never).
struct StoredAlertRule {
  long long id = 0;
  Text code;
  int kind = 0;
  double threshold = 0;
  bool enabled = true;
  long long lastFired = 0;
  bool operator==(const StoredAlertRule&) const = default;
};

// A rule that fired: when it fired, the figures' own time, and what crossed which line.
struct StoredAlertEvent {
  long long firedAt = 0;
  long long at = 0;
  long long rule = 0;
  Text code;
  Text name;  // GBK, as the quote gave it
  int kind = 0;
  double threshold = 0;
  double figure = 0;
  bool operator==(const StoredAlertEvent&) const = default;
};

struct StoredSecurityList {
  std::vector<live::Security> securities;  // by code
  std::optional<long long> fetchedAt;      // when the stored listing was fetched
};

struct StoredCandles {
  std::vector<live::DailyCandle> days;  // oldest first; the newest `maxDays` stored days
  std::optional<Text> newestClosedDay;  // of every stored candle of the code and adjustment
  std::optional<long long> fetchedAt;   // the last fetch of those candles, unix seconds
};

class MarketStore {
 public:
  ~MarketStore();
  MarketStore(const MarketStore&) = delete;
  MarketStore& operator=(const MarketStore&) = delete;

  const std::string& Path() const { return path_; }
  int SchemaVersion() const;

  // Writes, each one transaction. `fetchedAt` (unix seconds) also decides which days are
  // closed: before that moment's China date (a later trading day can have followed it), or that
  // date from 16:00 on, when the final figures are out. A row whose date is no real day from 1990
  // up to the day of the fetch is skipped, a sector time stamp outside those days left empty;
  // an empty name keeps the stored one.
  StoreStatus SaveFlowHistory(std::string_view code, const live::FlowHistory& history,
                              long long fetchedAt);
  StoreStatus SaveHolderCounts(std::string_view code,
                               const std::vector<live::HolderCountReport>& reports,
                               long long fetchedAt);
  // The classes of each report date in `rows` replace that report's stored classes.
  StoreStatus SaveHolderClasses(std::string_view code,
                                const std::vector<live::HolderClassRow>& rows, long long fetchedAt);
  // The day's whole ranking is replaced: the store keeps each day's last fetch.
  StoreStatus SaveSectorRanking(std::string_view day, const std::vector<live::SectorFlowRow>& rows,
                                long long fetchedAt);

  // Each day's scores replace what was stored for that day; the days before stay.
  StoreStatus SaveStockScores(std::string_view code, const std::vector<live::StockScore>& scores,
                              long long fetchedAt);

  // The listing replaces the stored one; an empty one changes nothing, so that a failed
  // listing never leaves the code box without suggestions.
  StoreStatus SaveSecurityList(const std::vector<live::Security>& securities, long long fetchedAt);
  // A listing read but not believed (far shorter than its own count or the stored one) leaves
  // the stored listing as it is, marked as looked at `checkedAt`, so that the walk waits for the
  // next trading day instead of running at every start. Nothing stored: nothing changes.
  StoreStatus KeepSecurityList(long long checkedAt);

  // The daily candles (store/CandleStore.cpp), kept per price adjustment and closed as the flow
  // days are. `replaceAll` first drops every stored candle of the code and adjustment: forward-
  // adjusted prices all move when a dividend goes ex, so a changed closed day means a new series.
  StoreStatus SaveCandles(std::string_view code, live::PriceAdjust adjust,
                          const std::vector<live::DailyCandle>& days, long long fetchedAt,
                          bool replaceAll = false);
  StoreRead<StoredCandles> LoadCandles(std::string_view code, live::PriceAdjust adjust,
                                       int maxDays);

  StoreRead<StoredFlowHistory> LoadFlowHistory(std::string_view code, int maxDays);
  StoreRead<StoredHolderCounts> LoadHolderCounts(std::string_view code, int maxReports);
  StoreRead<StoredHolderClasses> LoadHolderClasses(std::string_view code);
  // The given day's ranking, or the newest stored day's when `day` is empty.
  StoreRead<StoredSectorRanking> LoadSectorRanking(std::string_view day = {});
  StoreRead<StoredSecurityList> LoadSecurityList();
  // The newest `maxDays` stored days of `code`'s scores.
  StoreRead<StoredStockScores> LoadStockScores(std::string_view code, int maxDays);

  // The stock ranking of a period, direction and scope (store/RankingStore.cpp): a save replaces
  // the one stored of the same three, rows without a six-digit code left out and a time stamp
  // outside the days up to the fetch left empty; an empty ranking changes nothing, so that a
  // board the service does not know never wipes its last ranking.
  StoreStatus SaveStockRanking(live::RankPeriod period, live::RankDirection direction,
                               const live::RankScope& scope,
                               const std::vector<live::RankedStock>& rows, long long fetchedAt);
  StoreRead<StoredStockRanking> LoadStockRanking(live::RankPeriod period,
                                                 live::RankDirection direction,
                                                 const live::RankScope& scope);

  // The watchlist (store/WatchListStore.cpp), read in the user's order. Each edit is one
  // transaction applied to the list as stored then, so that two windows on the same file both
  // keep their edits; codes are named rather than rows, whose positions differ between windows.
  // What is no six-digit code is ignored.
  StoreRead<std::vector<Text>> LoadWatchList();
  // Appends, in their order, the codes not on the list while it holds fewer than `limit`.
  StoreStatus AddWatched(std::span<const Text> codes, std::size_t limit);
  StoreStatus RemoveWatched(std::span<const Text> codes);
  // The codes on the list, in their order, put before `before`; at the end when `before` is
  // empty, not on the list or one of those moved.
  StoreStatus MoveWatched(std::span<const Text> codes, std::string_view before);
  // A watched code's day as the batch service gave it, kept only where the code's stored days
  // reach up to the trading day before `day`: a lone day after a gap would make a history query
  // take the stored days for complete. The code's history fetch time is left alone.
  StoreStatus SaveWatchedDay(std::string_view code, const live::FlowDay& day, long long fetchedAt);

  // The alert rules and their log (store/AlertStore.cpp). Rules are named by id, so that two
  // windows on one file each keep their own edits; a row that is no rule of ours is not read.
  StoreRead<std::vector<StoredAlertRule>> LoadAlertRules();
  // Inserts the rule, or replaces the one with its id.
  StoreStatus SaveAlertRule(const StoredAlertRule& rule);
  StoreStatus RemoveAlertRule(long long id);
  // Appends the events and drops every event that fired before `keepFrom` (unix seconds).
  StoreStatus AddAlertEvents(std::span<const StoredAlertEvent> events, long long keepFrom);
  // The events that fired from `since` on, oldest first.
  StoreRead<std::vector<StoredAlertEvent>> LoadAlertLog(long long since);

 private:
  friend OpenResult OpenStore(const std::string& path, const OpenOptions& options);
  struct Statements;

  MarketStore(sqlite3* db, std::string path);
  bool Prepare();
  StoreStatus Fail(int resultCode);
  StoreStatus Begin();
  StoreStatus Commit();
  template <typename Write>
  StoreStatus InTransaction(Write write);
  // Damage SQLite reports stops the writes of this run and is left marked for the next start.
  void NoteDamage(const StoreStatus& status);
  // Reads the watchlist, lets `edit` change it and writes it back, in one write transaction.
  template <typename Edit>
  StoreStatus EditWatchList(Edit edit);
  template <typename Value>
  StoreRead<Value> Noted(StoreRead<Value> outcome) {
    NoteDamage(outcome.status);
    return outcome;
  }

  sqlite3* db_;
  std::string path_;
  std::unique_ptr<Statements> statements_;
  bool broken_ = false;
};

}  // namespace zembrin::store
