// SPDX-License-Identifier: GPL-3.0-or-later
// The capital-flow page: the flow grid with its summary row, the six summary labels, the trend
// grid's headers and the trade grid's titles, and the controls that choose what the flow query
// asks for.
#pragma once

#include <array>

#include "components/MainForm.h"
#include "pages/FlowTable.h"
#include "sources/MarketSource.h"
#include "text/Text.h"
#include "views/FlowGridModel.h"
#include "views/Messages.h"

namespace zembrin {

// With fewer rows the grid is padded to this many, summary row and empty rows included.
inline constexpr int kMinimumFlowRows = 12;

// Where the trend grid's columns lie, for the net-flow chart drawn over it.
struct TrendLayout {
  int columns = 0;     // one per shown flow row; 0 while no flow page has laid it out
  int extraWidth = 0;  // added to column 0, and so to every point of the chart
  friend bool operator==(const TrendLayout&, const TrendLayout&) = default;
};

// The text the flow grid shows at (row, column) for a result: a row's cell, the summary row's
// caption and totals, or nothing.
Text FlowGridText(const FlowResult& flow, int row, int column);
// Whether the figure at (row, column) falls: the colour of its cell.
bool FlowGridFalls(const FlowResult& flow, int row, int column);
// A live amount's full figure in yuan, the tooltip of its cell; empty for any other cell.
Text AmountToolTip(const PageCell* cell);
// The grid holds a live source's amounts in 万元, whose texts carry their unit.
bool HoldsAmounts(const FlowResult& flow);

class FlowView {
 public:
  explicit FlowView(MainForm& form);

  // The question the page's buttons and day choice ask about `code`.
  FlowQuestion Question(Text code) const;
  bool HistorySelected() const;

  // Widths, alignments, colours and the designed headers of the three grids, in the mode the
  // radio buttons select. Runs at window creation.
  void SetupGrids();

  // The grid filled with the table's rows and its summary row, kept in `shown`; or, for a table
  // without shown rows, the message that ends the query (the grid cut to its rows). True when
  // the query goes on.
  bool ShowRows(const FlowTable& table, FlowResult& shown);

  // Lays the grids out again with the source's own headers (or the designed ones), colours the
  // flow grid's numbers by sign and fills the six summary labels and their heading from the
  // result the grid shows. Runs after every flow query that found data.
  void ShowSummary(const FlowResult& flow, const FlowTable& table);

  // The trend grid: one column per shown flow row, headed by the flow result's dates (or times)
  // from the last row upward, and its widths. Nothing without two shown rows.
  void PrepareTrendGrid(const FlowResult& flow, TrendLayout& layout);

  // The day choice of the history: the live source adds 120 and 250 days after the six classic
  // windows, which stay exactly as they are; back in classic a long window falls to 60 days.
  void ShowDayRanges(bool live);
  // As the window starts: the history over the designed day range.
  void StartInHistory();
  // The day choice counts for the history alone: shut while real time is chosen.
  void EnableDayRanges(bool enabled);

 private:
  void ShowRunningSums(const FlowResult& flow);
  void LayOut(const FlowHeaders& headers);

  Messages messages_;
  GridControl& flow_;
  GridControl& trend_;
  GridControl& trade_;
  std::array<LabelControl*, 6> summaryLabels_;
  LabelControl& summaryHeading_;
  RadioControl& history_;
  const RadioControl& realTime_;
  ComboControl& days_;
};

}  // namespace zembrin
