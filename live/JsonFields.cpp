// SPDX-License-Identifier: GPL-3.0-or-later
#include "live/JsonFields.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <iostream>

#include "market/ChinaTime.h"
#include "text/Gbk.h"

namespace zembrin::live {

std::optional<nlohmann::json> ParseObject(std::string_view body) {
  const auto first = body.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos || body[first] != '{') return std::nullopt;
  // No reply of the services nests past a handful of levels; a value deeper than this is
  // dropped as it is read, so that a hostile reply of nested brackets cannot build a document
  // many times its own size.
  const nlohmann::json::parser_callback_t shallow = [](int depth, nlohmann::json::parse_event_t,
                                                       nlohmann::json&) {
    return depth <= kMaxJsonDepth;
  };
  nlohmann::json parsed = nlohmann::json::parse(body.begin(), body.end(), shallow, false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  return parsed;
}

const nlohmann::json* Member(const nlohmann::json& object, std::string_view name) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(name);
  return found == object.end() ? nullptr : &*found;
}

Figure FigureFromText(std::string_view text) {
  if (text.empty() || text.size() > 64) return std::nullopt;
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

Figure FigureOf(const nlohmann::json* value) {
  if (value == nullptr) return std::nullopt;
  if (value->is_number()) {
    const double number = value->get<double>();
    if (!std::isfinite(number)) return std::nullopt;
    return number;
  }
  if (value->is_string()) return FigureFromText(value->get_ref<const std::string&>());
  return std::nullopt;
}

Text TextOf(const nlohmann::json* value) {
  if (value == nullptr || !value->is_string()) return {};
  const std::string& utf8 = value->get_ref<const std::string&>();
  // "-" is the services' placeholder for a text they do not have.
  if (utf8.size() > kMaxFieldBytes || utf8 == "-") return {};
  Text gbk = Utf8ToGbk(utf8);
  // A Text never holds a zero byte; "\u0000" in a reply is dropped rather than kept.
  std::erase(gbk, '\0');
  return gbk;
}

Text DateOf(std::string_view text) {
  if (text.size() < 10) return {};
  const std::string_view date = text.substr(0, 10);
  if (text.size() > 10 && text[10] != ' ' && text[10] != 'T') return {};
  if (!IsMarketDate(date, ChinaDateOf(UnixNow()))) return {};
  return Text(date);
}

bool IsMinuteStamp(std::string_view text) {
  if (text.size() != 16 || DateOf(text).empty() || text[10] != ' ' || text[13] != ':') return false;
  for (const std::size_t i : {11u, 12u, 14u, 15u}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return text.substr(11, 2) <= "23" && text.substr(14, 2) <= "59";
}

std::optional<long long> MarketSecondsOf(const nlohmann::json* value) {
  const Figure seconds = FigureOf(value);
  // Checked as a double first: a huge figure must not reach the integer.
  if (!seconds || *seconds < 0 || *seconds > 1e12) return std::nullopt;
  const auto whole = static_cast<long long>(*seconds);
  if (!IsMarketTime(whole, UnixNow())) return std::nullopt;
  return whole;
}

DroppedRows::~DroppedRows() {
  if (count_ == 0) return;
  std::clog << "zembrin: " << reader_ << ": dropped " << count_ << (count_ == 1 ? " row" : " rows")
            << " without a believable date or time, first \"" << first_ << "\"\n";
}

void DroppedRows::Note(std::string_view value) {
  if (count_++ > 0) return;
  // The log shows printable ASCII only, and not much of it: the value came from the network.
  for (const char c : value.substr(0, 40)) first_ += c >= ' ' && c <= '~' ? c : '?';
}

void DroppedRows::Note(const nlohmann::json* value) {
  if (count_ > 0) {
    ++count_;
    return;
  }
  if (value == nullptr) return Note(std::string_view("(none)"));
  Note(value->is_string() ? value->get_ref<const std::string&>() : value->dump());
}

std::optional<const nlohmann::json*> DataRows(const nlohmann::json& reply, std::string_view name) {
  const nlohmann::json* data = Member(reply, "data");
  if (data == nullptr || !data->is_object()) return std::nullopt;
  const nlohmann::json* rows = Member(*data, name);
  if (rows == nullptr || !rows->is_array()) return nullptr;
  return rows;
}

TextArray RowColumns(const nlohmann::json& row) {
  if (!row.is_string()) return {};
  const std::string& text = row.get_ref<const std::string&>();
  if (text.size() > 1024) return {};  // a row is about 100 to 120 bytes
  return SplitText(text, ",");
}

Figure ColumnFigure(const TextArray& columns, int index) {
  return FigureFromText(PieceAt(columns, index));
}

}  // namespace zembrin::live
