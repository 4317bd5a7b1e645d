#include "queries/StockClinic.h"

#include <array>
#include <cstddef>

#include "components/DirectionColours.h"
#include "components/Notice.h"
#include "queries/ClinicPage.h"
#include "queries/StockCode.h"
#include "text/Gbk.h"
#include "web/FetchPage.h"

namespace zembrin {
namespace {

constexpr int kClinicRows = 7;

void WriteLabelColumn(GridControl& grid) {
  const std::array<const Text*, kClinicRows> labels = {
      &Gbk(u8"成本定位"), &Gbk(u8"异动测度"), &Gbk(u8"持仓比重"), &Gbk(u8"时间之窗"),
      &Gbk(u8"强弱指标"), &Gbk(u8"趋势动向"), &Gbk(u8"支撑压力")};
  grid.SetRowCount(kClinicRows);
  grid.SetColumnWidth(0, 68);
  grid.SetColumnWidth(1, 355);
  grid.SetColumnWidth(2, 175);
  for (int row = 0; row < kClinicRows; ++row) {
    grid.SetCellText(row, 0, *labels[static_cast<std::size_t>(row)]);
  }
  grid.SetTextColour(0, 0, kClinicRows - 1, 0, kHeadingColour);
}

}  // namespace

void QueryStockClinic(MainForm& form, const SiteSettings& sites) {
  WriteLabelColumn(form.高级表格_个股门诊);
  if (!IsStockCode(StockCode(form))) {
    ShowNotice(form, Gbk(u8"输入的代码有误,请重新输入"));
    return;
  }
  const Text url =
      SiteSettings::Url(sites.siteB, JoinTexts("/quote/html/zj/", StockCode(form), ".html"));
  const Text page = BytesToText(FetchPage(url));
  ShowClinicCells(form, ClinicCellTexts(page));
}

void ShowClinicCells(MainForm& form, const TextArray& cellTexts) {
  const int count = CountOf(cellTexts);
  if (count < kMinClinicMatches) {
    ShowNotice(form, JoinTexts(Gbk(u8"暂无 ["), form.标签_股名显示.Caption(),
                               Gbk(u8"] 个股资讯,请稍后重试")));
    return;
  }
  // A short page fills the cells it has texts for; the others keep the previous stock's values.
  GridControl& grid = form.高级表格_个股门诊;
  for (const ClinicCell& cell : kClinicCells) {
    if (cell.match <= count) {
      grid.SetCellText(cell.row, cell.column, cellTexts[static_cast<std::size_t>(cell.match - 1)]);
    }
  }
}

}  // namespace zembrin
