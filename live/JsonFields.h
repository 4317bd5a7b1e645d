// SPDX-License-Identifier: GPL-3.0-or-later
// Field reading shared by the live readers: a value by name, a number as the services send it
// (a JSON number, a numeric string, or "-" for none) and names converted to GBK. Only the
// readers include this; nothing here throws.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "live/Records.h"
#include "text/Text.h"

namespace zembrin::live {

// A service text longer than this is not a name or a date: it is treated as missing.
inline constexpr std::size_t kMaxFieldBytes = 256;

// How deep a value of a reply may lie; the services' own go four or five levels down.
inline constexpr int kMaxJsonDepth = 16;

// The parsed body, or nullopt when it is not JSON with an object at the top. Values deeper than
// kMaxJsonDepth are left out.
std::optional<nlohmann::json> ParseObject(std::string_view body);

// The object member `name`, or nullptr when `object` is not an object or lacks it.
const nlohmann::json* Member(const nlohmann::json& object, std::string_view name);

// A finite number from a JSON number or a numeric string; "-", "", null and anything else give
// an empty figure.
Figure FigureOf(const nlohmann::json* value);

// A finite number from page text: the whole text must be the number.
Figure FigureFromText(std::string_view text);

// A JSON string as GBK, empty when missing, "-", not a string or too long.
Text TextOf(const nlohmann::json* value);

// "2026-09-30" from "2026-09-30" or "2026-09-30 00:00:00"; empty unless it is a real day from
// 1990 up to today (China time, the system clock).
Text DateOf(std::string_view text);

// "2024-06-19 09:31": a day DateOf accepts, one space, and a time of that day.
bool IsMinuteStamp(std::string_view text);

// The rows array `name` of a reply's data object: nullopt when the reply has no data object,
// nullptr when the data object lacks the rows (an answer with none).
std::optional<const nlohmann::json*> DataRows(const nlohmann::json& reply, std::string_view name);

// The comma-separated columns of one row of such an array ("2024-06-19,1.5,..."); none for a
// row that is no string or far longer than any the services send.
TextArray RowColumns(const nlohmann::json& row);

// The figure in column `index` (1-based) of `columns`.
Figure ColumnFigure(const TextArray& columns, int index);

// Seconds since the epoch from 1990 up to the end of today (China time); nullopt otherwise.
std::optional<long long> MarketSecondsOf(const nlohmann::json* value);

// Counts the rows a reader drops for want of a believable date or time and says so in one line
// on the log (stderr) when it goes out of scope, with the first such value.
class DroppedRows {
 public:
  explicit DroppedRows(std::string_view reader) : reader_(reader) {}
  ~DroppedRows();
  DroppedRows(const DroppedRows&) = delete;
  DroppedRows& operator=(const DroppedRows&) = delete;

  void Note(std::string_view value);
  void Note(const nlohmann::json* value);
  int Count() const { return count_; }

 private:
  std::string_view reader_;
  int count_ = 0;
  std::string first_;
};

}  // namespace zembrin::live
