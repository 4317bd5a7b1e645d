// SPDX-License-Identifier: GPL-3.0-or-later
// The addresses of the live services for one stock: a base ("https://push2his.eastmoney.com",
// "http://127.0.0.1:8650") followed by the service's path and query. Builders that take a code
// give nullopt for a code that is not six digits of a known exchange.
#pragma once

#include <optional>
#include <string_view>

#include "market/Exchange.h"
#include "text/Text.h"

namespace zembrin::live {

// "1.600000" (Shanghai), "0.000001" (Shenzhen and Beijing).
std::optional<Text> Secid(std::string_view code);
// "sh600000", "sz000001", "bj920001".
std::optional<Text> QuoteSymbol(std::string_view code);
// "600000.SH", "000001.SZ", "920001.BJ".
std::optional<Text> Secucode(std::string_view code);

std::optional<Text> FlowHistoryUrl(std::string_view base, std::string_view code);
std::optional<Text> FlowMinutesUrl(std::string_view base, std::string_view code);
std::optional<Text> QuoteStation1Url(std::string_view base, std::string_view code);
std::optional<Text> QuoteStation2Url(std::string_view base, std::string_view code);
Text SectorFlowUrl(std::string_view base);
std::optional<Text> HolderCountsUrl(std::string_view base, std::string_view code);
std::optional<Text> HolderClassReportDatesUrl(std::string_view base, std::string_view code);
// `reportDate` is one of the dates the report-dates reply gave ("2026-09-30").
std::optional<Text> HolderClassesUrl(std::string_view base, std::string_view code,
                                     std::string_view reportDate);
std::optional<Text> StockScoresUrl(std::string_view base, std::string_view code);
// Page `page` (from 1) of every Shanghai, Shenzhen and Beijing A share by code; the service
// sends at most kSecurityListPageSize rows a page, whatever a client asks for.
Text SecurityListUrl(std::string_view base, int page);
inline constexpr int kSecurityListPageSize = 100;

}  // namespace zembrin::live
