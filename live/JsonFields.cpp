// SPDX-License-Identifier: GPL-3.0-or-later
#include "live/JsonFields.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

#include "text/Gbk.h"

namespace zembrin::live {

std::optional<nlohmann::json> ParseObject(std::string_view body) {
  nlohmann::json parsed = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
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
  for (std::size_t i = 0; i < date.size(); ++i) {
    const bool dash = i == 4 || i == 7;
    const char c = date[i];
    if (dash ? c != '-' : (c < '0' || c > '9')) return {};
  }
  if (text.size() > 10 && text[10] != ' ' && text[10] != 'T') return {};
  return Text(date);
}

}  // namespace zembrin::live
