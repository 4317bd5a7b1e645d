// SPDX-License-Identifier: GPL-3.0-or-later
// Field numbers of the push service's clist ranking. The 5- and 10-day sums are the fields that
// akshare's stock_sector_fund_flow_rank (akshare/stock/stock_fund_em.py) and stock-sdk's
// getSectorFundFlowRank (src/providers/eastmoney/fundFlow.ts) ask for and read: change f109 /
// f160, then main, super-large, large, medium and small net with their shares in f164-f173 /
// f174-f183; the leading stock of those days in f257/f258 and f260/f261.
#include "live/SectorBoards.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "live/JsonFields.h"
#include "live/Readers.h"

namespace zembrin::live {
namespace {

struct PeriodFields {
  const char* sortField;
  const char* fieldList;
  const char* change;
  const char* net[10];  // main, main %, super-large, %, large, %, medium, %, small, %
  const char* leader[2];
};

const PeriodFields& FieldsOf(FlowPeriod period) {
  static const PeriodFields kToday{
      "f62",
      "f12,f14,f2,f3,f62,f184,f66,f69,f72,f75,f78,f81,f84,f87,f204,f205,f124",
      "f3",
      {"f62", "f184", "f66", "f69", "f72", "f75", "f78", "f81", "f84", "f87"},
      {"f204", "f205"}};
  static const PeriodFields kFiveDays{
      "f164",
      "f12,f14,f2,f109,f164,f165,f166,f167,f168,f169,f170,f171,f172,f173,f257,f258,f124",
      "f109",
      {"f164", "f165", "f166", "f167", "f168", "f169", "f170", "f171", "f172", "f173"},
      {"f257", "f258"}};
  static const PeriodFields kTenDays{
      "f174",
      "f12,f14,f2,f160,f174,f175,f176,f177,f178,f179,f180,f181,f182,f183,f260,f261,f124",
      "f160",
      {"f174", "f175", "f176", "f177", "f178", "f179", "f180", "f181", "f182", "f183"},
      {"f260", "f261"}};
  switch (period) {
    case FlowPeriod::kFiveDays:
      return kFiveDays;
    case FlowPeriod::kTenDays:
      return kTenDays;
    case FlowPeriod::kToday:
      break;
  }
  return kToday;
}

// The fs filter: market 90 holds the boards, t the kind.
const char* BoardFilterOf(BoardKind kind) {
  switch (kind) {
    case BoardKind::kConcept:
      return "m:90+t:3";
    case BoardKind::kRegion:
      return "m:90+t:1";
    case BoardKind::kIndustry:
      break;
  }
  return "m:90+t:2";
}

std::optional<long long> TotalOf(const nlohmann::json* data) {
  const Figure total = FigureOf(Member(*data, "total"));
  // Checked as a double first: a huge figure must not reach the integer.
  if (!total || std::fabs(*total) > 1e15 || *total != std::floor(*total)) return std::nullopt;
  return static_cast<long long>(*total);
}

SectorFlowRow BoardOf(const nlohmann::json& row, const PeriodFields& fields, DroppedRows& dropped) {
  SectorFlowRow board;
  board.boardCode = TextOf(Member(row, "f12"));
  board.name = TextOf(Member(row, "f14"));
  board.changePercent = FigureOf(Member(row, fields.change));
  Figure* const nets[] = {&board.mainNet,           &board.mainPercent,   &board.superLargeNet,
                          &board.superLargePercent, &board.largeNet,      &board.largePercent,
                          &board.mediumNet,         &board.mediumPercent, &board.smallNet,
                          &board.smallPercent};
  for (std::size_t i = 0; i < std::size(nets); ++i) *nets[i] = FigureOf(Member(row, fields.net[i]));
  // Sources disagree on which of the two leader fields is the code: the six-digit one is.
  Text first = TextOf(Member(row, fields.leader[0]));
  Text second = TextOf(Member(row, fields.leader[1]));
  if (IsSixDigits(first) && !IsSixDigits(second)) std::swap(first, second);
  board.leaderName = std::move(first);
  board.leaderCode = std::move(second);
  // A board with an unbelievable time stamp keeps its figures; only the stamp goes.
  const nlohmann::json* time = Member(row, "f124");
  board.time = MarketSecondsOf(time);
  if (!board.time && FigureOf(time)) dropped.Note(time);
  return board;
}

}  // namespace

Text SectorRankingUrl(std::string_view base, BoardKind kind, FlowPeriod period, int page,
                      int pageSize) {
  while (!base.empty() && base.back() == '/') base.remove_suffix(1);
  const PeriodFields& fields = FieldsOf(period);
  return JoinTexts(base,
                   "/api/qt/clist/get?pn=", NumberToText(std::clamp(page, 1, kMaxSectorPages)),
                   "&pz=", NumberToText(std::clamp(pageSize, 1, kSectorPageSize)),
                   "&po=1&np=1&fltt=2&invt=2&fid=", fields.sortField, "&fs=", BoardFilterOf(kind),
                   "&fields=", fields.fieldList);
}

std::optional<SectorFlowPage> ReadSectorFlowPage(std::string_view body, FlowPeriod period) {
  const std::optional<nlohmann::json> reply = ParseObject(body);
  if (!reply) return std::nullopt;
  const nlohmann::json* data = Member(*reply, "data");
  if (data == nullptr || !data->is_object()) return std::nullopt;
  SectorFlowPage page;
  page.total = TotalOf(data);
  const nlohmann::json* list = Member(*data, "diff");
  // The push service sends an array with np=1 and an object keyed "0", "1" ... without it.
  if (list == nullptr || (!list->is_array() && !list->is_object())) return page;
  const PeriodFields& fields = FieldsOf(period);
  DroppedRows dropped("sector flow time");
  for (const nlohmann::json& row : *list) {
    if (CountOf(page.rows) == kMaxSectorRows) break;
    if (!row.is_object()) continue;
    SectorFlowRow board = BoardOf(row, fields, dropped);
    if (board.boardCode.empty() && board.name.empty()) continue;
    page.rows.push_back(std::move(board));
  }
  return page;
}

void SectorPager::Take(std::optional<SectorFlowPage> page) {
  if (done_) return;
  ++pagesRead_;
  if (!page) {
    done_ = true;
    partial_ = true;
    return;
  }
  if (pagesRead_ == 1) {
    total_ = page->total;
    if (total_ && (*total_ < 0 || *total_ > kMostBelievableBoards)) {
      // Not a count of boards: what the first page holds is all that is believed.
      Add(page->rows);
      done_ = true;
      partial_ = true;
      return;
    }
    const int sent = CountOf(page->rows);
    if (total_ && sent > 0 && sent < pageSize_ && sent < *total_) pageSize_ = sent;
  }
  const int before = CountOf(rows_);
  Add(page->rows);
  const bool full = CountOf(rows_) >= kMaxSectorRows;
  if (total_) {
    const bool reached = CountOf(rows_) >= *total_;
    done_ = reached || full || CountOf(rows_) == before || pagesRead_ >= kMaxSectorPages;
    partial_ = !reached;
  } else {
    // A reply without a count: a page as full as asked may have a next one.
    done_ = CountOf(page->rows) < pageSize_ || full || pagesRead_ >= kMaxSectorPages;
    partial_ = full && CountOf(page->rows) >= pageSize_;
  }
}

void SectorPager::Add(std::vector<SectorFlowRow>& page) {
  for (SectorFlowRow& board : page) {
    if (CountOf(rows_) == kMaxSectorRows) return;
    const bool seen = !board.boardCode.empty() &&
                      std::any_of(rows_.begin(), rows_.end(), [&](const SectorFlowRow& kept) {
                        return kept.boardCode == board.boardCode;
                      });
    if (!seen) rows_.push_back(std::move(board));
  }
}

}  // namespace zembrin::live
