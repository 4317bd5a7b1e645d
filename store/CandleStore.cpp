// SPDX-License-Identifier: GPL-3.0-or-later
// The daily candles' part of the market store, beside the pages' tables in MarketStore.cpp.
#include <algorithm>

#include "market/ChinaTime.h"
#include "store/FetchPolicy.h"
#include "store/MarketStore.h"
#include "store/Sqlite.h"

namespace zembrin::store {
namespace {

// A stored closed candle is final; an open one gives way to any fetch that is not older.
constexpr const char* kUpsertCandle = R"sql(
INSERT INTO candle_days (code, adjust, date, closed, open, close, high, low, volume, amount,
  change_percent, fetched_at)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)
ON CONFLICT (code, adjust, date) DO UPDATE SET
  closed = excluded.closed, open = excluded.open, close = excluded.close, high = excluded.high,
  low = excluded.low, volume = excluded.volume, amount = excluded.amount,
  change_percent = excluded.change_percent, fetched_at = excluded.fetched_at
WHERE candle_days.closed = 0 AND candle_days.fetched_at <= excluded.fetched_at)sql";

// Clears every stored day of one code and adjust, final ones too. SaveCandles runs it only for
// replaceAll, before its upserts, inside the same transaction.
constexpr const char* kDeleteCandles = "DELETE FROM candle_days WHERE code = ?1 AND adjust = ?2";

// Keeps the later of the stored and the new fetch time, so an older fetch that finishes late never
// moves it back: stored 200 with a new 150 leaves 200.
constexpr const char* kUpsertCandleFetch = R"sql(
INSERT INTO candle_fetches (code, adjust, fetched_at) VALUES (?1, ?2, ?3)
ON CONFLICT (code, adjust) DO UPDATE SET
  fetched_at = max(candle_fetches.fetched_at, excluded.fetched_at))sql";

// DESC with LIMIT picks the newest maxDays dates; LoadCandles then reverses them into oldest
// first.
constexpr const char* kSelectCandles = R"sql(
SELECT date, open, close, high, low, volume, amount, change_percent
FROM candle_days WHERE code = ?1 AND adjust = ?2 ORDER BY date DESC LIMIT ?3)sql";

// max(date) over no matching rows still yields one row holding NULL, which LoadCandles checks with
// IsNull.
constexpr const char* kSelectNewestClosedCandle =
    "SELECT max(date) FROM candle_days WHERE code = ?1 AND adjust = ?2 AND closed = 1";

constexpr const char* kSelectCandleFetch =
    "SELECT fetched_at FROM candle_fetches WHERE code = ?1 AND adjust = ?2";

// Same contract as the alert store's Done: the statement is reset for rebinding, and SQLITE_DONE
// becomes SQLITE_OK.
int Done(Statement& statement) {
  const int result = statement.Step();
  statement.Reset();
  return result == SQLITE_DONE ? SQLITE_OK : result;
}

// Any adjust other than kNone maps to 1, so those series share one set of rows per code; only
// kNone is kept apart, as 0.
long long AdjustNumber(live::PriceAdjust adjust) {
  return adjust == live::PriceAdjust::kNone ? 0 : 1;
}

// A candle the reader would not have kept is not kept here either: another program's rows, or a
// caller that built its own, must not become a stored final day.
bool Believable(const live::DailyCandle& day) {
  // low must be positive, and open and close must lie within [low, high]. Open 10.5, low 10, high
  // 11 and close 10.8 pass; a close of 11.2 drops the day. Volume and amount are not checked.
  return day.low > 0 && day.high >= day.low && day.open >= day.low && day.open <= day.high &&
         day.close >= day.low && day.close <= day.high;
}

}  // namespace

StoreStatus MarketStore::SaveCandles(std::string_view code, live::PriceAdjust adjust,
                                     const std::vector<live::DailyCandle>& days,
                                     long long fetchedAt, bool replaceAll) {
  // An empty code writes nothing and reports success without opening a transaction.
  if (code.empty()) return OkAt(path_);
  // Both come from fetchedAt, not the clock, so whether a day is final and whether its date is in
  // range are judged at the moment of the fetch.
  const ChinaTime fetched = ChinaTimeAt(fetchedAt);
  const Text today = ChinaDateOf(fetchedAt);
  if (StoreStatus begun = Begin(); !begun.Ok()) return begun;
  Statement upsert(db_, kUpsertCandle);
  Statement clear(db_, kDeleteCandles);
  Statement fetch(db_, kUpsertCandleFetch);
  // All three statements are prepared before anything is written. A failure returns through Fail,
  // which rolls back the transaction just begun.
  for (const Statement* statement : {&upsert, &clear, &fetch}) {
    if (!statement->Prepared()) return Fail(statement->PrepareCode());
  }
  int result = SQLITE_OK;
  if (replaceAll) {
    clear.BindText(1, code);
    clear.BindInteger(2, AdjustNumber(adjust));
    result = Done(clear);
  }
  for (const live::DailyCandle& day : days) {
    if (result != SQLITE_OK) break;
    // Days with a date that IsMarketDate rejects up to the fetch's own day, or with impossible
    // prices, are skipped without error; the rest are still saved.
    if (!IsMarketDate(day.date, today) || !Believable(day)) continue;
    upsert.BindText(1, code);
    upsert.BindInteger(2, AdjustNumber(adjust));
    upsert.BindText(3, day.date);
    // A row of today fetched at 15:30 is stored open, and a later fetch may overwrite it. Fetched
    // at 16:00 or after, it is stored closed, and kUpsertCandle's WHERE then keeps it.
    upsert.BindInteger(4, DayIsClosed(day.date, fetched) ? 1 : 0);
    upsert.BindFigure(5, day.open);
    upsert.BindFigure(6, day.close);
    upsert.BindFigure(7, day.high);
    upsert.BindFigure(8, day.low);
    upsert.BindFigure(9, day.volume);
    upsert.BindFigure(10, day.amount);
    upsert.BindFigure(11, day.changePercent);
    upsert.BindInteger(12, fetchedAt);
    result = Done(upsert);
  }
  // The fetch time is recorded even when every day was skipped, so an empty reply still counts as
  // a fetch of this code and adjust.
  if (result == SQLITE_OK) {
    fetch.BindText(1, code);
    fetch.BindInteger(2, AdjustNumber(adjust));
    fetch.BindInteger(3, fetchedAt);
    result = Done(fetch);
  }
  if (result != SQLITE_OK) return Fail(result);
  return Commit();
}

StoreRead<StoredCandles> MarketStore::LoadCandles(std::string_view code, live::PriceAdjust adjust,
                                                  int maxDays) {
  StoreRead<StoredCandles> read;
  read.status = OkAt(path_);
  Statement select(db_, kSelectCandles);
  Statement newest(db_, kSelectNewestClosedCandle);
  Statement fetched(db_, kSelectCandleFetch);
  int result = SQLITE_OK;
  for (const Statement* statement : {&select, &newest, &fetched}) {
    // If any statement fails to prepare, the transaction and all three reads are skipped, and the
    // result is cleared below.
    if (!statement->Prepared()) result = statement->PrepareCode();
  }
  // One read transaction: a write on the writer's connection is seen whole or not at all.
  if (result == SQLITE_OK) result = Execute(db_, "BEGIN");
  StoredCandles& stored = read.value;
  if (result == SQLITE_OK) {
    select.BindText(1, code);
    select.BindInteger(2, AdjustNumber(adjust));
    // A negative maxDays becomes 0 and returns no days; SQLite would read a negative LIMIT as no
    // limit at all.
    select.BindInteger(3, std::max(0, maxDays));
    while ((result = select.Step()) == SQLITE_ROW) {
      live::DailyCandle day;
      day.date = select.Bytes(0);
      day.open = select.Figure(1).value_or(0);
      day.close = select.Figure(2).value_or(0);
      day.high = select.Figure(3).value_or(0);
      day.low = select.Figure(4).value_or(0);
      day.volume = select.Figure(5);
      day.amount = select.Figure(6);
      day.changePercent = select.Figure(7);
      stored.days.push_back(std::move(day));
    }
    select.Reset();
    result = result == SQLITE_DONE ? SQLITE_OK : result;
    // Reversed into oldest first after the stepping ends, so the order holds whatever the date
    // count.
    std::reverse(stored.days.begin(), stored.days.end());
  }
  if (result == SQLITE_OK) {
    newest.BindText(1, code);
    newest.BindInteger(2, AdjustNumber(adjust));
    if ((result = newest.Step()) == SQLITE_ROW && !newest.IsNull(0)) {
      stored.newestClosedDay = newest.Bytes(0);
    }
    newest.Reset();
    // SQLITE_ROW counts as success here: the aggregate's one row is read and the statement reset
    // without stepping to its end.
    result = result == SQLITE_ROW || result == SQLITE_DONE ? SQLITE_OK : result;
  }
  if (result == SQLITE_OK) {
    fetched.BindText(1, code);
    fetched.BindInteger(2, AdjustNumber(adjust));
    // With no fetch row, the step gives SQLITE_DONE and fetchedAt keeps its default from
    // StoredCandles.
    if ((result = fetched.Step()) == SQLITE_ROW) stored.fetchedAt = fetched.Integer(0);
    fetched.Reset();
    result = result == SQLITE_ROW || result == SQLITE_DONE ? SQLITE_OK : result;
  }
  if (result == SQLITE_OK) result = Execute(db_, "COMMIT");
  // On any error, all three reads are discarded together. Fail rolls the read transaction back if
  // it is still open, and notes damage.
  if (result != SQLITE_OK) {
    read.value = StoredCandles{};
    read.status = Fail(result);
  }
  return read;
}

}  // namespace zembrin::store
