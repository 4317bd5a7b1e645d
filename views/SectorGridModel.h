// SPDX-License-Identifier: GPL-3.0-or-later
// The sector grid as a typed model: the header row, then one board a row, each figure coloured
// by its sign and sorted by its number.
#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "components/GridModel.h"
#include "pages/SectorPage.h"
#include "views/FiguredRows.h"

namespace zembrin {

using SectorHeaders = std::array<QString, kSectorColumns>;

class SectorGridModel : public GridModel {
 public:
  SectorGridModel(QColor textColour, int rows, int columns);

  // The rows of a ranking into grid rows 1 on, with the header row and its tooltip (the note of
  // a ranking that broke off, over every header cell). `liveNames`: a board's name is its own
  // tooltip, as a live board's name can be longer than its column.
  void Show(const std::vector<SectorRow>& rows, const SectorHeaders& headers,
            const QString& headerToolTip, bool liveNames);

 protected:
  QString DisplayOf(int row, int column) const override;
  std::optional<QColor> ForegroundOf(int row, int column) const override;
  Qt::Alignment AlignmentOf(int row, int column) const override;
  QString ToolTipOf(int row, int column) const override;
  std::optional<double> NumberOf(int row, int column) const override;
  void Reshaping(int rows, int columns) override;

 private:
  FiguredRows<FiguredRow<kSectorColumns>> rows_;  // row 0 is the header row
  bool laidOut_ = false;                          // once a ranking has been shown
};

}  // namespace zembrin
