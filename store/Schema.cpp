// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/Schema.h"

namespace zembrin::store {
namespace {

// Version 1: the daily flow of each code and its name.
constexpr const char* kVersion1 = R"sql(
CREATE TABLE stocks (
  code TEXT PRIMARY KEY,
  name BLOB NOT NULL
) WITHOUT ROWID;
CREATE TABLE flow_days (
  code TEXT NOT NULL,
  date TEXT NOT NULL,
  closed INTEGER NOT NULL,
  main_net REAL, small_net REAL, medium_net REAL, large_net REAL, super_large_net REAL,
  main_percent REAL, small_percent REAL, medium_percent REAL, large_percent REAL,
  super_large_percent REAL,
  close REAL, change_percent REAL,
  PRIMARY KEY (code, date)
) WITHOUT ROWID;
)sql";

// Version 2: when each row was fetched (NULL for rows kept before), holder reports and the
// sector ranking of each day.
constexpr const char* kVersion2 = R"sql(
ALTER TABLE stocks ADD COLUMN history_fetched_at INTEGER;
ALTER TABLE flow_days ADD COLUMN fetched_at INTEGER;
CREATE TABLE holder_counts (
  code TEXT NOT NULL,
  end_date TEXT NOT NULL,
  holder_count REAL, holder_count_change REAL, holder_count_change_percent REAL,
  average_shares REAL,
  fetched_at INTEGER NOT NULL,
  PRIMARY KEY (code, end_date)
) WITHOUT ROWID;
CREATE TABLE holder_classes (
  code TEXT NOT NULL,
  report_date TEXT NOT NULL,
  class_code BLOB NOT NULL,
  organisation_count REAL, shares_percent REAL, change_percent REAL,
  fetched_at INTEGER NOT NULL,
  PRIMARY KEY (code, report_date, class_code)
) WITHOUT ROWID;
CREATE TABLE sector_rankings (
  day TEXT NOT NULL,
  rank INTEGER NOT NULL,
  board_code BLOB NOT NULL,
  name BLOB NOT NULL,
  change_percent REAL, main_net REAL, main_percent REAL,
  super_large_net REAL, super_large_percent REAL, large_net REAL, large_percent REAL,
  medium_net REAL, medium_percent REAL, small_net REAL, small_percent REAL,
  leader_name BLOB NOT NULL,
  leader_code BLOB NOT NULL,
  time INTEGER,
  fetched_at INTEGER NOT NULL,
  PRIMARY KEY (day, rank)
) WITHOUT ROWID;
)sql";

// Version 3 keeps the tables and mends what earlier programs stored:
// - they closed a day from 15:00 on, before the services send the final figures (from 16:00,
//   08:00 UTC): a row fetched before 16:00 of its own day is open again, so that the next fetch
//   replaces it; rows kept before fetch times were have nothing to judge by and stay;
// - they kept any date of the right shape: a row whose date is no calendar day (SQLite moves
//   "2026-02-30" on to March under a modifier), is before 1990 or lies after the day it was
//   fetched is removed, a time stamp outside those bounds cleared.
constexpr const char* kVersion3 = R"sql(
UPDATE flow_days SET closed = 0
WHERE closed = 1 AND fetched_at < CAST(strftime('%s', date || ' 08:00:00') AS INTEGER);
DELETE FROM flow_days
WHERE date(date, '+0 days') IS NOT date OR date < '1990-01-01'
   OR date > date(fetched_at, 'unixepoch', '+8 hours');
DELETE FROM holder_counts
WHERE date(end_date, '+0 days') IS NOT end_date OR end_date < '1990-01-01'
   OR end_date > date(fetched_at, 'unixepoch', '+8 hours');
DELETE FROM holder_classes
WHERE date(report_date, '+0 days') IS NOT report_date OR report_date < '1990-01-01'
   OR report_date > date(fetched_at, 'unixepoch', '+8 hours');
DELETE FROM sector_rankings
WHERE date(day, '+0 days') IS NOT day OR day < '1990-01-01'
   OR day > date(fetched_at, 'unixepoch', '+8 hours');
UPDATE sector_rankings SET time = NULL
WHERE time < CAST(strftime('%s', '1990-01-01 00:00:00', '-8 hours') AS INTEGER)
   OR date(time, 'unixepoch', '+8 hours') > date(fetched_at, 'unixepoch', '+8 hours');
)sql";

// Version 4: the full A-share listing the code box suggests from, replaced whole by each
// listing fetched.
constexpr const char* kVersion4 = R"sql(
CREATE TABLE securities (
  code TEXT PRIMARY KEY,
  name BLOB NOT NULL,
  exchange INTEGER NOT NULL,
  fetched_at INTEGER NOT NULL
) WITHOUT ROWID;
)sql";

// Version 5: each trading day's stock scores, so that the clinic can show the day before: the
// service sends only the newest day.
constexpr const char* kVersion5 = R"sql(
CREATE TABLE stock_scores (
  code TEXT NOT NULL,
  trade_date TEXT NOT NULL,
  prime_cost REAL, organisation_participation REAL, total_score REAL, rank REAL,
  rank_change REAL, focus REAL,
  fetched_at INTEGER NOT NULL,
  PRIMARY KEY (code, trade_date)
) WITHOUT ROWID;
)sql";

// Version 6: the codes the user watches, in the user's order.
constexpr const char* kVersion6 = R"sql(
CREATE TABLE watch_list (
  position INTEGER PRIMARY KEY,
  code TEXT NOT NULL UNIQUE
);
)sql";

// Version 7: the alert rules the user set, and what they fired (kept for thirty days).
constexpr const char* kVersion7 = R"sql(
CREATE TABLE alert_rules (
  id INTEGER PRIMARY KEY,
  code TEXT NOT NULL,
  kind INTEGER NOT NULL,
  threshold REAL NOT NULL,
  enabled INTEGER NOT NULL,
  last_fired INTEGER NOT NULL
);
CREATE TABLE alert_log (
  fired_at INTEGER NOT NULL,
  at INTEGER NOT NULL,
  rule INTEGER NOT NULL,
  code TEXT NOT NULL,
  name BLOB NOT NULL,
  kind INTEGER NOT NULL,
  threshold REAL NOT NULL,
  figure REAL NOT NULL
);
CREATE INDEX alert_log_fired_at ON alert_log (fired_at);
)sql";

// Version 8: the daily candles of each code, per price adjustment, kept as the flow days are;
// and when each code's candles were last fetched, which says whether a day can be missing.
constexpr const char* kVersion8 = R"sql(
CREATE TABLE candle_days (
  code TEXT NOT NULL,
  adjust INTEGER NOT NULL,
  date TEXT NOT NULL,
  closed INTEGER NOT NULL,
  open REAL NOT NULL, close REAL NOT NULL, high REAL NOT NULL, low REAL NOT NULL,
  volume REAL, amount REAL, change_percent REAL,
  fetched_at INTEGER NOT NULL,
  PRIMARY KEY (code, adjust, date)
) WITHOUT ROWID;
CREATE TABLE candle_fetches (
  code TEXT NOT NULL,
  adjust INTEGER NOT NULL,
  fetched_at INTEGER NOT NULL,
  PRIMARY KEY (code, adjust)
) WITHOUT ROWID;
)sql";

// Version 9: the last stock ranking of each period, direction and scope (a market or one board), so
// that the ranking page has one to show when the service fails.
constexpr const char* kVersion9 = R"sql(
CREATE TABLE stock_rankings (
  period INTEGER NOT NULL,
  direction INTEGER NOT NULL,
  scope BLOB NOT NULL,
  rank INTEGER NOT NULL,
  code TEXT NOT NULL,
  name BLOB NOT NULL,
  price REAL, change_percent REAL, main_net REAL, main_percent REAL,
  super_large_net REAL, super_large_percent REAL, large_net REAL, large_percent REAL,
  medium_net REAL, medium_percent REAL, small_net REAL, small_percent REAL,
  time INTEGER,
  fetched_at INTEGER NOT NULL,
  PRIMARY KEY (period, direction, scope, rank)
) WITHOUT ROWID;
)sql";

constexpr const char* kSteps[] = {kVersion1, kVersion2, kVersion3, kVersion4, kVersion5,
                                  kVersion6, kVersion7, kVersion8, kVersion9};

}  // namespace

std::span<const char* const> SchemaSteps() {
  return kSteps;
}

}  // namespace zembrin::store
