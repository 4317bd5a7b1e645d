// SPDX-License-Identifier: GPL-3.0-or-later
#include "queries/HolderDetail.h"

#include <array>
#include <cstddef>
#include <optional>

#include "components/DirectionColours.h"
#include "components/Notice.h"
#include "queries/StockCode.h"
#include "text/Gbk.h"
#include "web/FetchPage.h"

namespace zembrin {
namespace {

std::array<LabelControl*, kHolderBars> ChangeLabels(MainForm& form) {
  return {&form.标签_增减1, &form.标签_增减2, &form.标签_增减3,
          &form.标签_增减4, &form.标签_增减5, &form.标签_增减6};
}

void FillChart(MainForm& form, const HolderFigures& figures) {
  BarChartControl& chart = form.柱状图控件_明细;
  const std::array<HolderBar, kHolderBars> bars = HolderBarsOf(figures);
  // The page's classes first, then the derived ordinary holders in bar 0.
  for (const int b : {1, 2, 3, 4, 5, 0}) {
    chart.SetCurrentBar(b);
    chart.SetBarValue(bars[static_cast<std::size_t>(b)].value);
    chart.SetBarCaption(bars[static_cast<std::size_t>(b)].caption);
  }
}

void ShowChanges(MainForm& form, const HolderFigures& figures) {
  const std::array<LabelControl*, kHolderBars> labels = ChangeLabels(form);
  const std::array<Text, kHolderBars> changes = HolderChangeTexts(figures);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    labels[i]->SetCaption(changes[i]);
  }
  for (LabelControl* label : labels) {
    label->SetTextColour(SignColourOf(label->Caption()));
  }
}

void ShowNoData(MainForm& form) {
  BarChartControl& chart = form.柱状图控件_明细;
  for (int b = 0; b < kHolderBars; ++b) {
    chart.SetCurrentBar(b);
    chart.SetBarValue(0);
  }
  const Text& sorry = Gbk(u8"抱歉 暂无超赢数据提供!");
  if (HolderSiteLacksCode(StockCode(form))) {
    form.标签_明细.SetCaption(Gbk(u8"无此超赢数据"));
    ShowNotice(form, sorry);
  }
  form.标签_明细日期.SetCaption(sorry);
}

}  // namespace

QCoro::Task<> QueryHolderDetail(MainForm& form, QueryState& state, const SiteSettings& sites) {
  const QueryTicket ticket = state.Start(QueryKind::kHolderDetail);
  const std::optional<Text> code = CheckedStockCode(form);
  if (!code) co_return;
  const Text page = BytesToText(co_await FetchPage(
      SiteSettings::Url(sites.siteC, HolderPagePath(*code)), SupersededFetch(ticket)));
  if (!state.IsNewest(ticket)) co_return;
  ShowHolderFigures(form, ParseHolderPage(page));
}

void ShowHolderFigures(MainForm& form, const HolderFigures& figures) {
  form.标签_明细日期.SetCaption(JoinTexts(Gbk(u8"更新日期："), figures.date));
  form.标签_帐户类名.SetCaption(
      Gbk(u8"普  通        主  力        超大户        大  户        中  户        散  户"));
  if (!figures.complete) {
    ShowNoData(form);
    return;
  }
  FillChart(form, figures);
  ShowChanges(form, figures);
}

}  // namespace zembrin
