// SPDX-License-Identifier: GPL-3.0-or-later
// Everything the account board may write, marked before a run and read back after it, so that a
// test sees both what changed and what must not have.
#pragma once

#include <string>
#include <vector>

#include "components/MainForm.h"
#include "pages/AccountPost.h"
#include "queries/QueryState.h"
#include "tests/bulletin/BulletinPages.h"
#include "views/TradeView.h"

namespace zembrin::testing {

inline constexpr int kTradeRows = 9;
inline constexpr int kTradeColumns = 7;
inline constexpr Colour kMarkColour = 0x123456;
inline constexpr Colour kGainColour = 0x5050FF;
inline constexpr Colour kOtherColour = 0xF4E202;

inline std::vector<LabelControl*> AccountLabels(MainForm& form) {
  return {&form.标签_启动资金, &form.标签_帐户资金, &form.标签_市值,    &form.标签_盈亏额,
          &form.标签_盈亏比,   &form.标签_余额,     &form.标签_帐户备用};
}

inline std::string MarkOfCell(int row, int column) {
  return "old " + std::to_string(row) + "," + std::to_string(column);
}

// Recognisable old values in every control the board writes; the refresh tag is left alone.
inline void MarkBoard(MainForm& form) {
  form.简单超文本框_通告.SetContent("old notice");
  form.简单超文本框_通告.SetWidth(77);
  int n = 0;
  for (LabelControl* label : AccountLabels(form)) {
    label->SetCaption("old label " + std::to_string(++n));
    label->SetTextColour(kMarkColour);
  }
  // The trade columns, through the grid's view: the titles and the spare column are the view's.
  std::vector<TextArray> trades;
  for (int column = 1; column <= kShownTrades; ++column) {
    TextArray& fields = trades.emplace_back();
    for (int row = 0; row < kTradeRows; ++row) fields.push_back(MarkOfCell(row, column));
  }
  TradeView(form).Show(trades);
}

// The labels and the trade grid, one readable line per property.
inline std::vector<std::string> AccountState(MainForm& form) {
  std::vector<std::string> state;
  for (LabelControl* label : AccountLabels(form)) {
    state.push_back("label: " + Shown(label->Caption()) + " colour " +
                    std::to_string(label->TextColour()));
  }
  for (int row = 0; row < kTradeRows; ++row) {
    for (int column = 0; column < kTradeColumns; ++column) {
      state.push_back("cell " + std::to_string(row) + "," + std::to_string(column) + ": " +
                      Shown(form.高级表格_交易.CellText(row, column)));
    }
  }
  return state;
}

// The notice, the switch and the account.
inline std::vector<std::string> BoardState(MainForm& form, const QueryState& found) {
  std::vector<std::string> state{
      "notice: " + Shown(form.简单超文本框_通告.Content()),
      "notice width: " + std::to_string(form.简单超文本框_通告.Width()),
      std::string("account open: ") + (found.account.open ? "yes" : "no")};
  for (std::string& line : AccountState(form)) state.push_back(std::move(line));
  return state;
}

inline std::vector<std::string> TradeColumn(MainForm& form, int column) {
  std::vector<std::string> cells;
  for (int row = 0; row < kTradeRows; ++row) {
    cells.push_back(Shown(form.高级表格_交易.CellText(row, column)));
  }
  return cells;
}

// A column as MarkBoard left it: the titles' column and the spare one are left empty.
inline std::vector<std::string> MarkedColumn(int column) {
  const bool marked = column >= 1 && column <= kShownTrades;
  std::vector<std::string> cells;
  for (int row = 0; row < kTradeRows; ++row) {
    cells.push_back(marked ? MarkOfCell(row, column) : std::string());
  }
  return cells;
}

inline std::vector<std::string> LabelCaptions(MainForm& form) {
  std::vector<std::string> captions;
  for (LabelControl* label : AccountLabels(form)) captions.push_back(Shown(label->Caption()));
  return captions;
}

}  // namespace zembrin::testing
