// SPDX-License-Identifier: GPL-3.0-or-later
// Tab page 1: the capital flow of the market's sectors.
#pragma once

#include "components/MainForm.h"
#include "pages/SectorPage.h"
#include "views/Messages.h"

namespace zembrin {

class SectorView {
 public:
  explicit SectorView(MainForm& form) : messages_(form), grid_(form.高级表格_板块) {}

  // The rows and their layout, or the message of a table that holds none. Once the real-time
  // board has been seen (`realTimeSeen`), column 2 keeps its real-time header for good.
  void Show(const SectorTable& table, bool& realTimeSeen);
  // Widths, alignments, colours and the designed headers.
  void Setup(bool realTimeSeen);

 private:
  Messages messages_;
  GridControl& grid_;
};

}  // namespace zembrin
