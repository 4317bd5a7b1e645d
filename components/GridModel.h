// SPDX-License-Identifier: GPL-3.0-or-later
// What a designed grid shows, as a table model: a view's typed model over its page value says
// per role what each cell shows (its text, colour, alignment, tooltip) and the number it stands
// for (the sort role), so that a column sorts by its numbers and not by their texts. The base
// is the grid as the design makes it: its rows and columns, empty, in the grid's text colour.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <optional>
#include <vector>

namespace zembrin {

class GridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // What a cell sorts by: its number, else its text.
  static constexpr int kSortRole = Qt::UserRole + 1;

  GridModel(QObject* parent, QColor textColour, int rows, int columns);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const final;

  // Per role, for any row and column: outside the table a cell is empty, left-aligned and in
  // the grid's text colour.
  QString TextAt(int row, int column) const;
  QColor Foreground(int row, int column) const;
  Qt::Alignment Alignment(int row, int column) const;
  QString ToolTip(int row, int column) const;
  std::optional<double> Number(int row, int column) const;
  QColor TextColour() const { return textColour_; }

  // A row or column that stays keeps what it shows; new ones start as the model says.
  void Resize(int rows, int columns);

 protected:
  bool Inside(int row, int column) const;
  // Runs `change` (a new page value) and tells the grid of the cells that show anything
  // different after it, so that it repaints those alone, as few as a new value really changes.
  template <typename Change>
  void ChangeCells(Change change) {
    const std::vector<CellLook> before = Looks();
    change();
    TellChanges(before);
  }
  // The cells of a model's own, inside the table. The base's grid is empty.
  virtual QString DisplayOf(int row, int column) const;
  virtual std::optional<QColor> ForegroundOf(int row, int column) const;  // none: text colour
  virtual Qt::Alignment AlignmentOf(int row, int column) const;
  virtual QString ToolTipOf(int row, int column) const;
  virtual std::optional<double> NumberOf(int row, int column) const;
  // Told before the counts change, with the new ones, so that a model can shape its own rows.
  virtual void Reshaping(int rows, int columns);

 private:
  struct CellLook {
    QString text;
    QString toolTip;
    QRgb colour;
    Qt::Alignment alignment;
    friend bool operator==(const CellLook&, const CellLook&) = default;
  };
  CellLook LookAt(int row, int column) const;
  std::vector<CellLook> Looks() const;  // row after row
  void TellChanges(const std::vector<CellLook>& before);

  QColor textColour_;
  int rows_ = 0;
  int columns_ = 0;
};

}  // namespace zembrin
