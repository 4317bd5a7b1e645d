// SPDX-License-Identifier: GPL-3.0-or-later
// Tab page 2: the stock clinic grid, row labels and two value columns.
#pragma once

#include <array>

#include "components/MainForm.h"
#include "pages/ClinicPage.h"
#include "views/Messages.h"

namespace zembrin {

class ClinicView {
 public:
  explicit ClinicView(MainForm& form) : messages_(form), grid_(form.高级表格_个股门诊) {}

  // The designed row labels and column widths, written as the query starts.
  void ShowLabels();
  // The table's cells, and its own labels when it has them; without an evaluation the no-data
  // message naming `stockName`. The cost line's two values go to `costs` as shown.
  void Show(const ClinicTable& table, const Text& stockName, std::array<Text, 2>& costs);

 private:
  Messages messages_;
  GridControl& grid_;
};

}  // namespace zembrin
