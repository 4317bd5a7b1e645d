// SPDX-License-Identifier: GPL-3.0-or-later
#include "queries/LiveQueries.h"

#include <cmath>

#include "live/Readers.h"
#include "live/ServiceUrls.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

using live::LiveService;

LiveFlowTable LinkFailed(FlowMode mode) {
  LiveFlowTable table =
      mode == FlowMode::kHistory ? LiveHistoryTable({}, 0) : LiveRealTimeTable({});
  table.page = FlowPage{};
  return table;
}

}  // namespace

LiveFlowTable FetchLiveFlow(LiveFetcher& fetcher, std::string_view code, FlowMode mode, int days,
                            const Superseded& superseded) {
  if (mode == FlowMode::kHistory) {
    const LiveService service = LiveService::kFlowHistory;
    const Bytes body =
        fetcher.Fetch(service, live::FlowHistoryUrl(fetcher.BaseOf(service), code), superseded);
    if (body.empty()) return LinkFailed(mode);
    return LiveHistoryTable(live::ReadFlowHistory(body).value_or(live::FlowHistory{}), days);
  }
  const LiveService service = LiveService::kFlowMinutes;
  const Bytes body =
      fetcher.Fetch(service, live::FlowMinutesUrl(fetcher.BaseOf(service), code), superseded);
  if (body.empty()) return LinkFailed(mode);
  return LiveRealTimeTable(live::ReadFlowMinutes(body).value_or(std::vector<live::FlowMinute>{}));
}

std::optional<LiveStationQuote> FetchLiveQuote(LiveFetcher& fetcher, std::string_view code,
                                               const Superseded& superseded) {
  const Bytes first = fetcher.Fetch(
      LiveService::kQuoteStation1,
      live::QuoteStation1Url(fetcher.BaseOf(LiveService::kQuoteStation1), code), superseded);
  if (const auto quote = live::ReadQuoteStation1(first)) {
    return LiveStationQuote{1, LiveQuoteTextsOf(*quote)};
  }
  const Bytes second = fetcher.Fetch(
      LiveService::kQuoteStation2,
      live::QuoteStation2Url(fetcher.BaseOf(LiveService::kQuoteStation2), code), superseded);
  if (const auto quote = live::ReadQuoteStation2(second)) {
    return LiveStationQuote{2, LiveQuoteTextsOf(*quote)};
  }
  return std::nullopt;
}

LiveSectorTable FetchLiveSectors(LiveFetcher& fetcher, const Superseded& superseded) {
  const Bytes body =
      fetcher.Fetch(LiveService::kSectorFlow,
                    live::SectorFlowUrl(fetcher.BaseOf(LiveService::kSectorFlow)), superseded);
  return LiveSectorTableOf(live::ReadSectorFlow(body));
}

std::optional<LiveHolderReports> FetchLiveHolderReports(LiveFetcher& fetcher, std::string_view code,
                                                        const Superseded& superseded) {
  const LiveService service = LiveService::kHolderClasses;
  const Text& base = fetcher.BaseOf(service);
  const auto dates = live::ReadHolderClassReportDates(
      fetcher.Fetch(service, live::HolderClassReportDatesUrl(base, code), superseded));
  if (!dates || dates->empty()) return std::nullopt;
  const Text& newest = dates->front();
  const auto current = live::ReadHolderClasses(
      fetcher.Fetch(service, live::HolderClassesUrl(base, code, newest), superseded));
  if (!current) return std::nullopt;
  // Without the report before, the bars stand and their changes stay empty.
  std::vector<live::HolderClassRow> previous;
  if (dates->size() >= 2) {
    previous =
        live::ReadHolderClasses(
            fetcher.Fetch(service, live::HolderClassesUrl(base, code, (*dates)[1]), superseded))
            .value_or(std::vector<live::HolderClassRow>{});
  }
  return LiveHolderReports{newest, *current, std::move(previous)};
}

std::optional<LiveHolderView> FetchLiveHolders(LiveFetcher& fetcher, std::string_view code,
                                               const Superseded& superseded) {
  const auto reports = FetchLiveHolderReports(fetcher, code, superseded);
  if (!reports) return std::nullopt;
  return LiveHolderViewOf(reports->reportDate, reports->current, reports->previous);
}

std::optional<LiveRetailTrend> FetchLiveRetailTrend(LiveFetcher& fetcher, std::string_view code,
                                                    const Superseded& superseded) {
  const LiveService service = LiveService::kHolderCounts;
  const auto reports = live::ReadHolderCounts(
      fetcher.Fetch(service, live::HolderCountsUrl(fetcher.BaseOf(service), code), superseded));
  if (!reports) return std::nullopt;
  return LiveRetailTrendOf(*reports);
}

std::optional<LiveClinicView> LiveClinicViewOf(const std::vector<live::StockScore>& scores) {
  if (scores.empty()) return std::nullopt;
  const live::StockScore* newest = &scores[0];
  const live::StockScore* before = scores.size() >= 2 ? &scores[1] : nullptr;
  const auto both = [&](auto&& text) -> std::array<Text, 2> {
    return {text(*newest), before ? text(*before) : Text()};
  };
  const auto percentOfFraction = [](const live::Figure& fraction) {
    return LivePercentText(fraction ? live::Figure(*fraction * 100.0) : std::nullopt);
  };
  const auto whole = [](const live::Figure& value) {
    return value ? NumberToText(std::trunc(*value) + 0.0) : Text();
  };
  const std::array<std::pair<const Text*, std::array<Text, 2>>, kLiveClinicRows> rows = {{
      {&Gbk(u8"主力成本"), both([](const auto& s) { return LivePlainText(s.primeCost); })},
      {&Gbk(u8"机构参与"),
       both([&](const auto& s) { return percentOfFraction(s.organisationParticipation); })},
      {&Gbk(u8"综合得分"), both([](const auto& s) { return LivePlainText(s.totalScore); })},
      {&Gbk(u8"目前排名"), both([&](const auto& s) { return whole(s.rank); })},
      {&Gbk(u8"排名上升"), both([&](const auto& s) { return whole(s.rankChange); })},
      {&Gbk(u8"关注指数"), both([](const auto& s) { return LivePlainText(s.focus); })},
      {&Gbk(u8"交 易 日"), both([](const auto& s) { return LeftBytes(s.tradeDate, 10); })},
  }};
  LiveClinicView view;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    view[i] = {*rows[i].first, rows[i].second[0], rows[i].second[1]};
  }
  return view;
}

std::optional<LiveClinicView> FetchLiveClinic(LiveFetcher& fetcher, std::string_view code,
                                              const Superseded& superseded) {
  const LiveService service = LiveService::kStockScores;
  const auto scores = live::ReadStockScores(
      fetcher.Fetch(service, live::StockScoresUrl(fetcher.BaseOf(service), code), superseded));
  if (!scores) return std::nullopt;
  return LiveClinicViewOf(*scores);
}

}  // namespace zembrin
