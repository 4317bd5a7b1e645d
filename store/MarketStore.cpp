// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/MarketStore.h"

#include <algorithm>
#include <set>
#include <utility>

#include "market/ChinaTime.h"
#include "store/FetchPolicy.h"
#include "store/Sqlite.h"
#include "store/StoreFile.h"

namespace zembrin::store {

namespace {

// An empty new name keeps the stored one, so a reply without a name does not blank it.
// history_fetched_at becomes the later of the two: stored 100 with new 90 keeps 100, and a stored
// NULL takes 90 through coalesce.
constexpr const char* kUpsertStock = R"sql(
INSERT INTO stocks (code, name, history_fetched_at) VALUES (?1, ?2, ?3)
ON CONFLICT (code) DO UPDATE SET
  name = CASE WHEN length(excluded.name) > 0 THEN excluded.name ELSE stocks.name END,
  history_fetched_at = max(coalesce(stocks.history_fetched_at, excluded.history_fetched_at),
                           excluded.history_fetched_at))sql";

// A stored closed day is final; an open one gives way to any fetch that is not older.
constexpr const char* kUpsertFlowDay = R"sql(
INSERT INTO flow_days (code, date, closed, main_net, small_net, medium_net, large_net,
  super_large_net, main_percent, small_percent, medium_percent, large_percent,
  super_large_percent, close, change_percent, fetched_at)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)
ON CONFLICT (code, date) DO UPDATE SET
  closed = excluded.closed, main_net = excluded.main_net, small_net = excluded.small_net,
  medium_net = excluded.medium_net, large_net = excluded.large_net,
  super_large_net = excluded.super_large_net, main_percent = excluded.main_percent,
  small_percent = excluded.small_percent, medium_percent = excluded.medium_percent,
  large_percent = excluded.large_percent, super_large_percent = excluded.super_large_percent,
  close = excluded.close, change_percent = excluded.change_percent,
  fetched_at = excluded.fetched_at
WHERE flow_days.closed = 0
  AND (flow_days.fetched_at IS NULL OR flow_days.fetched_at <= excluded.fetched_at))sql";

// Newest maxDays dates first; LoadFlowHistory reverses them into oldest first.
constexpr const char* kSelectFlowDays = R"sql(
SELECT date, main_net, small_net, medium_net, large_net, super_large_net, main_percent,
  small_percent, medium_percent, large_percent, super_large_percent, close, change_percent
FROM flow_days WHERE code = ?1 ORDER BY date DESC LIMIT ?2)sql";

// Only rows stored as closed count, so an open row of a day not yet final never becomes the newest
// closed day.
constexpr const char* kSelectNewestClosedDay =
    "SELECT max(date) FROM flow_days WHERE code = ?1 AND closed = 1";

constexpr const char* kSelectStock = "SELECT name, history_fetched_at FROM stocks WHERE code = ?1";

// There is no closed flag here. A report is overwritten by any fetch not older than the stored
// one: stored fetched_at 500 gives way to 500 or 600, but not to 400.
constexpr const char* kUpsertHolderCount = R"sql(
INSERT INTO holder_counts (code, end_date, holder_count, holder_count_change,
  holder_count_change_percent, average_shares, fetched_at)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)
ON CONFLICT (code, end_date) DO UPDATE SET
  holder_count = excluded.holder_count, holder_count_change = excluded.holder_count_change,
  holder_count_change_percent = excluded.holder_count_change_percent,
  average_shares = excluded.average_shares, fetched_at = excluded.fetched_at
WHERE holder_counts.fetched_at <= excluded.fetched_at)sql";

constexpr const char* kSelectHolderCounts = R"sql(
SELECT end_date, holder_count, holder_count_change, holder_count_change_percent,
  average_shares, fetched_at
FROM holder_counts WHERE code = ?1 ORDER BY end_date DESC LIMIT ?2)sql";

// SaveHolderClasses runs this before the first insert of each report date. A new reply then
// replaces that date's classes whole, and a class it no longer lists is not left behind.
constexpr const char* kDeleteHolderClasses =
    "DELETE FROM holder_classes WHERE code = ?1 AND report_date = ?2";

constexpr const char* kInsertHolderClass = R"sql(
INSERT OR REPLACE INTO holder_classes (code, report_date, class_code, organisation_count,
  shares_percent, change_percent, fetched_at)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7))sql";

// Only the newest report date of the code is read. The subquery reuses ?1, so one bind covers both
// uses.
constexpr const char* kSelectHolderClasses = R"sql(
SELECT report_date, class_code, organisation_count, shares_percent, change_percent, fetched_at
FROM holder_classes
WHERE code = ?1
  AND report_date = (SELECT max(report_date) FROM holder_classes WHERE code = ?1)
ORDER BY class_code)sql";

// A day's ranking is stored whole: SaveSectorRanking deletes the day, then inserts the rows with
// ranks 1, 2, 3 in the order given.
constexpr const char* kDeleteSectorDay = "DELETE FROM sector_rankings WHERE day = ?1";

constexpr const char* kInsertSectorRow = R"sql(
INSERT INTO sector_rankings (day, rank, board_code, name, change_percent, main_net,
  main_percent, super_large_net, super_large_percent, large_net, large_percent, medium_net,
  medium_percent, small_net, small_percent, leader_name, leader_code, time, fetched_at)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19))sql";

// The newest day across all stored rankings; LoadSectorRanking uses it when no day is asked for.
constexpr const char* kSelectNewestSectorDay = "SELECT max(day) FROM sector_rankings";

constexpr const char* kSelectSectorRows = R"sql(
SELECT board_code, name, change_percent, main_net, main_percent, super_large_net,
  super_large_percent, large_net, large_percent, medium_net, medium_percent, small_net,
  small_percent, leader_name, leader_code, time, fetched_at
FROM sector_rankings WHERE day = ?1 ORDER BY rank)sql";

// Same rule as holder counts: no closed flag, and a row gives way to any fetch not older than the
// one stored.
constexpr const char* kUpsertStockScore = R"sql(
INSERT INTO stock_scores (code, trade_date, prime_cost, organisation_participation, total_score,
  rank, rank_change, focus, fetched_at)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)
ON CONFLICT (code, trade_date) DO UPDATE SET
  prime_cost = excluded.prime_cost,
  organisation_participation = excluded.organisation_participation,
  total_score = excluded.total_score, rank = excluded.rank, rank_change = excluded.rank_change,
  focus = excluded.focus, fetched_at = excluded.fetched_at
WHERE stock_scores.fetched_at <= excluded.fetched_at)sql";

constexpr const char* kSelectStockScores = R"sql(
SELECT trade_date, prime_cost, organisation_participation, total_score, rank, rank_change, focus
FROM stock_scores WHERE code = ?1 ORDER BY trade_date DESC LIMIT ?2)sql";

// Used only by SaveSecurityList, which empties the table first, so a saved listing replaces the
// previous one whole.
constexpr const char* kDeleteSecurities = "DELETE FROM securities";
// A row that conflicts with one already inserted is skipped, rather than failing the whole
// listing.
constexpr const char* kInsertSecurity = R"sql(
INSERT OR IGNORE INTO securities (code, name, exchange, fetched_at) VALUES (?1, ?2, ?3, ?4))sql";
constexpr const char* kSelectSecurities =
    "SELECT code, name, exchange, fetched_at FROM securities ORDER BY code";

// Only a real day from 1990 up to the day of the fetch is kept: a reply's junk must not become
// the newest stored day. "2026-12-11" is the one shape kept, so dates sort as texts.
bool IsDayOf(std::string_view date, long long fetchedAt) {
  // The upper bound is the China date of fetchedAt, not of the moment the save runs.
  return IsMarketDate(date, ChinaDateOf(fetchedAt));
}

// SQLITE_DONE is success for a statement that returns no rows; the statement is ready again.
int Run(Statement& statement) {
  const int result = statement.Step();
  statement.Reset();
  return result == SQLITE_DONE ? SQLITE_OK : result;
}

// Keeps the later of two optional times, and a missing one yields the other: (nullopt, 7) gives 7
// and (5, 7) gives 7. The Load methods fold each row's fetched_at through it.
std::optional<long long> Newer(std::optional<long long> a, std::optional<long long> b) {
  if (!a) return b;
  if (!b) return a;
  return std::max(*a, *b);
}

}  // namespace

// The store --------------------------------------------------------------------------------

struct MarketStore::Statements {
  // Prepared once by Prepare and shared by every call. Each must be bound afresh before a step,
  // and Run or EachRow resets it afterwards.
  Statement upsertStock, upsertFlowDay, selectFlowDays, selectNewestClosedDay, selectStock;
  Statement upsertHolderCount, selectHolderCounts;
  Statement deleteHolderClasses, insertHolderClass, selectHolderClasses;
  Statement deleteSectorDay, insertSectorRow, selectNewestSectorDay, selectSectorRows;
  Statement deleteSecurities, insertSecurity, selectSecurities;
  Statement upsertStockScore, selectStockScores;
};

// Takes ownership of db; Prepare must run and succeed before any method that uses statements_.
MarketStore::MarketStore(sqlite3* db, std::string path)
    : db_(db), path_(std::move(path)), statements_(std::make_unique<Statements>()) {}

MarketStore::~MarketStore() {
  statements_.reset();  // statements before the connection they belong to
  // sqlite3_close_v2 defers the close while any statement of the connection is still unfinalised,
  // rather than failing.
  sqlite3_close_v2(db_);
}

// Prepares the shared statements in order and returns false at the first failure; the statements
// before it stay prepared.
bool MarketStore::Prepare() {
  Statements& s = *statements_;
  const std::pair<Statement*, const char*> all[] = {
      {&s.upsertStock, kUpsertStock},
      {&s.upsertFlowDay, kUpsertFlowDay},
      {&s.selectFlowDays, kSelectFlowDays},
      {&s.selectNewestClosedDay, kSelectNewestClosedDay},
      {&s.selectStock, kSelectStock},
      {&s.upsertHolderCount, kUpsertHolderCount},
      {&s.selectHolderCounts, kSelectHolderCounts},
      {&s.deleteHolderClasses, kDeleteHolderClasses},
      {&s.insertHolderClass, kInsertHolderClass},
      {&s.selectHolderClasses, kSelectHolderClasses},
      {&s.deleteSectorDay, kDeleteSectorDay},
      {&s.insertSectorRow, kInsertSectorRow},
      {&s.selectNewestSectorDay, kSelectNewestSectorDay},
      {&s.selectSectorRows, kSelectSectorRows},
      {&s.deleteSecurities, kDeleteSecurities},
      {&s.insertSecurity, kInsertSecurity},
      {&s.selectSecurities, kSelectSecurities},
      {&s.upsertStockScore, kUpsertStockScore},
      {&s.selectStockScores, kSelectStockScores},
  };
  for (const auto& [statement, sql] : all) {
    *statement = Statement(db_, sql);
    if (!statement->Prepared()) return false;
  }
  return true;
}

// version starts at 0, and that is what is returned unless ReadInteger sets it.
int MarketStore::SchemaVersion() const {
  long long version = 0;
  ReadInteger(db_, "PRAGMA user_version", version);
  return static_cast<int>(version);
}

// Only a corrupt condition counts, and only the first one. broken_ then makes every later Begin
// refuse, and the file is marked damaged once rather than on each failing call.
void MarketStore::NoteDamage(const StoreStatus& status) {
  if (status.condition != StoreCondition::kCorrupt || broken_) return;
  broken_ = true;
  MarkDamaged(path_, status.detail);
}

// Turns a result code into a status, notes damage, and rolls back when a transaction is open
// (autocommit off). A failed write then leaves no partial rows and holds no write lock.
StoreStatus MarketStore::Fail(int resultCode) {
  StoreStatus status = StatusOf(db_, resultCode, path_);
  NoteDamage(status);
  if (!sqlite3_get_autocommit(db_)) Execute(db_, "ROLLBACK");
  return status;
}

// BEGIN IMMEDIATE takes the write lock at once, so a busy database fails here, before any row is
// touched, rather than midway through a write.
StoreStatus MarketStore::Begin() {
  if (broken_) return ConditionAt(StoreCondition::kCorrupt, path_, "damage found earlier");
  const int result = Execute(db_, "BEGIN IMMEDIATE");
  return result == SQLITE_OK ? OkAt(path_) : Fail(result);
}

StoreStatus MarketStore::Commit() {
  const int result = Execute(db_, "COMMIT");
  return result == SQLITE_OK ? OkAt(path_) : Fail(result);
}

// `write` returns SQLITE_OK or the first error; on an error nothing of it stays.
template <typename Write>
StoreStatus MarketStore::InTransaction(Write write) {
  if (StoreStatus begun = Begin(); !begun.Ok()) return begun;
  // The lambda gets the shared statements; any code other than SQLITE_OK rolls the whole write
  // back through Fail.
  const int result = write(*statements_);
  if (result != SQLITE_OK) return Fail(result);
  return Commit();
}

// The stock row is upserted first, so its name and history_fetched_at move forward even when every
// day is filtered out.
StoreStatus MarketStore::SaveFlowHistory(std::string_view code, const live::FlowHistory& history,
                                         long long fetchedAt) {
  if (code.empty()) return OkAt(path_);
  const ChinaTime fetched = ChinaTimeAt(fetchedAt);
  return InTransaction([&](Statements& s) {
    s.upsertStock.BindText(1, code);
    s.upsertStock.BindBlob(2, history.name);
    s.upsertStock.BindInteger(3, fetchedAt);
    int result = Run(s.upsertStock);
    for (const live::FlowDay& day : history.days) {
      if (result != SQLITE_OK) break;
      if (!IsDayOf(day.date, fetchedAt)) continue;
      Statement& u = s.upsertFlowDay;
      u.BindText(1, code);
      u.BindText(2, day.date);
      // A day dated before the fetch's China date is stored closed. Today's row fetched before
      // 16:00 stays open, and kUpsertFlowDay lets a later fetch replace it.
      u.BindInteger(3, DayIsClosed(day.date, fetched) ? 1 : 0);
      const live::Figure* figures[] = {
          &day.mainNet,       &day.smallNet,          &day.mediumNet,    &day.largeNet,
          &day.superLargeNet, &day.mainPercent,       &day.smallPercent, &day.mediumPercent,
          &day.largePercent,  &day.superLargePercent, &day.close,        &day.changePercent};
      // Parameters 4 to 15 take the twelve figures in this order, which must match
      // kUpsertFlowDay's column list; 16 is fetched_at.
      int index = 4;
      for (const live::Figure* figure : figures) u.BindFigure(index++, *figure);
      u.BindInteger(16, fetchedAt);
      result = Run(u);
    }
    return result;
  });
}

// Reports whose end date IsDayOf rejects are skipped; if none is left, the transaction commits
// having written nothing.
StoreStatus MarketStore::SaveHolderCounts(std::string_view code,
                                          const std::vector<live::HolderCountReport>& reports,
                                          long long fetchedAt) {
  if (code.empty()) return OkAt(path_);
  return InTransaction([&](Statements& s) {
    int result = SQLITE_OK;
    for (const live::HolderCountReport& report : reports) {
      if (!IsDayOf(report.endDate, fetchedAt)) continue;
      Statement& u = s.upsertHolderCount;
      u.BindText(1, code);
      u.BindText(2, report.endDate);
      u.BindFigure(3, report.holderCount);
      u.BindFigure(4, report.holderCountChange);
      u.BindFigure(5, report.holderCountChangePercent);
      u.BindFigure(6, report.averageShares);
      u.BindInteger(7, fetchedAt);
      if ((result = Run(u)) != SQLITE_OK) break;
    }
    return result;
  });
}

StoreStatus MarketStore::SaveHolderClasses(std::string_view code,
                                           const std::vector<live::HolderClassRow>& rows,
                                           long long fetchedAt) {
  if (code.empty()) return OkAt(path_);
  return InTransaction([&](Statements& s) {
    int result = SQLITE_OK;
    // Holds the report dates already deleted in this save. A date's old rows go before its first
    // new row, and its later rows are not wiped by a second delete.
    std::set<Text> cleared;
    for (const live::HolderClassRow& row : rows) {
      if (!IsDayOf(row.reportDate, fetchedAt)) continue;
      if (cleared.insert(row.reportDate).second) {
        s.deleteHolderClasses.BindText(1, code);
        s.deleteHolderClasses.BindText(2, row.reportDate);
        if ((result = Run(s.deleteHolderClasses)) != SQLITE_OK) break;
      }
      Statement& i = s.insertHolderClass;
      i.BindText(1, code);
      i.BindText(2, row.reportDate);
      i.BindBlob(3, row.classCode);
      i.BindFigure(4, row.organisationCount);
      i.BindFigure(5, row.sharesPercent);
      i.BindFigure(6, row.changePercent);
      i.BindInteger(7, fetchedAt);
      if ((result = Run(i)) != SQLITE_OK) break;
    }
    return result;
  });
}

// A day that IsDayOf rejects writes nothing. An accepted day with an empty rows list deletes that
// day's stored ranking.
StoreStatus MarketStore::SaveSectorRanking(std::string_view day,
                                           const std::vector<live::SectorFlowRow>& rows,
                                           long long fetchedAt) {
  if (!IsDayOf(day, fetchedAt)) return OkAt(path_);
  return InTransaction([&](Statements& s) {
    s.deleteSectorDay.BindText(1, day);
    int result = Run(s.deleteSectorDay);
    long long rank = 0;
    for (const live::SectorFlowRow& row : rows) {
      if (result != SQLITE_OK) break;
      Statement& i = s.insertSectorRow;
      i.BindText(1, day);
      // rank is the 1-based position in rows; LoadSectorRanking orders by it to give the list back
      // as it was saved.
      i.BindInteger(2, ++rank);
      i.BindBlob(3, row.boardCode);
      i.BindBlob(4, row.name);
      const live::Figure* figures[] = {
          &row.changePercent,     &row.mainNet,  &row.mainPercent,  &row.superLargeNet,
          &row.superLargePercent, &row.largeNet, &row.largePercent, &row.mediumNet,
          &row.mediumPercent,     &row.smallNet, &row.smallPercent};
      // Parameters 5 to 15 take the eleven figures in kInsertSectorRow's order; 16 and 17 take the
      // leader, 18 the time and 19 fetched_at.
      int index = 5;
      for (const live::Figure* figure : figures) i.BindFigure(index++, *figure);
      i.BindBlob(16, row.leaderName);
      i.BindBlob(17, row.leaderCode);
      // A row's time is kept only when IsMarketTime accepts it for the fetch; otherwise NULL is
      // stored in its place.
      const bool believable = row.time && IsMarketTime(*row.time, fetchedAt);
      i.BindInteger(18, believable ? row.time : std::nullopt);
      i.BindInteger(19, fetchedAt);
      result = Run(i);
    }
    return result;
  });
}

StoreStatus MarketStore::SaveStockScores(std::string_view code,
                                         const std::vector<live::StockScore>& scores,
                                         long long fetchedAt) {
  if (code.empty()) return OkAt(path_);
  return InTransaction([&](Statements& s) {
    int result = SQLITE_OK;
    for (const live::StockScore& score : scores) {
      // The service sends the day with a time ("2026-12-11 00:00:00"); the day is what counts.
      const std::string_view day = std::string_view(score.tradeDate).substr(0, 10);
      // substr keeps at most ten characters, so a shorter tradeDate is passed whole and left for
      // IsDayOf to judge.
      if (!IsDayOf(day, fetchedAt)) continue;
      Statement& u = s.upsertStockScore;
      u.BindText(1, code);
      u.BindText(2, day);
      const live::Figure* figures[] = {&score.primeCost,  &score.organisationParticipation,
                                       &score.totalScore, &score.rank,
                                       &score.rankChange, &score.focus};
      // Parameters 3 to 8 take the six figures in kUpsertStockScore's order; 9 is fetched_at.
      int index = 3;
      for (const live::Figure* figure : figures) u.BindFigure(index++, *figure);
      u.BindInteger(9, fetchedAt);
      if ((result = Run(u)) != SQLITE_OK) break;
    }
    return result;
  });
}

// An empty list is not saved, so an empty reply never wipes the stored listing. A non-empty one
// replaces it whole, in one transaction.
StoreStatus MarketStore::SaveSecurityList(const std::vector<live::Security>& securities,
                                          long long fetchedAt) {
  if (securities.empty()) return OkAt(path_);
  return InTransaction([&](Statements& s) {
    int result = Run(s.deleteSecurities);
    for (const live::Security& security : securities) {
      if (result != SQLITE_OK) break;
      Statement& i = s.insertSecurity;
      i.BindText(1, security.code);
      i.BindBlob(2, security.name);
      // Stored as the enum's integer; LoadSecurityList reads it back and leaves out numbers
      // outside 0 to kBeijing.
      i.BindInteger(3, static_cast<long long>(security.exchange));
      i.BindInteger(4, fetchedAt);
      result = Run(i);
    }
    return result;
  });
}

// Sets fetched_at on every listing row to checkedAt without touching the list, so
// LoadSecurityList's fetchedAt becomes checkedAt. On an empty table, nothing changes. It prepares
// its own statement on each call.
StoreStatus MarketStore::KeepSecurityList(long long checkedAt) {
  return InTransaction([&](Statements&) {
    Statement mark(db_, "UPDATE securities SET fetched_at = ?1");
    if (!mark.Prepared()) return mark.PrepareCode();
    mark.BindInteger(1, checkedAt);
    return Run(mark);
  });
}

// Reads run in one read transaction, so a write on another connection is seen whole or not at
// all. A read never waits for a writer under WAL.
namespace {

// Value is reset on any failure, so a caller gets every row or none. It does not note damage
// itself; LoadFlowHistory passes the status to NoteDamage afterwards.
template <typename Value, typename Read>
StoreRead<Value> ReadTransaction(sqlite3* db, const std::string& path, Read read) {
  StoreRead<Value> outcome;
  outcome.status = OkAt(path);
  int result = Execute(db, "BEGIN");
  if (result == SQLITE_OK) result = read(outcome.value);
  if (result == SQLITE_OK) result = Execute(db, "COMMIT");
  if (result != SQLITE_OK) {
    outcome.status = StatusOf(db, result, path);
    outcome.value = Value{};
    if (!sqlite3_get_autocommit(db)) Execute(db, "ROLLBACK");
  }
  return outcome;
}

// Steps through every row, calling `row` for each; SQLITE_OK at the end.
template <typename Row>
int EachRow(Statement& statement, Row row) {
  int result;
  while ((result = statement.Step()) == SQLITE_ROW) row(statement);
  // Reset before returning, so a shared statement is ready for its next call even after an error.
  statement.Reset();
  return result == SQLITE_DONE ? SQLITE_OK : result;
}

}  // namespace

// The days, the newest closed day and the stock row are read in one transaction, so they agree
// with one another even while the writer's connection saves.
StoreRead<StoredFlowHistory> MarketStore::LoadFlowHistory(std::string_view code, int maxDays) {
  Statements& s = *statements_;
  auto outcome = ReadTransaction<StoredFlowHistory>(db_, path_, [&](StoredFlowHistory& stored) {
    s.selectFlowDays.BindText(1, code);
    // A negative maxDays becomes 0; SQLite would read a negative LIMIT as no limit at all.
    s.selectFlowDays.BindInteger(2, std::max(0, maxDays));
    int result = EachRow(s.selectFlowDays, [&](const Statement& row) {
      live::FlowDay day;
      day.date = row.Bytes(0);
      live::Figure* figures[] = {&day.mainNet,           &day.smallNet,      &day.mediumNet,
                                 &day.largeNet,          &day.superLargeNet, &day.mainPercent,
                                 &day.smallPercent,      &day.mediumPercent, &day.largePercent,
                                 &day.superLargePercent, &day.close,         &day.changePercent};
      // Columns 1 to 12 follow kSelectFlowDays's select list, which must match this array's order.
      int column = 1;
      for (live::Figure* figure : figures) *figure = row.Figure(column++);
      stored.history.days.push_back(std::move(day));
    });
    // Reversed before the error check; on an error, ReadTransaction discards the value anyway.
    std::reverse(stored.history.days.begin(), stored.history.days.end());
    if (result != SQLITE_OK) return result;
    s.selectNewestClosedDay.BindText(1, code);
    result = EachRow(s.selectNewestClosedDay, [&](const Statement& row) {
      // max(date) over no closed rows gives one NULL row, which leaves newestClosedDay unset.
      if (!row.IsNull(0)) stored.newestClosedDay = row.Bytes(0);
    });
    if (result != SQLITE_OK) return result;
    s.selectStock.BindText(1, code);
    // Without a stock row for the code, name and fetchedAt keep their defaults.
    return EachRow(s.selectStock, [&](const Statement& row) {
      stored.history.name = row.Bytes(0);
      stored.fetchedAt = row.Integer(1);
    });
  });
  NoteDamage(outcome.status);
  return outcome;
}

StoreRead<StoredHolderCounts> MarketStore::LoadHolderCounts(std::string_view code, int maxReports) {
  Statements& s = *statements_;
  return Noted(ReadTransaction<StoredHolderCounts>(db_, path_, [&](StoredHolderCounts& stored) {
    s.selectHolderCounts.BindText(1, code);
    s.selectHolderCounts.BindInteger(2, std::max(0, maxReports));
    return EachRow(s.selectHolderCounts, [&](const Statement& row) {
      live::HolderCountReport report;
      report.endDate = row.Bytes(0);
      report.holderCount = row.Figure(1);
      report.holderCountChange = row.Figure(2);
      report.holderCountChangePercent = row.Figure(3);
      report.averageShares = row.Figure(4);
      stored.reports.push_back(std::move(report));
      // fetchedAt is the latest among the reports read, which LIMIT may cut short of the code's
      // whole history.
      stored.fetchedAt = Newer(stored.fetchedAt, row.Integer(5));
    });
  }));
}

StoreRead<StoredHolderClasses> MarketStore::LoadHolderClasses(std::string_view code) {
  Statements& s = *statements_;
  return Noted(ReadTransaction<StoredHolderClasses>(db_, path_, [&](StoredHolderClasses& stored) {
    // One bind serves both uses of ?1 in kSelectHolderClasses.
    s.selectHolderClasses.BindText(1, code);
    return EachRow(s.selectHolderClasses, [&](const Statement& row) {
      live::HolderClassRow holderClass;
      holderClass.reportDate = row.Bytes(0);
      holderClass.classCode = row.Bytes(1);
      holderClass.organisationCount = row.Figure(2);
      holderClass.sharesPercent = row.Figure(3);
      holderClass.changePercent = row.Figure(4);
      stored.rows.push_back(std::move(holderClass));
      stored.fetchedAt = Newer(stored.fetchedAt, row.Integer(5));
    });
  }));
}

StoreRead<StoredSectorRanking> MarketStore::LoadSectorRanking(std::string_view day) {
  Statements& s = *statements_;
  return Noted(ReadTransaction<StoredSectorRanking>(db_, path_, [&](StoredSectorRanking& stored) {
    int result = SQLITE_OK;
    // An empty day asks for the newest stored day; if none is found, day stays empty and the read
    // ends with no rows.
    stored.day = Text(day);
    if (stored.day.empty()) {
      result = EachRow(s.selectNewestSectorDay,
                       [&](const Statement& row) { stored.day = row.Bytes(0); });
      if (result != SQLITE_OK || stored.day.empty()) return result;
    }
    s.selectSectorRows.BindText(1, stored.day);
    result = EachRow(s.selectSectorRows, [&](const Statement& row) {
      live::SectorFlowRow sector;
      sector.boardCode = row.Bytes(0);
      sector.name = row.Bytes(1);
      live::Figure* figures[] = {
          &sector.changePercent,     &sector.mainNet,  &sector.mainPercent,  &sector.superLargeNet,
          &sector.superLargePercent, &sector.largeNet, &sector.largePercent, &sector.mediumNet,
          &sector.mediumPercent,     &sector.smallNet, &sector.smallPercent};
      int column = 2;
      for (live::Figure* figure : figures) *figure = row.Figure(column++);
      sector.leaderName = row.Bytes(13);
      sector.leaderCode = row.Bytes(14);
      sector.time = row.Integer(15);
      stored.rows.push_back(std::move(sector));
      stored.fetchedAt = Newer(stored.fetchedAt, row.Integer(16));
    });
    // A requested day with no stored rows comes back with day cleared, the same empty result as
    // for an empty store.
    if (stored.rows.empty()) stored.day.clear();
    return result;
  }));
}

StoreRead<StoredSecurityList> MarketStore::LoadSecurityList() {
  Statements& s = *statements_;
  return Noted(ReadTransaction<StoredSecurityList>(db_, path_, [&](StoredSecurityList& stored) {
    return EachRow(s.selectSecurities, [&](const Statement& row) {
      // A missing exchange becomes -1 and so falls into the check below.
      const long long exchange = row.Integer(2).value_or(-1);
      // A number this program does not know is another program's row: left out.
      if (exchange < 0 || exchange > static_cast<long long>(Exchange::kBeijing)) return;
      stored.securities.push_back({row.Bytes(0), row.Bytes(1), static_cast<Exchange>(exchange)});
      stored.fetchedAt = Newer(stored.fetchedAt, row.Integer(3));
    });
  }));
}

StoreRead<StoredStockScores> MarketStore::LoadStockScores(std::string_view code, int maxDays) {
  Statements& s = *statements_;
  return Noted(ReadTransaction<StoredStockScores>(db_, path_, [&](StoredStockScores& stored) {
    s.selectStockScores.BindText(1, code);
    // A negative maxDays becomes 0, as in the other loads; the stored trade_date holds the day
    // alone, without the service's time.
    s.selectStockScores.BindInteger(2, std::max(0, maxDays));
    return EachRow(s.selectStockScores, [&](const Statement& row) {
      live::StockScore score;
      score.tradeDate = row.Bytes(0);
      live::Figure* figures[] = {&score.primeCost,  &score.organisationParticipation,
                                 &score.totalScore, &score.rank,
                                 &score.rankChange, &score.focus};
      int column = 1;
      for (live::Figure* figure : figures) *figure = row.Figure(column++);
      stored.days.push_back(std::move(score));
    });
  }));
}

}  // namespace zembrin::store
