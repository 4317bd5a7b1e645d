// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/ClinicView.h"

#include <algorithm>
#include <cstddef>

#include "components/QtBridge.h"

#include "components/DirectionColours.h"
#include "text/Gbk.h"
#include "views/TypedGrid.h"

namespace zembrin {
namespace {

// Cost row.
constexpr int kCostRow = 0;  // its two values are the cost lines of the net-flow chart

}  // namespace

ClinicGridModel::ClinicGridModel(QColor textColour, int rows, int columns)
    : GridModel(nullptr, textColour, rows, columns), rows_(static_cast<std::size_t>(rows)) {}

void ClinicGridModel::ShowLabels(const std::array<Text, kClinicRows>& labels) {
  ChangeCells([&] {
    // Only as many rows as the model holds are labelled, and any further labels are ignored. Each
    // labelled row also gets the heading colour.
    for (int row = 0; row < std::min(kClinicRows, CountOf(rows_)); ++row) {
      Row& labelled = rows_[static_cast<std::size_t>(row)];
      labelled.label = GbkToQString(labels[static_cast<std::size_t>(row)]);
      labelled.heading = true;
    }
  });
}

void ClinicGridModel::ShowValues(const ClinicTable& table) {
  ChangeCells([&] {
    for (int row = 0; row < std::min(kClinicRows, CountOf(rows_)); ++row) {
      for (std::size_t at = 0; at < 2; ++at) {
        const std::optional<Text>& cell = table.cells[static_cast<std::size_t>(row)][at];
        // An absent cell keeps the text already shown, so a partial table changes only the cells
        // it carries.
        if (cell) rows_[static_cast<std::size_t>(row)].values[at] = GbkToQString(*cell);
      }
    }
  });
}

QString ClinicGridModel::DisplayOf(int row, int column) const {
  // A row past the model or a column past 2 shows nothing. Column 0 is the label, and columns 1
  // and 2 are values[0] and values[1].
  if (row >= CountOf(rows_) || column > 2) return {};
  const Row& at = rows_[static_cast<std::size_t>(row)];
  return column == 0 ? at.label : at.values[static_cast<std::size_t>(column - 1)];
}

std::optional<QColor> ClinicGridModel::ForegroundOf(int row, int column) const {
  const bool heading =
      column == 0 && row < CountOf(rows_) && rows_[static_cast<std::size_t>(row)].heading;
  // Only the label column of labelled rows gets the heading colour; nullopt leaves the model's own
  // text colour.
  return heading ? std::optional<QColor>(ColourToQColor(kHeadingColour)) : std::nullopt;
}

void ClinicGridModel::Reshaping(int rows, int) {
  // Added rows start empty and unlabelled.
  rows_.resize(static_cast<std::size_t>(rows));
}

ClinicView::ClinicView(MainForm& form) : messages_(form), grid_(form.高级表格_个股门诊) {}

ClinicGridModel& ClinicView::Model() {
  return TypedModel<ClinicGridModel>(grid_);
}

void ClinicView::ShowLabels() {
  // ShowLabels writes only as many rows as the model holds, so the row count is set first.
  grid_.SetRowCount(kClinicRows);
  Model().ShowLabels({Gbk(u8"成本定位"), Gbk(u8"异动测度"), Gbk(u8"持仓比重"), Gbk(u8"时间之窗"),
                      Gbk(u8"强弱指标"), Gbk(u8"趋势动向"), Gbk(u8"支撑压力")});
  grid_.SetColumnWidth(0, 68);
  grid_.SetColumnWidth(1, 355);
  grid_.SetColumnWidth(2, 175);
}

void ClinicView::Show(const ClinicTable& table, const Text& stockName, std::array<Text, 2>& costs) {
  // Without a table, only a message is shown; the grid and the costs keep what they had.
  if (!table.found) {
    messages_.Show(JoinTexts(Gbk(u8"暂无 ["), stockName, Gbk(u8"] 个股资讯,请稍后重试")));
    return;
  }
  // Labels in the table replace the ones shown; otherwise the labels already in the grid stay.
  if (table.labels) {
    grid_.SetRowCount(kClinicRows);
    Model().ShowLabels(*table.labels);
  }
  Model().ShowValues(table);
  // costs is both in and out: each side is overwritten only when the cost row has that cell, so a
  // missing one keeps the earlier cost line.
  for (std::size_t at = 0; at < costs.size(); ++at) {
    if (table.cells[kCostRow][at]) costs[at] = *table.cells[kCostRow][at];
  }
}

}  // namespace zembrin
