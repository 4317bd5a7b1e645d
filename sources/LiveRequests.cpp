// SPDX-License-Identifier: GPL-3.0-or-later
#include "sources/LiveRequests.h"

#include "live/HolderReports.h"
#include "live/Readers.h"
#include "live/ServiceUrls.h"
#include "text/Gbk.h"

namespace zembrin {

using live::LiveService;

QCoro::Task<FlowTable> FetchLiveRealTimeFlow(LiveFetcher& fetcher, Text code,
                                             std::stop_token stop) {
  const LiveService service = LiveService::kFlowMinutes;
  // A read that arrived but found nothing leaves the value empty; that falls through to an empty
  // minute list, which LiveRealTimeTable marks as no data.
  const auto answer = co_await fetcher.Read(
      service, live::FlowMinutesUrl(fetcher.BaseOf(service), code), stop, &live::ReadFlowMinutes);
  // Only a fetch that got no body at all gives the link-failed table.
  if (!answer.arrived) co_return LiveLinkFailedTable(FlowMode::kRealTime);
  co_return LiveRealTimeTable(answer.value.value_or(std::vector<live::FlowMinute>{}));
}

QCoro::Task<std::optional<StationQuote>> FetchLiveStationQuote(LiveFetcher& fetcher, int station,
                                                               Text code, std::stop_token stop) {
  // Any station number other than 1 is treated as station 2, for the service, the address and the
  // reader alike.
  const LiveService service =
      station == 1 ? LiveService::kQuoteStation1 : LiveService::kQuoteStation2;
  const Text& base = fetcher.BaseOf(service);
  const auto url =
      station == 1 ? live::QuoteStation1Url(base, code) : live::QuoteStation2Url(base, code);
  const auto reader = station == 1 ? &live::ReadQuoteStation1 : &live::ReadQuoteStation2;
  const auto answer = co_await fetcher.Read(service, url, stop, reader);
  // A fetch that failed and a reply without a quote both give nullopt: the caller cannot tell them
  // apart.
  if (!answer.value) co_return std::nullopt;
  co_return LiveStationQuoteOf(station, *answer.value);
}

QCoro::Task<std::optional<LiveHolderReports>> FetchLiveHolderReports(LiveFetcher& fetcher,
                                                                     Text code,
                                                                     std::stop_token stop) {
  const LiveService service = LiveService::kHolderClasses;
  const Text base = fetcher.BaseOf(service);
  // The up to three reads below all go to one service one after another, so the fetcher's pacing
  // puts at least its per-host gap between them.
  const auto dates = co_await fetcher.Read(service, live::HolderClassReportDatesUrl(base, code),
                                           stop, &live::ReadHolderClassReports);
  // A missing or empty date list is a failure of the whole answer.
  if (!dates.value || dates.value->empty()) co_return std::nullopt;
  const live::HolderReportChoice choice = live::ChooseHolderReports(*dates.value);
  LiveHolderReports reports{choice.newest, {}, {}, choice.incomplete};
  if (choice.newest.empty()) co_return reports;  // nothing complete yet: no figures to chart
  const auto current = co_await fetcher.Read(
      service, live::HolderClassesUrl(base, code, choice.newest), stop, &live::ReadHolderClasses);
  // If the newest report cannot be read, the whole answer fails, even though the dates were read.
  if (!current.value) co_return std::nullopt;
  reports.current = *current.value;
  // Without the report before, the bars stand and their changes stay empty.
  if (!choice.previous.empty()) {
    const auto before =
        co_await fetcher.Read(service, live::HolderClassesUrl(base, code, choice.previous), stop,
                              &live::ReadHolderClasses);
    // A previous report that cannot be read leaves `previous` empty rather than failing the
    // answer.
    reports.previous = before.value.value_or(std::vector<live::HolderClassRow>{});
  }
  co_return reports;
}

}  // namespace zembrin
