// SPDX-License-Identifier: GPL-3.0-or-later
// The cells of a grid as a table model: each cell's text (the display role), its colour and
// alignment, its tooltip, and the number it stands for when it has one (the sort role), so that
// a view can sort a column by its numbers and not by their texts.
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

  GridModel(QObject* parent, QColor textColour);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // Writes outside the table are clipped; reads outside give the defaults.
  void SetText(int row, int column, const QString& text);
  void SetFigure(int row, int column, const QString& text, double number);
  void SetToolTip(int row, int column, const QString& toolTip);
  void SetForeground(int row, int column, const QColor& colour);
  void SetAlignment(int row, int column, Qt::Alignment alignment);
  QString Text(int row, int column) const;
  QColor Foreground(int row, int column) const;
  Qt::Alignment Alignment(int row, int column) const;
  std::optional<double> Number(int row, int column) const;

  void Resize(int rows, int columns);

 private:
  struct Cell {
    QString text;
    QString toolTip;
    std::optional<double> number;
    std::optional<QColor> foreground;  // none: the grid's text colour
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
  };
  bool Inside(int row, int column) const;
  Cell& At(int row, int column);
  const Cell& At(int row, int column) const;
  void Changed(int row, int column, int role);
  std::vector<Cell> Relaid(int rows, int columns);  // the cells in a table of that size

  QColor textColour_;
  int rows_ = 0;
  int columns_ = 0;
  std::vector<Cell> cells_;  // row after row
};

}  // namespace zembrin
