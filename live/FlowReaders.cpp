// SPDX-License-Identifier: GPL-3.0-or-later
// Services 1 and 2: `data.klines` holds comma rows whose columns follow the fields2 list that
// ServiceUrls.cpp asks for, so positions here are fixed by our own request.
#include <nlohmann/json.hpp>

#include "live/JsonFields.h"
#include "live/Readers.h"

namespace zembrin::live {

std::optional<FlowHistory> ReadFlowHistory(std::string_view body) {
  const std::optional<nlohmann::json> reply = ParseObject(body);
  if (!reply) return std::nullopt;
  const std::optional<const nlohmann::json*> klines = DataRows(*reply, "klines");
  if (!klines) return std::nullopt;
  FlowHistory history;
  // Dereferencing "data" here relies on DataRows having returned a value, which it does only when
  // "data" is an object.
  history.name = TextOf(Member(*Member(*reply, "data"), "name"));
  // A reply without a klines array still gives the name, with no days.
  if (*klines == nullptr) return history;
  DroppedRows dropped("flow history");
  for (const nlohmann::json& row : **klines) {
    // The cap counts only the days kept; dropped rows do not use it up.
    if (CountOf(history.days) == kMaxFlowDays) break;
    const TextArray columns = RowColumns(row);
    const Text& date = PieceAt(columns, 0);
    // The date must be exactly ten characters and a believable market date; anything else is
    // counted and logged once, when `dropped` goes out of scope.
    if (date.size() != 10 || DateOf(date).empty()) {
      dropped.Note(date);
      continue;
    }
    FlowDay day;
    day.date = date;
    // The column positions follow the requested field list: 1 to 5 are the nets, 6 to 10 the
    // matching percents, 11 the close and 12 the change. A column that is not a plain number
    // leaves its figure empty.
    day.mainNet = ColumnFigure(columns, 1);
    day.smallNet = ColumnFigure(columns, 2);
    day.mediumNet = ColumnFigure(columns, 3);
    day.largeNet = ColumnFigure(columns, 4);
    day.superLargeNet = ColumnFigure(columns, 5);
    day.mainPercent = ColumnFigure(columns, 6);
    day.smallPercent = ColumnFigure(columns, 7);
    day.mediumPercent = ColumnFigure(columns, 8);
    day.largePercent = ColumnFigure(columns, 9);
    day.superLargePercent = ColumnFigure(columns, 10);
    day.close = ColumnFigure(columns, 11);
    day.changePercent = ColumnFigure(columns, 12);
    history.days.push_back(std::move(day));
  }
  return history;
}

std::optional<std::vector<FlowMinute>> ReadFlowMinutes(std::string_view body) {
  const std::optional<nlohmann::json> reply = ParseObject(body);
  if (!reply) return std::nullopt;
  const std::optional<const nlohmann::json*> klines = DataRows(*reply, "klines");
  if (!klines) return std::nullopt;
  std::vector<FlowMinute> minutes;
  // A missing klines array gives an empty list, not a failure; nullopt is kept for an unreadable
  // reply or one without a "data" object.
  if (*klines == nullptr) return minutes;
  DroppedRows dropped("intraday flow");
  for (const nlohmann::json& row : **klines) {
    if (CountOf(minutes) == kMaxFlowMinutes) break;
    const TextArray columns = RowColumns(row);
    const Text& time = PieceAt(columns, 0);
    // Only "YYYY-MM-DD HH:MM" stamps of a believable market date are kept; later code relies on
    // that shape.
    if (!IsMinuteStamp(time)) {
      dropped.Note(time);
      continue;
    }
    FlowMinute minute;
    minute.time = time;
    minute.mainNet = ColumnFigure(columns, 1);
    minute.smallNet = ColumnFigure(columns, 2);
    minute.mediumNet = ColumnFigure(columns, 3);
    minute.largeNet = ColumnFigure(columns, 4);
    minute.superLargeNet = ColumnFigure(columns, 5);
    minutes.push_back(std::move(minute));
  }
  return minutes;
}

}  // namespace zembrin::live
