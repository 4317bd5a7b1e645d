// SPDX-License-Identifier: GPL-3.0-or-later
#include "queries/LiveQueries.h"

#include <cmath>

#include "live/Readers.h"
#include "live/ServiceUrls.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

using live::LiveService;

// Builds an empty table of the mode's shape, which keeps its headers and summary caption, then
// swaps in a default FlowPage. This drops the noData flag and rowMatches that the builder set, so
// the caller can tell a failed link apart from a reply that simply had no rows.
LiveFlowTable LinkFailed(FlowMode mode) {
  LiveFlowTable table =
      mode == FlowMode::kHistory ? LiveHistoryTable({}, 0) : LiveRealTimeTable({});
  table.page = FlowPage{};
  return table;
}

}  // namespace

QCoro::Task<LiveFlowTable> FetchLiveFlow(LiveFetcher& fetcher, Text code, FlowMode mode, int days,
                                         std::stop_token stop) {
  // History mode uses the daily-flow service; every other mode falls through to the per-minute
  // service below.
  if (mode == FlowMode::kHistory) {
    const LiveService service = LiveService::kFlowHistory;
    const auto answer = co_await fetcher.Read(
        service, live::FlowHistoryUrl(fetcher.BaseOf(service), code), stop, &live::ReadFlowHistory);
    // A read that never arrived is the link-failed case. A read that arrived without a value still
    // reaches the builder below.
    if (!answer.arrived) co_return LinkFailed(mode);
    // A reply with no usable history becomes an empty FlowHistory, so the table has no rows and is
    // marked noData, not link-failed.
    co_return LiveHistoryTable(answer.value.value_or(live::FlowHistory{}), days);
  }
  const LiveService service = LiveService::kFlowMinutes;
  const auto answer = co_await fetcher.Read(
      service, live::FlowMinutesUrl(fetcher.BaseOf(service), code), stop, &live::ReadFlowMinutes);
  if (!answer.arrived) co_return LinkFailed(mode);
  co_return LiveRealTimeTable(answer.value.value_or(std::vector<live::FlowMinute>{}));
}

QCoro::Task<std::optional<LiveStationQuote>> FetchLiveQuote(LiveFetcher& fetcher, Text code,
                                                            std::stop_token stop) {
  // Station 2 is asked only when station 1 gives no value, whether its read failed or its reply
  // held no quote.
  const auto first = co_await fetcher.Read(
      LiveService::kQuoteStation1,
      live::QuoteStation1Url(fetcher.BaseOf(LiveService::kQuoteStation1), code), stop,
      &live::ReadQuoteStation1);
  if (first.value) co_return LiveStationQuote{1, LiveQuoteTextsOf(*first.value)};
  const auto second = co_await fetcher.Read(
      LiveService::kQuoteStation2,
      live::QuoteStation2Url(fetcher.BaseOf(LiveService::kQuoteStation2), code), stop,
      &live::ReadQuoteStation2);
  if (second.value) co_return LiveStationQuote{2, LiveQuoteTextsOf(*second.value)};
  co_return std::nullopt;
}

QCoro::Task<std::optional<LiveHolderReports>> FetchLiveHolderReports(LiveFetcher& fetcher,
                                                                     Text code,
                                                                     std::stop_token stop) {
  const LiveService service = LiveService::kHolderClasses;
  const Text base = fetcher.BaseOf(service);
  const auto dates = co_await fetcher.Read(service, live::HolderClassReportDatesUrl(base, code),
                                           stop, &live::ReadHolderClassReportDates);
  // Without at least one report date there is nothing to fetch, so the query gives up before
  // reading any report.
  if (!dates.value || dates.value->empty()) co_return std::nullopt;
  // The first date is taken as the newest report, so the reader is relied on to return dates
  // newest first.
  const Text newest = dates.value->front();
  const auto current = co_await fetcher.Read(service, live::HolderClassesUrl(base, code, newest),
                                             stop, &live::ReadHolderClasses);
  if (!current.value) co_return std::nullopt;
  // Without the report before, the bars stand and their changes stay empty.
  std::vector<live::HolderClassRow> previous;
  // The second date is the report before. If that read fails, `previous` stays empty and the
  // newest report is still returned rather than the whole query failing.
  if (dates.value->size() >= 2) {
    const auto before =
        co_await fetcher.Read(service, live::HolderClassesUrl(base, code, (*dates.value)[1]), stop,
                              &live::ReadHolderClasses);
    previous = before.value.value_or(std::vector<live::HolderClassRow>{});
  }
  co_return LiveHolderReports{newest, *current.value, std::move(previous)};
}

std::optional<LiveClinicView> LiveClinicViewOf(const std::vector<live::StockScore>& scores) {
  if (scores.empty()) return std::nullopt;
  // Index 0 is the newest trading day and index 1 the day before; with a single score the second
  // column is left empty.
  const live::StockScore* newest = &scores[0];
  const live::StockScore* before = scores.size() >= 2 ? &scores[1] : nullptr;
  // Applies one formatter to both days, giving the newest text and the earlier one (empty when
  // there is no earlier score).
  const auto both = [&](auto&& text) -> std::array<Text, 2> {
    return {text(*newest), before ? text(*before) : Text()};
  };
  // The service gives a fraction, so 0.357 becomes 35.7 and shows as "35.70%".
  const auto percentOfFraction = [](const live::Figure& fraction) {
    return LivePercentText(fraction ? live::Figure(*fraction * 100.0) : std::nullopt);
  };
  const auto whole = [](const live::Figure& value) {
    // Truncates toward zero. Adding 0.0 turns a negative zero into a positive one, so -0.4 shows
    // as "0" and not "-0".
    return value ? NumberToText(std::trunc(*value) + 0.0) : Text();
  };
  // The order of these entries fixes the row indexes. Row 0 must stay the main cost, because
  // QueryLiveStockClinic reads clinic costs from (*view)[0]. The trade date keeps only its first
  // 10 bytes.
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
    // Column 0 holds the label, column 1 the newest day and column 2 the day before.
    view[i] = {*rows[i].first, rows[i].second[0], rows[i].second[1]};
  }
  return view;
}

QCoro::Task<std::optional<LiveClinicView>> FetchLiveClinic(LiveFetcher& fetcher, Text code,
                                                           std::stop_token stop) {
  const LiveService service = LiveService::kStockScores;
  const auto scores = co_await fetcher.Read(
      service, live::StockScoresUrl(fetcher.BaseOf(service), code), stop, &live::ReadStockScores);
  // A failed read gives nullopt here; an empty score list gives nullopt through LiveClinicViewOf.
  if (!scores.value) co_return std::nullopt;
  co_return LiveClinicViewOf(*scores.value);
}

}  // namespace zembrin
