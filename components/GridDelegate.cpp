// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/GridDelegate.h"

#include <QPainter>
#include <QTextLayout>

#include "components/GridModel.h"

namespace zembrin {
namespace {

// The palette group for the selected colours: a disabled item takes Disabled whatever else its
// state says, otherwise an active window gives Normal and an inactive one Inactive.
QPalette::ColorGroup ColourGroupOf(const QStyleOptionViewItem& option) {
  if (!(option.state & QStyle::State_Enabled)) return QPalette::Disabled;
  return option.state & QStyle::State_Active ? QPalette::Normal : QPalette::Inactive;
}

// False as soon as the text holds a line feed, carriage return or Unicode line or paragraph
// separator; such a text goes to the style, because the path below lays out a single line.
bool OnOneLine(const QString& text) {
  for (const QChar c : text) {
    if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
      return false;
    }
  }
  return true;
}

}  // namespace

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
  // A model that is not a GridModel, or an option with no widget to take a style from, leaves the
  // whole cell to the base delegate.
  const auto* model = qobject_cast<const GridModel*>(index.model());
  const QWidget* view = option.widget;
  const QStyle* style = view != nullptr ? view->style() : nullptr;
  const QString text = model != nullptr ? model->TextAt(index.row(), index.column()) : QString();
  // The cell with the keyboard focus (one at most) keeps the style's focus frame as it is.
  if (model == nullptr || style == nullptr || (option.state & QStyle::State_HasFocus) ||
      !OnOneLine(text)) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  // The style's own margin, so that a fitting text lands on the pixels the style would give it.
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
  // For example, a focus-frame margin of 2 gives margin 3, so a 100-pixel-wide cell lays its text
  // out in 94 pixels.
  const QRect textRect = option.rect.adjusted(margin, 0, -margin, 0);
  const Qt::Alignment alignment = model->Alignment(index.row(), index.column());
  QTextLayout layout(text, option.font, painter->device());
  QTextOption textOption(QStyle::visualAlignment(option.direction, alignment));
  textOption.setWrapMode(QTextOption::NoWrap);  // so that a text too wide shows as one
  layout.setTextOption(textOption);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  // With NoWrap the one line takes the whole text, so its natural width below is the width of the
  // full text, not of what fits.
  if (line.isValid()) line.setLineWidth(textRect.width());
  layout.endLayout();
  // A text wider than the text rectangle goes to the style, which decides how an overflowing text
  // shows.
  if (line.isValid() && line.naturalTextWidth() > textRect.width()) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  const QPalette::ColorGroup group = ColourGroupOf(option);
  const bool selected = option.state & QStyle::State_Selected;
  // The highlight covers the whole cell, margins included, and is drawn before the text so the
  // text lands on top of it.
  if (selected) painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
  if (line.isValid()) {
    // Only the vertical placement is taken from this rectangle; the horizontal one is already in
    // the layout, whose text option carries the alignment across the line width.
    const QSize size(textRect.width(), static_cast<int>(line.height()));
    const QRect placed = QStyle::alignedRect(option.direction, alignment, size, textRect);
    painter->save();
    // Clipped to the cell, so that a line taller than the row cannot paint over its neighbours.
    painter->setClipRect(option.rect);
    painter->setPen(selected ? option.palette.color(group, QPalette::HighlightedText)
                             : model->Foreground(index.row(), index.column()));
    layout.draw(painter, QPointF(textRect.x(), placed.y()));
    painter->restore();
  }
}

}  // namespace zembrin
