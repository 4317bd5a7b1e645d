// SPDX-License-Identifier: GPL-3.0-or-later
#include "live/LiveHosts.h"

#include <cstdlib>

namespace zembrin::live {

LiveHostsReading ReadLiveHosts(const EnvironmentLookup& lookup, const BaseParser& parse) {
  LiveHostsReading reading;
  // Shared by every variable. An unset or empty value changes nothing. A refused value leaves its
  // base as it was, and its name is kept only when none was before, so badVariable names the first
  // refusal in reading order.
  const auto apply = [&](std::string_view variable, auto&& assign) {
    const std::optional<Text> value = lookup(variable);
    if (!value || value->empty()) return;
    const std::optional<Text> base = parse(*value);
    if (!base) {
      if (reading.badVariable.empty()) reading.badVariable = Text(variable);
      return;
    }
    assign(*base);
  };
  apply(kLiveAllVariable, [&](const Text& base) {
    for (const HostVariable& variable : kHostVariables) reading.hosts.*variable.base = base;
  });
  for (const HostVariable& variable : kHostVariables) {
    apply(variable.name, [&](const Text& base) { reading.hosts.*variable.base = base; });
  }
  return reading;
}

std::optional<Text> ProcessEnvironment(std::string_view name) {
  // Text(name) hands getenv a NUL-terminated copy, which a string_view need not be.
  const char* value = std::getenv(Text(name).c_str());
  if (value == nullptr) return std::nullopt;
  return Text(value);
}

std::optional<Text> PlainHttpBase(std::string_view value) {
  if (value.empty() || value.size() > 255) return std::nullopt;
  for (const char c : value) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                         (c >= '0' && c <= '9') || c == '.' || c == '-' || c == ':' || c == '[' ||
                         c == ']';
    if (!allowed) return std::nullopt;
  }
  if (value.find("://") != std::string_view::npos) return std::nullopt;
  return JoinTexts("http://", value);
}

const Text& BaseOf(const LiveHosts& hosts, LiveService service) {
  switch (service) {
    case LiveService::kFlowHistory:
    case LiveService::kDailyCandles:
    case LiveService::kPriceMinutes:
      return hosts.history;
    case LiveService::kFlowMinutes:
    case LiveService::kSectorFlow:
    case LiveService::kSecurityList:
    case LiveService::kWatchBatch:
      return hosts.push;
    case LiveService::kHolderCounts:
    case LiveService::kStockScores:
      return hosts.reports;
    case LiveService::kHolderClasses:
      return hosts.f10;
    case LiveService::kQuoteStation1:
      return hosts.quote1;
    case LiveService::kQuoteStation2:
      return hosts.quote2;
  }
  // Reached only for a value outside the listed enumerators.
  return hosts.history;
}

const Text* MirrorOf(const LiveHosts& hosts, LiveService service) {
  const Text& own = BaseOf(hosts, service);
  // Compares addresses, not text, to learn which member BaseOf picked. When ZEMBRIN_LIVE_ALL alone
  // is set, the mirror equals the push and history bases, so nullptr comes back for those services
  // as well.
  const bool mirrored = &own == &hosts.push || &own == &hosts.history;
  if (!mirrored || hosts.mirror.empty() || hosts.mirror == own) return nullptr;
  return &hosts.mirror;
}

bool RowsExpected(LiveService service) {
  switch (service) {
    case LiveService::kFlowHistory:
    case LiveService::kSectorFlow:
    case LiveService::kSecurityList:
    case LiveService::kWatchBatch:
    case LiveService::kDailyCandles:
      return true;
    case LiveService::kFlowMinutes:
    case LiveService::kPriceMinutes:
    case LiveService::kQuoteStation1:
    case LiveService::kQuoteStation2:
    case LiveService::kHolderCounts:
    case LiveService::kHolderClasses:
    case LiveService::kStockScores:
      break;
  }
  return false;
}

Text ServiceHeaderLines(LiveService service) {
  Text lines = JoinTexts("User-Agent: ", kBrowserUserAgent, "\r\n");
  if (service == LiveService::kQuoteStation2) {
    lines = JoinTexts(lines, "Referer: ", kStation2Referer, "\r\n");
  }
  return lines;
}

}  // namespace zembrin::live
