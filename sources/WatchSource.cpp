// SPDX-License-Identifier: GPL-3.0-or-later
#include "sources/WatchSource.h"

#include <algorithm>
#include <memory>

#include "live/ServiceUrls.h"
#include "live/WatchBatch.h"
#include "sources/ClassicSource.h"
#include "sources/LiveFetch.h"
#include "sources/LiveMarketSource.h"
#include "sources/MarketSource.h"
#include "sources/WindowStore.h"
#include "web/FetchPage.h"

namespace zembrin {
namespace {

// An empty cell has no number, so the row field stays unset rather than reading as zero.
std::optional<double> NumberOf(const PageCell& cell) {
  if (cell.Empty()) return std::nullopt;
  return cell.Value();
}

// Only quotes that carry a time become days. When none does, nothing is posted. The posted job
// saves in order, stops at the first failing save and returns that status, leaving the earlier
// saves in place; every save shares one time.
void KeepDays(WindowStore& store, const std::vector<WatchQuote>& quotes) {
  std::vector<std::pair<Text, live::FlowDay>> days;
  for (const WatchQuote& quote : quotes) {
    if (std::optional<live::FlowDay> day = FlowDayOf(quote)) days.emplace_back(quote.code, *day);
  }
  if (days.empty()) return;
  store.Post([days = std::move(days), now = store.Now()](store::MarketStore& s) {
    store::StoreStatus status;
    for (const auto& [code, day] : days) {
      status = s.SaveWatchedDay(code, day, now);
      if (!status.Ok()) break;
    }
    return status;
  });
}

// The quote is read on the fetch's worker; an empty body is no answer (FetchPage gives one for
// a failed, timed-out or stopped fetch, and a throttled station sends one).
QCoro::Task<StationWatchAnswer> AskStation1(const SiteSettings& sites, Text code,
                                            std::stop_token stop) {
  // The shared pointer lets the digest, which runs on the fetch's worker, and this coroutine see
  // the same parsed quote after FetchPage returns.
  auto quote = std::make_shared<std::optional<StationQuote>>();
  ReplyDigest digest = [quote](Reply& reply) {
    // The body is cut at its first NUL byte before it is parsed.
    const std::string_view body = reply.body;
    *quote = Station1QuoteOf(body.substr(0, body.find('\0')));
  };
  FetchOptions options;
  options.stop = std::move(stop);
  const Text url = SiteSettings::Url(sites.quote1, QuoteStation1Path(code));
  const Bytes body = co_await FetchPage(url, std::move(options), std::move(digest));
  // An empty body counts as not answered, with no quote.
  if (body.empty()) co_return StationWatchAnswer{};
  co_return StationWatchAnswer{true, std::move(*quote)};
}

}  // namespace

DayEvidence WatchEvidence(const std::vector<WatchQuote>& quotes, long long readAt) {
  // Only quotes that carry a time count. With none, EvidenceAt receives nullopt.
  std::optional<long long> newest;
  for (const WatchQuote& quote : quotes) {
    if (quote.time && (!newest || *quote.time > *newest)) newest = quote.time;
  }
  return EvidenceAt(newest, readAt);
}

std::optional<live::FlowDay> FlowDayOf(const WatchQuote& quote) {
  // A quote without a time has no day to file under; with one, the date is that time's China date.
  if (!quote.time) return std::nullopt;
  live::FlowDay day;
  day.date = DateText(ChinaTimeAt(*quote.time));
  day.mainNet = quote.mainNet;
  day.smallNet = quote.smallNet;
  day.mediumNet = quote.mediumNet;
  day.largeNet = quote.largeNet;
  day.superLargeNet = quote.superLargeNet;
  day.mainPercent = quote.mainPercent;
  day.smallPercent = quote.smallPercent;
  day.mediumPercent = quote.mediumPercent;
  day.largePercent = quote.largePercent;
  day.superLargePercent = quote.superLargePercent;
  day.close = quote.price;
  day.changePercent = quote.changePercent;
  return day;
}

QCoro::Task<WatchBatch> FetchLiveWatch(LiveFetcher& fetcher, WindowStore* store,
                                       std::vector<Text> codes, std::stop_token stop) {
  WatchBatch batch;
  const live::LiveService service = live::LiveService::kWatchBatch;
  std::vector<Text> askable;
  for (Text& code : codes) {
    (live::Secid(code) ? askable : batch.unknown).push_back(std::move(code));
  }
  // Codes go out in slices of at most kWatchBatchSize, the last one holding the rest. A stop is
  // checked only between slices.
  for (std::size_t at = 0; at < askable.size() && !stop.stop_requested();
       at += live::kWatchBatchSize) {
    const std::size_t count = std::min(live::kWatchBatchSize, askable.size() - at);
    const std::span<const Text> part(askable.data() + at, count);
    std::optional<Text> url = live::WatchBatchUrl(fetcher.BaseOf(service), part);
    const LiveAnswer<std::vector<WatchQuote>> answer =
        co_await fetcher.Read(service, std::move(url), stop, &live::ReadWatchBatch);
    // A failed slice marks the batch failed but does not end the loop; later slices are still
    // asked, and earlier quotes stay.
    if (!answer.value) {
      batch.failed = true;
      continue;
    }
    batch.quotes.insert(batch.quotes.end(), answer.value->begin(), answer.value->end());
  }
  if (store && !batch.quotes.empty()) {
    const long long now = store->Now();
    // Days are saved only when DayEnded, judged on the newest quote time, says the day has ended
    // at the store's current time.
    if (DayEnded(ChinaTimeAt(now), WatchEvidence(batch.quotes, now)))
      KeepDays(*store, batch.quotes);
  }
  co_return batch;
}

QCoro::Task<WatchBatch> FetchStationWatch(StationWatchAsk ask, std::vector<Text> codes,
                                          std::stop_token stop) {
  WatchBatch batch;
  int failuresInARow = 0;
  for (Text& code : codes) {
    // The walk gives up after kStationFailuresInARow unanswered codes in a row; the remaining
    // codes are not asked.
    if (stop.stop_requested() || failuresInARow >= kStationFailuresInARow) break;
    const StationWatchAnswer answer = co_await ask(code, stop);
    if (!answer.answered) {
      // A failure caused by a stop does not mark the batch failed, but it still counts toward the
      // run of failures.
      batch.failed = batch.failed || !stop.stop_requested();
      ++failuresInARow;
      continue;
    }
    failuresInARow = 0;
    // A page without a quote is a code the station does not know, or a bad moment of it: the
    // row keeps what it had.
    if (!answer.quote) continue;
    // A station row carries only the code, name, price and change percent; the flow fields stay
    // unset.
    WatchQuote row;
    row.code = std::move(code);
    row.name = answer.quote->name.value_or(Text());
    row.price = NumberOf(answer.quote->price);
    row.changePercent = NumberOf(answer.quote->percent);
    batch.quotes.push_back(std::move(row));
  }
  co_return batch;
}

}  // namespace zembrin

namespace zembrin {

QCoro::Task<WatchBatch> MarketSource::Watch(std::vector<Text> /*codes*/, std::stop_token /*stop*/) {
  // Ignores its codes and answers at once, without asking any service.
  co_return WatchBatch{{}, {}, true};
}

QCoro::Task<WatchBatch> LiveMarketSource::Watch(std::vector<Text> codes, std::stop_token stop) {
  co_return co_await FetchLiveWatch(fetcher_, store_, std::move(codes), std::move(stop));
}

QCoro::Task<WatchBatch> ClassicSource::Watch(std::vector<Text> codes, std::stop_token stop) {
  const SiteSettings& sites = sites_;
  // The lambda holds sites_ by reference and is only called inside FetchStationWatch, which this
  // coroutine awaits.
  StationWatchAsk ask = [&sites](Text code, std::stop_token codeStop) {
    return AskStation1(sites, std::move(code), std::move(codeStop));
  };
  co_return co_await FetchStationWatch(std::move(ask), std::move(codes), std::move(stop));
}

}  // namespace zembrin
