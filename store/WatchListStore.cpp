// SPDX-License-Identifier: GPL-3.0-or-later
// The watchlist's part of the market store, beside the pages' tables in MarketStore.cpp.
#include <algorithm>
#include <chrono>

#include "market/Exchange.h"
#include "store/FetchPolicy.h"
#include "store/MarketStore.h"
#include "store/Sqlite.h"

namespace zembrin::store {
namespace {

constexpr const char* kDeleteWatchList = "DELETE FROM watch_list";
constexpr const char* kInsertWatched =
    "INSERT OR IGNORE INTO watch_list (position, code) VALUES (?1, ?2)";
// Rows are read in position order. EditWatchList writes them back numbered 1, 2, 3, …, so the gaps
// left by removals disappear on each edit.
constexpr const char* kSelectWatchList = "SELECT code FROM watch_list ORDER BY position";

// The row goes in only where the code's stored days already reach `previousDay`; a stored closed
// day stays as it is, an open one gives way to a newer fetch, as with the history's own rows.
constexpr const char* kInsertWatchedDay = R"sql(
INSERT INTO flow_days (code, date, closed, main_net, small_net, medium_net, large_net,
  super_large_net, main_percent, small_percent, medium_percent, large_percent,
  super_large_percent, close, change_percent, fetched_at)
SELECT ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16
WHERE EXISTS (SELECT 1 FROM flow_days WHERE code = ?1 AND date >= ?17)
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

// Another program's junk in the table is not a code to ask the services for; an edit leaves it
// out of the list it writes back.
int ReadCodes(Statement& select, std::vector<Text>& codes) {
  // Codes that are not six digits are skipped. After the loop the statement is reset so it can run
  // again, and SQLITE_DONE is reported as SQLITE_OK.
  int result;
  while ((result = select.Step()) == SQLITE_ROW) {
    Text code = select.Bytes(0);
    if (IsSixDigits(code)) codes.push_back(std::move(code));
  }
  select.Reset();
  return result == SQLITE_DONE ? SQLITE_OK : result;
}

// A linear search. It is a template so that the stored vector and the caller's span can both be
// searched.
template <typename Codes>
bool Holds(const Codes& codes, std::string_view code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Steps once and resets, so one prepared statement can be bound and run again, as the insert loop
// below does.
int Done(Statement& statement) {
  const int result = statement.Step();
  statement.Reset();
  return result == SQLITE_DONE ? SQLITE_OK : result;
}

// The weekday before "2026-12-14" ("2026-12-11"); empty for a text that is no date.
Text WeekdayBefore(std::string_view date) {
  // The four-digit year is read from offsets 0–3, the month from 5–6 and the day from 8–9; the
  // separators themselves are not checked.
  if (date.size() != 10) return {};
  const int year = TextToInteger(date.substr(0, 4));
  const auto month = static_cast<unsigned>(TextToInteger(date.substr(5, 2)));
  const auto day = static_cast<unsigned>(TextToInteger(date.substr(8, 2)));
  const std::chrono::year_month_day ymd{std::chrono::year{year}, std::chrono::month{month},
                                        std::chrono::day{day}};
  // Rejects a month or day out of range, such as "2026-02-30".
  if (!ymd.ok()) return {};
  std::chrono::sys_days at{ymd};
  // Only weekends are skipped: iso_encoding is 1 for Monday through 7 for Sunday. From Monday
  // "2026-12-14" the loop passes Sunday (7) and Saturday (6) and stops on Friday (5),
  // "2026-12-11".
  do {
    at -= std::chrono::days{1};
  } while (std::chrono::weekday{at}.iso_encoding() > 5);
  const std::chrono::year_month_day before{at};
  ChinaTime time;
  time.year = static_cast<int>(before.year());
  time.month = static_cast<int>(static_cast<unsigned>(before.month()));
  time.day = static_cast<int>(static_cast<unsigned>(before.day()));
  return DateText(time);
}

}  // namespace

template <typename Edit>
StoreStatus MarketStore::EditWatchList(Edit edit) {
  // The whole read–edit–rewrite runs in one transaction and reaches Commit only after every step
  // succeeds.
  if (StoreStatus begun = Begin(); !begun.Ok()) return begun;
  Statement select(db_, kSelectWatchList);
  Statement clear(db_, kDeleteWatchList);
  Statement insert(db_, kInsertWatched);
  // All three statements are prepared before any row is touched, so a preparation failure leaves
  // the table as it was.
  for (const Statement* statement : {&select, &clear, &insert}) {
    if (!statement->Prepared()) return Fail(statement->PrepareCode());
  }
  std::vector<Text> codes;
  int result = ReadCodes(select, codes);
  if (result != SQLITE_OK) return Fail(result);
  edit(codes);
  // The delete's result is checked at the top of the loop. With an empty list the loop does not
  // run, and the check after it catches the error.
  result = Done(clear);
  long long position = 0;
  for (const Text& code : codes) {
    if (result != SQLITE_OK) break;
    insert.BindInteger(1, ++position);
    insert.BindText(2, code);
    result = Done(insert);
  }
  if (result != SQLITE_OK) return Fail(result);
  return Commit();
}

StoreStatus MarketStore::AddWatched(std::span<const Text> codes, std::size_t limit) {
  return EditWatchList([&](std::vector<Text>& list) {
    for (const Text& code : codes) {
      // limit caps the length of the whole list, not the number added. With 49 codes, a limit of
      // 50 and three new codes, only the first new one goes in. Invalid codes, codes already
      // listed and repeats within the input take no slot.
      if (list.size() >= limit) break;
      if (IsSixDigits(code) && !Holds(list, code)) list.push_back(code);
    }
  });
}

StoreStatus MarketStore::RemoveWatched(std::span<const Text> codes) {
  return EditWatchList([&](std::vector<Text>& list) {
    // Codes that are not in the list are ignored.
    std::erase_if(list, [&](const Text& code) { return Holds(codes, code); });
  });
}

StoreStatus MarketStore::MoveWatched(std::span<const Text> codes, std::string_view before) {
  // Codes are moved in the order given, with absent and repeated ones left out. For the list A B C
  // D, moving [D, B] before A gives D B A C. If before is missing or is itself moved, find reaches
  // the end and the codes are appended: moving [D, B] before B gives A C D B.
  return EditWatchList([&](std::vector<Text>& list) {
    std::vector<Text> moved;
    for (const Text& code : codes) {
      if (Holds(list, code) && !Holds(moved, code)) moved.push_back(code);
    }
    std::erase_if(list, [&](const Text& code) { return Holds(moved, code); });
    const auto at = std::find(list.begin(), list.end(), before);
    list.insert(at, moved.begin(), moved.end());
  });
}

StoreRead<std::vector<Text>> MarketStore::LoadWatchList() {
  StoreRead<std::vector<Text>> read;
  read.status.path = path_;
  Statement select(db_, kSelectWatchList);
  const int result = select.Prepared() ? ReadCodes(select, read.value) : select.PrepareCode();
  if (result != SQLITE_OK) {
    // On an error the codes read so far are dropped, so a caller never gets part of the list.
    read.value.clear();
    read.status = Fail(result);
  }
  return read;
}

StoreStatus MarketStore::SaveWatchedDay(std::string_view code, const live::FlowDay& day,
                                        long long fetchedAt) {
  const ChinaTime fetched = ChinaTimeAt(fetchedAt);
  // Only the day of the fetch itself: an older stamp is a suspended stock's last day, which its
  // history will bring.
  if (!IsSixDigits(code) || day.date != DateText(fetched)) {
    // Nothing to write: the call succeeds without touching the file.
    StoreStatus ok;
    ok.path = path_;
    return ok;
  }
  if (StoreStatus begun = Begin(); !begun.Ok()) return begun;
  Statement insert(db_, kInsertWatchedDay);
  if (!insert.Prepared()) return Fail(insert.PrepareCode());
  insert.BindText(1, code);
  insert.BindText(2, day.date);
  insert.BindInteger(3, DayIsClosed(day.date, fetched) ? 1 : 0);
  const live::Figure* figures[] = {&day.mainNet,           &day.smallNet,      &day.mediumNet,
                                   &day.largeNet,          &day.superLargeNet, &day.mainPercent,
                                   &day.smallPercent,      &day.mediumPercent, &day.largePercent,
                                   &day.superLargePercent, &day.close,         &day.changePercent};
  // Parameters 4 to 15 take the twelve figures in the insert's column order; 16 is the fetch time.
  int index = 4;
  for (const live::Figure* figure : figures) insert.BindFigure(index++, *figure);
  insert.BindInteger(16, fetchedAt);
  // ?17 admits the row only when the code already has a stored day on or after the previous
  // weekday. A fetch of "2026-12-14" needs a row dated "2026-12-11" or later, and the text
  // comparison works because YYYY-MM-DD sorts as the dates do.
  insert.BindText(17, WeekdayBefore(day.date));
  if (const int result = Done(insert); result != SQLITE_OK) return Fail(result);
  return Commit();
}

}  // namespace zembrin::store
