// SPDX-License-Identifier: GPL-3.0-or-later
// Tab page 1: the capital flow of the market's sectors.
#pragma once

#include "components/MainForm.h"
#include "pages/SectorPage.h"
#include "sources/MarketSource.h"
#include "views/Messages.h"
#include "views/SectorGridModel.h"

namespace zembrin {

// The sector grid's tooltip for a ranking that broke off: "板块列表不全：已读 100 个，共 140 个"
// (without "，共 …" when the service gave no count); empty for a whole list.
Text PartialSectorsNote(const SectorTable& table);

class SectorView {
 public:
  explicit SectorView(MainForm& form)
      : messages_(form),
        grid_(form.高级表格_板块),
        frame_(form.外形框_板块),
        kind_(form.组合框_板块类别),
        period_(form.组合框_板块周期) {}

  // The rows, their layout and the source's own headers or the designed ones, or the message of
  // a table that holds none. Once the real-time board has been seen (`realTimeSeen`), column 2
  // keeps its real-time header for good.
  void Show(const SectorTable& table, bool& realTimeSeen);

  // The board choice is shown with the live source only; the grid's frame then starts below it,
  // and with the classic source it is back where the design puts it.
  void ShowBoardChoice(bool live);
  // The boards and days the two boxes name; the industry boards of today until chosen.
  SectorChoice Choice() const;
  void SetChoice(SectorChoice choice);

 private:
  Messages messages_;
  GridControl& grid_;
  Control& frame_;
  ComboControl& kind_;
  ComboControl& period_;
};

}  // namespace zembrin
