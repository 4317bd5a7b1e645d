// SPDX-License-Identifier: GPL-3.0-or-later
#include "sources/StoredRanking.h"

#include <algorithm>

#include "market/ChinaTime.h"

namespace zembrin {
namespace {

// Bakes the period into the template so that each period's reader becomes a plain function of the
// body alone, which is the shape RankingReader and the fetcher's Read expect.
template <live::RankPeriod kPeriod>
std::optional<live::StockRanking> ReadRanking(std::string_view body) {
  return live::ReadStockRanking(body, kPeriod);
}

using RankingReader = std::optional<live::StockRanking> (*)(std::string_view);

// The fetcher's readers take the body alone; the period picks the fields.
RankingReader ReaderOf(live::RankPeriod period) {
  // kToday, and any value the switch does not list, falls through to the today reader after the
  // switch.
  switch (period) {
    case live::RankPeriod::kThreeDays:
      return &ReadRanking<live::RankPeriod::kThreeDays>;
    case live::RankPeriod::kFiveDays:
      return &ReadRanking<live::RankPeriod::kFiveDays>;
    case live::RankPeriod::kTenDays:
      return &ReadRanking<live::RankPeriod::kTenDays>;
    case live::RankPeriod::kToday:
      break;
  }
  return &ReadRanking<live::RankPeriod::kToday>;
}

// The day the figures are of: the newest row's own stamp (the store keeps only believable ones),
// else the day they were fetched.
Text DayOf(const live::StockRanking& ranking, std::optional<long long> fetchedAt) {
  // Rows without a stamp count as 0. A row stamp above 0 wins; for example, rows stamped 100 and
  // 200 give 200. Otherwise the fetch time is used. With neither, the day is an empty Text.
  long long newest = 0;
  for (const live::RankedStock& row : ranking.rows) newest = std::max(newest, row.time.value_or(0));
  const long long stamp = newest > 0 ? newest : fetchedAt.value_or(0);
  return stamp > 0 ? DateText(ChinaTimeAt(stamp)) : Text();
}

}  // namespace

QCoro::Task<RankingAnswer> RankingThroughStore(WindowStore* store, RankingQuestion question,
                                               FetchAnswer<live::StockRanking> fetch) {
  LiveAnswer<live::StockRanking> answer;
  // Without a fetch function the answer stays default, with no value, so the call goes straight to
  // the store.
  if (fetch) answer = co_await fetch();
  RankingAnswer result;
  if (answer.value) {
    result.ranking = std::move(*answer.value);
    // Only the first kMaxRankingRows rows, in the service's order, are kept and saved.
    if (CountOf(result.ranking.rows) > live::kMaxRankingRows) {
      result.ranking.rows.resize(live::kMaxRankingRows);
    }
    result.note.origin = StoreOrigin::kFetched;
    result.unknownBoard =
        result.ranking.rows.empty() && question.scope.kind == live::RankScope::Kind::kBoard;
    // An answer without rows is never saved, so an unknown board leaves its stored ranking as it
    // was. The save runs later through Post, with a copy of the rows and the time taken now.
    if (store && !result.ranking.rows.empty()) {
      store->Post([question, rows = result.ranking.rows,
                   now = store->Now()](store::MarketStore& s) {
        return s.SaveStockRanking(question.period, question.direction, question.scope, rows, now);
      });
    }
    co_return result;
  }
  // The stored ranking stands in only when the load succeeds and has rows; a failed or empty load
  // falls through to the plain failure below.
  if (store::MarketStore* reader = store ? store->Reader() : nullptr) {
    store::StoreRead<store::StoredStockRanking> read =
        reader->LoadStockRanking(question.period, question.direction, question.scope);
    if (read.status.Ok() && !read.value.rows.empty()) {
      result.ranking.rows = std::move(read.value.rows);
      result.note = {StoreOrigin::kOffline,
                     StoredMark{DayOf(result.ranking, read.value.fetchedAt), read.value.fetchedAt}};
      co_return result;
    }
  }
  // A reply that arrived but could not be read is still marked kFetched, with no rows; only when
  // nothing arrived is it kLinkFailed.
  result.note.origin = answer.arrived ? StoreOrigin::kFetched : StoreOrigin::kLinkFailed;
  co_return result;
}

QCoro::Task<RankingAnswer> FetchStoredRanking(LiveFetcher& fetcher, WindowStore* store,
                                              RankingQuestion question, std::stop_token stop) {
  const FetchAnswer<live::StockRanking> fetch = [&fetcher, question, stop] {
    // The sector ranking's service: the same list, with a stock filter.
    const live::LiveService service = live::LiveService::kSectorFlow;
    // The URL may be nullopt, and it is passed to Read unchanged; the reader is chosen by the
    // question's period.
    std::optional<Text> url = live::StockRankingUrl(fetcher.BaseOf(service), question.period,
                                                    question.direction, question.scope);
    return fetcher.Read(service, std::move(url), stop, ReaderOf(question.period));
  };
  RankingAnswer answer = co_await RankingThroughStore(store, question, fetch);
  co_return answer;
}

}  // namespace zembrin
