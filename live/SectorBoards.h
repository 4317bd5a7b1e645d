// SPDX-License-Identifier: GPL-3.0-or-later
// The sector ranking beyond one page of industry boards: the three kinds of board the push
// service ranks, over today or the last 5 or 10 days, read page by page until the service's
// `total`. The service answers at most 100 boards a page (200 until early 2025), whatever pz
// asks for, so a list of concept boards takes several pages.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "live/Records.h"
#include "text/Text.h"

namespace zembrin::live {

enum class BoardKind { kIndustry, kConcept, kRegion };  // 行业 概念 地域
enum class FlowPeriod { kToday, kFiveDays, kTenDays };  // 今日 5日 10日

// The page size the service still honours.
inline constexpr int kSectorPageSize = 100;
// A `total` outside [0, this] is no count of boards: it is not followed.
inline constexpr long long kMostBelievableBoards = 10'000;
// Pages asked for one list, whatever the service says; a service that sends fewer rows than
// asked per page still fills kMaxSectorRows within this many.
inline constexpr int kMaxSectorPages = 25;

// The ranking of `kind` boards by main net inflow over `period`, biggest first: page `page`
// (from 1) of `pageSize` boards. Pages and sizes outside [1, kMaxSectorPages] and
// [1, kSectorPageSize] are brought inside.
Text SectorRankingUrl(std::string_view base, BoardKind kind, FlowPeriod period, int page = 1,
                      int pageSize = kSectorPageSize);

// A ranking of fewer than half the boards of the last whole one of its kind is suspect: the
// service has dropped boards (a page cap, a changed parameter), not the market half its sectors.
inline constexpr bool RankingShrank(long long boards, long long lastWholeBoards) {
  return boards * 2 < lastWholeBoards;
}

// One page of the ranking: the boards in the order sent, and the service's count of all boards
// (nullopt when the reply has none or not a whole number).
struct SectorFlowPage {
  std::vector<SectorFlowRow> rows;
  std::optional<long long> total;
  bool operator==(const SectorFlowPage&) const = default;
};

// A reply to SectorRankingUrl for `period`: the figures come from that period's fields (for 5
// and 10 days the sums over those days; the time stamp stays the service's). nullopt as
// ReadSectorFlow.
std::optional<SectorFlowPage> ReadSectorFlowPage(std::string_view body, FlowPeriod period);

// Decides, page by page, how far to read a ranking. Ask for NextPage() of PageSize() boards
// while it is not 0 and hand each page's reading to Take; a failed or unreadable page is a
// nullopt. The list ends at the service's total, at kMaxSectorRows, at an empty page, at a
// failed page or after kMaxSectorPages; a board sent twice (the ranking moved between two pages)
// is kept once.
class SectorPager {
 public:
  // `pageSize` as first asked; without a total, a page this full may have a next.
  explicit SectorPager(int pageSize = kSectorPageSize) : pageSize_(pageSize) {}

  // 0 once the list is complete or given up.
  int NextPage() const { return done_ ? 0 : pagesRead_ + 1; }
  // The boards to ask for a page. A first page shorter than asked, with more boards to come,
  // shows the most the service sends: later pages ask for that many, so that page n starts
  // where page n - 1 ended however the service counts its pages.
  int PageSize() const { return pageSize_; }
  void Take(std::optional<SectorFlowPage> page);

  const std::vector<SectorFlowRow>& Rows() const { return rows_; }
  // The list lacks boards the service said it has: a page broke off or came back empty, the
  // total was past kMaxSectorRows or unbelievable.
  bool Partial() const { return partial_; }
  std::optional<long long> Total() const { return total_; }

 private:
  void Add(std::vector<SectorFlowRow>& page);

  std::vector<SectorFlowRow> rows_;
  std::optional<long long> total_;
  int pageSize_;
  int pagesRead_ = 0;
  bool done_ = false;
  bool partial_ = false;
};

}  // namespace zembrin::live
