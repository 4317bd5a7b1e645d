// SPDX-License-Identifier: GPL-3.0-or-later
// How a grid paints its cells. A cell whose text fits on one line (nearly every cell of a market
// grid) is laid out once and drawn as the style would draw it; the style lays such a text out
// three times over, which made painting the flow grid most of what a query cost. A text that
// does not fit, the cell with the keyboard focus, and a model that is not a grid's are drawn by
// the style as before.
#pragma once

#include <QStyledItemDelegate>

namespace zembrin {

class GridDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
};

}  // namespace zembrin
