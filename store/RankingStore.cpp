// SPDX-License-Identifier: GPL-3.0-or-later
// The stock rankings' part of the market store, beside the pages' tables in MarketStore.cpp.
#include <array>
#include <iterator>

#include "market/ChinaTime.h"
#include "market/Exchange.h"
#include "store/MarketStore.h"
#include "store/Sqlite.h"

namespace zembrin::store {
namespace {

// Removes every stored row of one period, direction and scope, so that a save replaces that
// ranking instead of merging into it.
constexpr const char* kDeleteRanking =
    "DELETE FROM stock_rankings WHERE period = ?1 AND direction = ?2 AND scope = ?3";
constexpr const char* kInsertRankedStock = R"sql(
INSERT INTO stock_rankings (period, direction, scope, rank, code, name, price, change_percent,
  main_net, main_percent, super_large_net, super_large_percent, large_net, large_percent,
  medium_net, medium_percent, small_net, small_percent, time, fetched_at)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19,
  ?20))sql";
// Ordering by rank gives back the rows in the order they were saved.
constexpr const char* kSelectRanking = R"sql(
SELECT code, name, price, change_percent, main_net, main_percent, super_large_net,
  super_large_percent, large_net, large_percent, medium_net, medium_percent, small_net,
  small_percent, time, fetched_at
FROM stock_rankings WHERE period = ?1 AND direction = ?2 AND scope = ?3 ORDER BY rank)sql";

// The scope as the table keys it: "all", "sh", "sz", "bj" or the board's code.
Text ScopeKey(const live::RankScope& scope) {
  // kAllShares breaks out to the shared "all" key below, as would any value outside the listed
  // kinds.
  switch (scope.kind) {
    case live::RankScope::Kind::kShanghai:
      return "sh";
    case live::RankScope::Kind::kShenzhen:
      return "sz";
    case live::RankScope::Kind::kBeijing:
      return "bj";
    case live::RankScope::Kind::kBoard:
      return scope.boardCode;
    case live::RankScope::Kind::kAllShares:
      break;
  }
  return "all";
}

// Binds the key that the delete, insert and select share as ?1 to ?3: period and direction as
// their enum values, and the scope key as a blob.
void BindKey(Statement& statement, live::RankPeriod period, live::RankDirection direction,
             const live::RankScope& scope) {
  statement.BindInteger(1, static_cast<long long>(period));
  statement.BindInteger(2, static_cast<long long>(direction));
  statement.BindBlob(3, ScopeKey(scope));
}

// Lists the twelve figures in column order. Insert binds them to ?7 through ?18 and load reads
// them from columns 2 through 13, so this order must match both SQL column lists.
std::array<live::Figure*, 12> FiguresOf(live::RankedStock& stock) {
  return {&stock.price,         &stock.changePercent,     &stock.mainNet,  &stock.mainPercent,
          &stock.superLargeNet, &stock.superLargePercent, &stock.largeNet, &stock.largePercent,
          &stock.mediumNet,     &stock.mediumPercent,     &stock.smallNet, &stock.smallPercent};
}

// Steps a statement that returns no rows, then resets it for the next binding. SQLITE_DONE becomes
// SQLITE_OK; any other result is passed through.
int Done(Statement& statement) {
  const int result = statement.Step();
  statement.Reset();
  return result == SQLITE_DONE ? SQLITE_OK : result;
}

}  // namespace

StoreStatus MarketStore::SaveStockRanking(live::RankPeriod period, live::RankDirection direction,
                                          const live::RankScope& scope,
                                          const std::vector<live::RankedStock>& rows,
                                          long long fetchedAt) {
  StoreStatus ok;
  ok.path = path_;
  // An empty ranking succeeds before any transaction begins, so the stored ranking stays.
  if (rows.empty()) return ok;
  if (StoreStatus begun = Begin(); !begun.Ok()) return begun;
  Statement clear(db_, kDeleteRanking);
  Statement insert(db_, kInsertRankedStock);
  for (const Statement* statement : {&clear, &insert}) {
    if (!statement->Prepared()) return Fail(statement->PrepareCode());
  }
  BindKey(clear, period, direction, scope);
  int result = Done(clear);
  // Rank counts only the rows kept. If the second of three rows lacks a six-digit code, the other
  // two are stored as ranks 1 and 2, with no gap.
  long long rank = 0;
  for (const live::RankedStock& row : rows) {
    // A failed delete or insert ends the loop, and the failure is reported once after it.
    if (result != SQLITE_OK) break;
    if (!IsSixDigits(row.code)) continue;
    BindKey(insert, period, direction, scope);
    insert.BindInteger(4, ++rank);
    insert.BindText(5, row.code);
    insert.BindBlob(6, row.name);
    // FiguresOf needs a mutable stock, so the const row is copied to get pointers for binding.
    live::RankedStock figures = row;
    int index = 7;
    for (const live::Figure* figure : FiguresOf(figures)) insert.BindFigure(index++, *figure);
    // A time stamp is stored only when IsMarketTime accepts it against the fetch moment; otherwise
    // column 19 is bound as null.
    const bool believable = row.time && IsMarketTime(*row.time, fetchedAt);
    insert.BindInteger(19, believable ? row.time : std::nullopt);
    insert.BindInteger(20, fetchedAt);
    result = Done(insert);
  }
  if (result != SQLITE_OK) return Fail(result);
  return Commit();
}

StoreRead<StoredStockRanking> MarketStore::LoadStockRanking(live::RankPeriod period,
                                                            live::RankDirection direction,
                                                            const live::RankScope& scope) {
  StoreRead<StoredStockRanking> read;
  read.status.path = path_;
  Statement select(db_, kSelectRanking);
  if (!select.Prepared()) {
    read.status = Fail(select.PrepareCode());
    return read;
  }
  BindKey(select, period, direction, scope);
  int result;
  // Each row overwrites fetchedAt, and a save gives all rows of one key the same value. It stays
  // nullopt when nothing is stored.
  while ((result = select.Step()) == SQLITE_ROW) {
    live::RankedStock stock;
    stock.code = select.Bytes(0);
    stock.name = select.Bytes(1);
    int column = 2;
    for (live::Figure* figure : FiguresOf(stock)) *figure = select.Figure(column++);
    stock.time = select.Integer(14);
    read.value.fetchedAt = select.Integer(15);
    read.value.rows.push_back(std::move(stock));
    // At most kMaxRankingRows rows are returned; any further stored rows are not read.
    if (std::ssize(read.value.rows) == live::kMaxRankingRows) break;
  }
  select.Reset();
  // Stopping at the row limit leaves result at SQLITE_ROW, which counts as success. Any other
  // error discards the rows read so far and reports the failure.
  if (result != SQLITE_ROW && result != SQLITE_DONE) {
    read.value = {};
    read.status = Fail(result);
  }
  return read;
}

}  // namespace zembrin::store
