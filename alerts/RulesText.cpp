// SPDX-License-Identifier: GPL-3.0-or-later
#include "alerts/RulesText.h"

#include <charconv>
#include <optional>

#include "alerts/Threshold.h"
#include "market/Exchange.h"

namespace zembrin::alerts {
namespace {

// Writes rules as comma-separated lines and reads them back. RulesText writes each rule.
// ReadRulesText splits on newlines, strips a trailing carriage return, and keeps each line RuleOf
// can parse, up to kMaxAlertRules rules. RuleOf refuses a line with a field missing, extra, padded
// or out of range rather than repairing it.
constexpr std::size_t kFields = 6;

template <typename Number>
std::optional<Number> NumberOf(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<AlertRule> RuleOf(std::string_view line) {
  std::vector<std::string_view> fields;
  // At most seven fields are split, which is enough to tell a line with too many from one with
  // six: "1,600519,0,10,1,0,x" gives seven and is refused.
  while (fields.size() < kFields + 1) {
    const std::size_t comma = line.find(',');
    fields.push_back(line.substr(0, comma));
    if (comma == std::string_view::npos) break;
    line.remove_prefix(comma + 1);
  }
  if (fields.size() != kFields) return std::nullopt;
  const auto id = NumberOf<AlertId>(fields[0]);
  const auto kind = NumberOf<int>(fields[2]);
  const auto threshold = NumberOf<double>(fields[3]);
  const auto lastFired = NumberOf<long long>(fields[5]);
  // The || order reaches *KindAt only after KindAt has succeeded. An id of 0 is refused, since the
  // book would give such a rule a new id.
  if (!id || *id <= 0 || !IsSixDigits(fields[1]) || !kind || !KindAt(*kind) || !threshold ||
      !IsSaneThreshold(*KindAt(*kind), *threshold) || (fields[4] != "1" && fields[4] != "0") ||
      !lastFired || *lastFired < 0) {
    return std::nullopt;
  }
  return AlertRule{*id, Text(fields[1]), *KindAt(*kind), *threshold, fields[4] == "1", *lastFired};
}

}  // namespace

Text RulesText(std::span<const AlertRule> rules) {
  Text text;
  for (const AlertRule& rule : rules) {
    char threshold[32];
    // The shortest form that reads back as the same double.
    const auto end = std::to_chars(threshold, threshold + sizeof threshold, rule.threshold).ptr;
    text.append(std::to_string(rule.id)).append(",").append(rule.code).append(",");
    text.append(std::to_string(PositionOf(rule.kind))).append(",");
    text.append(threshold, end).append(rule.enabled ? ",1," : ",0,");
    text.append(std::to_string(rule.lastFired)).append("\n");
  }
  return text;
}

std::vector<AlertRule> ReadRulesText(std::string_view text) {
  std::vector<AlertRule> rules;
  // The cap counts kept rules, so dropped lines do not use it up.
  while (!text.empty() && rules.size() < kMaxAlertRules) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (std::optional<AlertRule> rule = RuleOf(line)) rules.push_back(std::move(*rule));
  }
  return rules;
}

}  // namespace zembrin::alerts
