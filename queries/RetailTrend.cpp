// SPDX-License-Identifier: GPL-3.0-or-later
#include "queries/RetailTrend.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "components/DirectionColours.h"
#include "components/Notice.h"
#include "drawing/CurvePainter.h"
#include "queries/RetailCurve.h"
#include "queries/RetailTrendPage.h"
#include "queries/StockCode.h"
#include "text/Gbk.h"
#include "web/FetchPage.h"

namespace zembrin {
namespace {

constexpr int kDayRow = 0;
constexpr int kChangeRow = 7;
constexpr int kEdgeRowHeight = 22;
constexpr Colour kCurveColour = 0x0000FFFF;

void ShowNoData(MainForm& form) {
  if (HolderSiteLacksCode(StockCode(form))) {
    const Text& sorry = Gbk(u8"抱歉 深交所无此超赢数据提供!");
    form.标签_帐号.SetCaption(sorry);
    ShowNotice(form, sorry);
  } else {
    ShowNotice(form, Gbk(u8"暂无散户持仓增减数据,请稍后重试"));
  }
}

// Column c shows line c against line c + 1. The change of line 20 against line 21 has no
// column, so it is dropped; column 0 lies under the row label and stays empty.
void WriteChanges(GridControl& grid, const RetailFigures& figures) {
  for (int column = kRetailDays - 1; column >= 1; --column) {
    grid.SetCellNumber(kChangeRow, column, RetailChange(figures, column));
  }
}

// A rise is written with its "+", in the colour of its sign.
void SignChange(GridControl& grid, const RetailFigures& figures, int column) {
  const Text change = NumberToText(RetailChange(figures, column));
  const Colour colour = SignColourOf(change);
  if (colour == kRisingColour) grid.SetCellText(kChangeRow, column, JoinTexts("+", change));
  grid.SetTextColour(kChangeRow, column, colour);
}

void WriteDaysAndSigns(GridControl& grid, const RetailFigures& figures) {
  for (int i = 1; i <= kRetailDays; ++i) {
    if (kRetailDays - i >= 1) SignChange(grid, figures, kRetailDays - i);
    const Text& day = figures.days[static_cast<std::size_t>(kRetailDays - i)];
    grid.SetCellText(kDayRow, i - 1, JoinTexts(day, Gbk(u8"日")));
  }
}

// The 1st, 5th, 10th, 15th and 20th smallest counts, from the bottom label up.
void WriteAxisLabels(MainForm& form, const RetailFigures& figures) {
  const std::array<std::pair<LabelControl*, int>, 5> labels{{{&form.透明标签_明细5, 20},
                                                             {&form.透明标签_明细4, 15},
                                                             {&form.透明标签_明细3, 10},
                                                             {&form.透明标签_明细2, 5},
                                                             {&form.透明标签_明细1, 1}}};
  for (const auto& [label, rank] : labels) {
    const double count = figures.sortedCounts[static_cast<std::size_t>(rank - 1)];
    label->SetCaption(NumberToText(TruncateToInteger(count)));
  }
}

std::vector<CurvePoint> CurveOf(const RetailFigures& figures) {
  const double smallest = figures.sortedCounts.front();
  const double range = figures.sortedCounts.back() - smallest;
  return RetailCurvePoints(figures.values, smallest, range);
}

// What a resting mouse shows at each point: its day and retail count.
std::vector<std::string> PointLabels(const RetailFigures& figures) {
  std::vector<std::string> labels;
  const std::size_t count = std::min(figures.days.size(), figures.values.size());
  for (std::size_t k = 0; k < count; ++k) {
    labels.push_back(
        JoinTexts(figures.days[k], Gbk(u8"日 散户数 "), NumberToText(figures.values[k])));
  }
  return labels;
}

void ShowRetailFigures(MainForm& form, const RetailFigures& figures) {
  GridControl& grid = form.高级表格_帐号;
  WriteChanges(grid, figures);
  WriteDaysAndSigns(grid, figures);
  WriteAxisLabels(form, figures);
  form.标签_帐号.SetCaption(Gbk(u8"20天来散户持仓户数增减趋势线"));
  form.标签_帐户增减.SetCaption(Gbk(u8"增减"));
  CurrentTrendCurve() = TrendCurve{kCurveColour, 1, CurveOf(figures), PointLabels(figures)};
  grid.Redraw();
}

}  // namespace

QCoro::Task<> QueryRetailTrend(MainForm& form, QueryState& state, const SiteSettings& sites) {
  const QueryTicket ticket = state.Start(QueryKind::kRetailTrend);
  GridControl& grid = form.高级表格_帐号;
  grid.Redraw();
  grid.SetRowHeight(kDayRow, kEdgeRowHeight);
  grid.SetRowHeight(kChangeRow, kEdgeRowHeight);
  const std::optional<Text> code = CheckedStockCode(form);
  if (!code) co_return;
  const Text page = BytesToText(co_await FetchPage(
      SiteSettings::Url(sites.siteC, HolderPagePath(*code)), SupersededFetch(ticket)));
  if (!state.IsNewest(ticket)) co_return;
  ShowRetailTrend(form, page);
}

void ShowRetailTrend(MainForm& form, std::string_view pageText) {
  const std::optional<RetailFigures> figures = ParseRetailFigures(pageText);
  if (!figures) {
    ShowNoData(form);
    return;
  }
  ShowRetailFigures(form, *figures);
}

}  // namespace zembrin
