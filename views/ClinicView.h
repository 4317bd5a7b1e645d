// SPDX-License-Identifier: GPL-3.0-or-later
// Tab page 2: the stock clinic grid, row labels and two value columns.
#pragma once

#include <QString>
#include <array>
#include <vector>

#include "components/GridModel.h"

#include "components/MainForm.h"
#include "pages/ClinicPage.h"
#include "views/Messages.h"

namespace zembrin {

// The row labels down column 0 in the heading colour, the two value columns beside them. A value
// the last table lacked keeps what the grid showed.
class ClinicGridModel : public GridModel {
 public:
  ClinicGridModel(QColor textColour, int rows, int columns);

  void ShowLabels(const std::array<Text, kClinicRows>& labels);
  void ShowValues(const ClinicTable& table);

 protected:
  QString DisplayOf(int row, int column) const override;
  std::optional<QColor> ForegroundOf(int row, int column) const override;
  void Reshaping(int rows, int columns) override;

 private:
  struct Row {
    QString label;
    bool heading = false;
    std::array<QString, 2> values;
  };
  std::vector<Row> rows_;
};

class ClinicView {
 public:
  explicit ClinicView(MainForm& form);

  // The designed row labels and column widths, written as the query starts.
  void ShowLabels();
  // The table's cells, and its own labels when it has them; without an evaluation the no-data
  // message naming `stockName`. The cost line's two values go to `costs` as shown.
  void Show(const ClinicTable& table, const Text& stockName, std::array<Text, 2>& costs);

 private:
  Messages messages_;
  GridControl& grid_;
  ClinicGridModel& Model();  // made when first written: a view may come and go unused
};

}  // namespace zembrin
