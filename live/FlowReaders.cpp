// SPDX-License-Identifier: GPL-3.0-or-later
// Services 1 and 2: `data.klines` holds comma rows whose columns follow the fields2 list that
// ServiceUrls.cpp asks for, so positions here are fixed by our own request.
#include <nlohmann/json.hpp>

#include "live/JsonFields.h"
#include "live/Readers.h"

namespace zembrin::live {
namespace {

// The klines array of a reply's data object, or nullptr when the reply has no data object.
// A data object without klines is an answer with no rows.
std::optional<const nlohmann::json*> Klines(const nlohmann::json& reply) {
  const nlohmann::json* data = Member(reply, "data");
  if (data == nullptr || !data->is_object()) return std::nullopt;
  const nlohmann::json* klines = Member(*data, "klines");
  if (klines == nullptr || !klines->is_array()) return nullptr;
  return klines;
}

TextArray Columns(const nlohmann::json& row) {
  if (!row.is_string()) return {};
  const std::string& text = row.get_ref<const std::string&>();
  if (text.size() > 1024) return {};  // a row is about 120 bytes
  return SplitText(text, ",");
}

Figure Column(const TextArray& columns, int index) {
  return FigureFromText(PieceAt(columns, index));
}

}  // namespace

std::optional<FlowHistory> ReadFlowHistory(std::string_view body) {
  const std::optional<nlohmann::json> reply = ParseObject(body);
  if (!reply) return std::nullopt;
  const std::optional<const nlohmann::json*> klines = Klines(*reply);
  if (!klines) return std::nullopt;
  FlowHistory history;
  history.name = TextOf(Member(*Member(*reply, "data"), "name"));
  if (*klines == nullptr) return history;
  DroppedRows dropped("flow history");
  for (const nlohmann::json& row : **klines) {
    if (CountOf(history.days) == kMaxFlowDays) break;
    const TextArray columns = Columns(row);
    const Text& date = PieceAt(columns, 0);
    if (date.size() != 10 || DateOf(date).empty()) {
      dropped.Note(date);
      continue;
    }
    FlowDay day;
    day.date = date;
    day.mainNet = Column(columns, 1);
    day.smallNet = Column(columns, 2);
    day.mediumNet = Column(columns, 3);
    day.largeNet = Column(columns, 4);
    day.superLargeNet = Column(columns, 5);
    day.mainPercent = Column(columns, 6);
    day.smallPercent = Column(columns, 7);
    day.mediumPercent = Column(columns, 8);
    day.largePercent = Column(columns, 9);
    day.superLargePercent = Column(columns, 10);
    day.close = Column(columns, 11);
    day.changePercent = Column(columns, 12);
    history.days.push_back(std::move(day));
  }
  return history;
}

std::optional<std::vector<FlowMinute>> ReadFlowMinutes(std::string_view body) {
  const std::optional<nlohmann::json> reply = ParseObject(body);
  if (!reply) return std::nullopt;
  const std::optional<const nlohmann::json*> klines = Klines(*reply);
  if (!klines) return std::nullopt;
  std::vector<FlowMinute> minutes;
  if (*klines == nullptr) return minutes;
  DroppedRows dropped("intraday flow");
  for (const nlohmann::json& row : **klines) {
    if (CountOf(minutes) == kMaxFlowMinutes) break;
    const TextArray columns = Columns(row);
    const Text& time = PieceAt(columns, 0);
    if (!IsMinuteStamp(time)) {
      dropped.Note(time);
      continue;
    }
    FlowMinute minute;
    minute.time = time;
    minute.mainNet = Column(columns, 1);
    minute.smallNet = Column(columns, 2);
    minute.mediumNet = Column(columns, 3);
    minute.largeNet = Column(columns, 4);
    minute.superLargeNet = Column(columns, 5);
    minutes.push_back(std::move(minute));
  }
  return minutes;
}

}  // namespace zembrin::live
