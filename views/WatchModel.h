// SPDX-License-Identifier: GPL-3.0-or-later
// The watchlist grid's model: one row per watched code in the list's order, holding the numbers
// of the code's last quote; texts are made per display role and the numbers are given under
// kSortRole, so that a sort proxy orders by value, not by text.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "components/Controls.h"
#include "pages/WatchList.h"
#include "views/RowTableModel.h"

namespace zembrin {

struct WatchRow {
  enum class State {
    kWaiting,  // nothing asked yet
    kFresh,    // the last refresh answered it
    kStale,    // the last refresh did not; its last figures stand
    kUnknown,  // the service does not know it, or has never answered it
  };
  Text code;
  std::optional<WatchQuote> quote;  // the newest figures, kept when later refreshes miss it
  long long receivedAt = 0;         // unix seconds the figures arrived
  State state = State::kWaiting;
};

class WatchModel : public RowTableModel<WatchRow> {
 public:
  enum Column {
    kCode,
    kName,
    kPrice,
    kChangePercent,
    kMainNet,
    kMainPercent,
    kSuperLargeNet,
    kMainNet5Day,
    kTime,
    kColumnCount
  };

  explicit WatchModel(QObject* parent = nullptr);

  // The rows become `codes` in their order; a code kept keeps its figures.
  void SetCodes(const std::vector<Text>& codes);
  // One refresh's answer for `asked`, received at `now` (unix seconds): quoted codes are fresh,
  // codes left out stale when they had figures, else unknown (or still waiting when a request
  // failed, which says nothing of the code).
  void Apply(const WatchBatch& batch, const std::vector<Text>& asked, long long now);
  // The newest quote time among the rows (the time of the last data), 0 when none.
  long long NewestTime() const;

  // Told when rows are dropped elsewhere in the grid: the rows (list positions) and the
  // position they go before. The list decides and calls SetCodes.
  void SetMoveHandler(std::function<void(std::vector<std::size_t>, std::size_t)> handler) {
    moveHandler_ = std::move(handler);
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                    const QModelIndex& parent) override;
  Qt::DropActions supportedDropActions() const override;
  Qt::DropActions supportedDragActions() const override;

 private:
  QVariant Cell(const WatchRow& row, const QModelIndex& index, int role) const override;
  const Text& CodeOf(const WatchRow& row) const override { return row.code; }
  QVariant Display(const WatchRow& row, int column) const;
  QVariant SortValue(const WatchRow& row, int column) const;
  QVariant Foreground(const WatchRow& row, int column) const;
  QVariant ToolTip(const WatchRow& row) const;

  long long now_ = 0;  // of the last refresh, which decides how times are written
  std::function<void(std::vector<std::size_t>, std::size_t)> moveHandler_;
};

// The text colour of a figure's direction: red above 0, sky blue below, silver for 0 or none.
Colour FigureDirectionColour(const Figure& figure);
// "12.34" two places; "--" for an empty figure.
QString WatchFigureText(const Figure& figure);
// Yuan in 万元 with two places.
QString WatchWanText(const Figure& yuan);
// "1.23%".
QString WatchPercentText(const Figure& percent);
// "HH:MM:SS" China time; "YYYY-MM-DD HH:MM:SS" when not of `today`'s China date.
QString WatchTimeText(long long unixSeconds, long long now);

}  // namespace zembrin
