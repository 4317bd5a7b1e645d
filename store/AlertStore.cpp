// SPDX-License-Identifier: GPL-3.0-or-later
// The alerts' part of the market store, beside the pages' tables in MarketStore.cpp.
#include <cmath>

#include "market/Exchange.h"
#include "store/MarketStore.h"
#include "store/Sqlite.h"

namespace zembrin::store {
namespace {

// Stored kinds run from 0 to kKinds - 1; KindIn checks against this count for both rules and log
// events, so the count has to follow the dialog's list.
constexpr int kKinds = 9;  // the rule dialog's list

constexpr const char* kSelectRules =
    "SELECT id, code, kind, threshold, enabled, last_fired FROM alert_rules ORDER BY id";
// A row this conflicts with is replaced whole, not merged, so every column, last_fired included,
// takes the value passed in.
constexpr const char* kSaveRule =
    "INSERT OR REPLACE INTO alert_rules (id, code, kind, threshold, enabled, last_fired)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6)";
constexpr const char* kRemoveRule = "DELETE FROM alert_rules WHERE id = ?1";
constexpr const char* kInsertEvent =
    "INSERT INTO alert_log (fired_at, at, rule, code, name, kind, threshold, figure)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)";
// Deletes every event fired before ?1. AddAlertEvents runs it after its inserts in the same
// transaction, so a new event older than keepFrom is dropped at once.
constexpr const char* kDropOldEvents = "DELETE FROM alert_log WHERE fired_at < ?1";
// rowid breaks ties between events with the same fired_at, so their order stays the same from one
// read to the next.
constexpr const char* kSelectLog =
    "SELECT fired_at, at, rule, code, name, kind, threshold, figure FROM alert_log"
    " WHERE fired_at >= ?1 ORDER BY fired_at, rowid";

// A number as stored: a text that SQLite would read as 0 is no number.
std::optional<double> RealAt(const Statement& row, int column) {
  const int type = row.ColumnType(column);
  if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return std::nullopt;
  return row.Figure(column);
}

// Only an INTEGER column counts: a stored real such as 3.0, or a text "3", gives nullopt, and the
// row holding it is skipped.
std::optional<long long> IntegerAt(const Statement& row, int column) {
  if (row.ColumnType(column) != SQLITE_INTEGER) return std::nullopt;
  return row.Integer(column);
}

// False for a missing kind as well as for one outside 0..8, such as -1 or 9.
bool KindIn(std::optional<long long> kind) {
  return kind && *kind >= 0 && *kind < kKinds;
}

// Runs a statement that yields no rows and resets it, so the next row can rebind it. SQLITE_DONE
// becomes SQLITE_OK; any other code, SQLITE_ROW included, passes through as an error.
int Done(Statement& statement) {
  const int result = statement.Step();
  statement.Reset();
  return result == SQLITE_DONE ? SQLITE_OK : result;
}

// Rows another program wrote into our tables are skipped rather than guessed at.
std::optional<StoredAlertRule> RuleAt(const Statement& row) {
  // Every column is read before any is used. id must be positive, code six digits, kind in range,
  // threshold a finite number, enabled an integer and last_fired zero or more. For example, a text
  // in column 3 drops the rule.
  const auto id = IntegerAt(row, 0);
  Text code = row.Bytes(1);
  const auto kind = IntegerAt(row, 2);
  const auto threshold = RealAt(row, 3);
  const auto enabled = IntegerAt(row, 4);
  const auto lastFired = IntegerAt(row, 5);
  if (!id || *id <= 0 || !IsSixDigits(code) || !KindIn(kind) || !threshold ||
      !std::isfinite(*threshold) || !enabled || !lastFired || *lastFired < 0) {
    return std::nullopt;
  }
  // Any nonzero enabled value, 2 as well as 1, reads as enabled.
  return StoredAlertRule{*id,        std::move(code), static_cast<int>(*kind),
                         *threshold, *enabled != 0,   *lastFired};
}

// Unlike a rule, an event's rule id and both times may be any integer. The name in column 4 is
// taken without a check. Only the code, the kind and the two figures decide whether the row is
// kept.
std::optional<StoredAlertEvent> EventAt(const Statement& row) {
  const auto firedAt = IntegerAt(row, 0);
  const auto at = IntegerAt(row, 1);
  const auto rule = IntegerAt(row, 2);
  Text code = row.Bytes(3);
  const auto kind = IntegerAt(row, 5);
  const auto threshold = RealAt(row, 6);
  const auto figure = RealAt(row, 7);
  if (!firedAt || !at || !rule || !IsSixDigits(code) || !KindIn(kind) || !threshold || !figure ||
      !std::isfinite(*threshold) || !std::isfinite(*figure)) {
    return std::nullopt;
  }
  return StoredAlertEvent{*firedAt,        *at,          *rule,
                          std::move(code), row.Bytes(4), static_cast<int>(*kind),
                          *threshold,      *figure};
}

// Rows that rowAt rejects are left out without failing the read. The loop stops at the first code
// other than SQLITE_ROW, and only SQLITE_DONE counts as success.
template <typename Row>
int ReadRows(Statement& select, std::vector<Row>& rows,
             std::optional<Row> (*rowAt)(const Statement&)) {
  int result;
  while ((result = select.Step()) == SQLITE_ROW) {
    if (std::optional<Row> row = rowAt(select)) rows.push_back(std::move(*row));
  }
  return result == SQLITE_DONE ? SQLITE_OK : result;
}

}  // namespace

// On a prepare or step error, the rows already read are discarded, so a caller never gets a
// partial list. The status comes from Fail, which also notes damage.
StoreRead<std::vector<StoredAlertRule>> MarketStore::LoadAlertRules() {
  StoreRead<std::vector<StoredAlertRule>> read;
  read.status.path = path_;
  Statement select(db_, kSelectRules);
  const int result =
      select.Prepared() ? ReadRows(select, read.value, RuleAt) : select.PrepareCode();
  if (result != SQLITE_OK) {
    read.value.clear();
    read.status = Fail(result);
  }
  return read;
}

StoreStatus MarketStore::SaveAlertRule(const StoredAlertRule& rule) {
  // Begin takes the write lock first. Every later early return goes through Fail, which rolls the
  // open transaction back, so a rule is never half written.
  if (StoreStatus begun = Begin(); !begun.Ok()) return begun;
  Statement save(db_, kSaveRule);
  if (!save.Prepared()) return Fail(save.PrepareCode());
  save.BindInteger(1, rule.id);
  save.BindText(2, rule.code);
  save.BindInteger(3, rule.kind);
  save.BindFigure(4, rule.threshold);
  save.BindInteger(5, rule.enabled ? 1 : 0);
  save.BindInteger(6, rule.lastFired);
  if (const int result = Done(save); result != SQLITE_OK) return Fail(result);
  return Commit();
}

// An id that is not stored is no error: the DELETE finishes with no rows changed and the commit
// still succeeds.
StoreStatus MarketStore::RemoveAlertRule(long long id) {
  if (StoreStatus begun = Begin(); !begun.Ok()) return begun;
  Statement remove(db_, kRemoveRule);
  if (!remove.Prepared()) return Fail(remove.PrepareCode());
  remove.BindInteger(1, id);
  if (const int result = Done(remove); result != SQLITE_OK) return Fail(result);
  return Commit();
}

// The inserts and the trim share one transaction: if any insert fails, nothing is added and
// nothing is trimmed. With no events, the call only trims the log.
StoreStatus MarketStore::AddAlertEvents(std::span<const StoredAlertEvent> events,
                                        long long keepFrom) {
  if (StoreStatus begun = Begin(); !begun.Ok()) return begun;
  Statement insert(db_, kInsertEvent);
  Statement drop(db_, kDropOldEvents);
  for (const Statement* statement : {&insert, &drop}) {
    if (!statement->Prepared()) return Fail(statement->PrepareCode());
  }
  for (const StoredAlertEvent& event : events) {
    insert.BindInteger(1, event.firedAt);
    insert.BindInteger(2, event.at);
    insert.BindInteger(3, event.rule);
    insert.BindText(4, event.code);
    insert.BindBlob(5, event.name);
    insert.BindInteger(6, event.kind);
    insert.BindFigure(7, event.threshold);
    insert.BindFigure(8, event.figure);
    if (const int result = Done(insert); result != SQLITE_OK) return Fail(result);
  }
  drop.BindInteger(1, keepFrom);
  if (const int result = Done(drop); result != SQLITE_OK) return Fail(result);
  return Commit();
}

StoreRead<std::vector<StoredAlertEvent>> MarketStore::LoadAlertLog(long long since) {
  StoreRead<std::vector<StoredAlertEvent>> read;
  read.status.path = path_;
  Statement select(db_, kSelectLog);
  // The bind runs only on a prepared statement; an unprepared one falls through to its PrepareCode
  // below.
  if (select.Prepared()) select.BindInteger(1, since);
  const int result =
      select.Prepared() ? ReadRows(select, read.value, EventAt) : select.PrepareCode();
  if (result != SQLITE_OK) {
    read.value.clear();
    read.status = Fail(result);
  }
  return read;
}

}  // namespace zembrin::store
