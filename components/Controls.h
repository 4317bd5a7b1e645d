// SPDX-License-Identifier: GPL-3.0-or-later
// Adapters that let the program speak its own terms to the window's controls: captions and
// tags as GBK Text, colours as 0x00BBGGRR. Queries see only these, never a raw Qt call.
//
// Every operation is safe on any row, column or index: a query may find a grid resized by a
// handler that ran while it waited for a page (reading outside gives the empty text, writing
// outside is clipped).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "text/Text.h"

class QWidget;
class QTimer;

namespace zembrin {

using Colour = std::uint32_t;  // 0x00BBGGRR, red in the low byte

class GridModel;

class Control {
 public:
  explicit Control(QWidget* widget = nullptr) : widget_(widget) {}
  QWidget* Widget() const { return widget_; }

  int Left() const;
  void SetLeft(int left);
  int Top() const;
  void SetTop(int top);
  int Width() const;
  void SetWidth(int width);
  int Height() const;
  void SetHeight(int height);
  const Text& Tag() const { return tag_; }
  void SetTag(std::string_view tag) { tag_ = Text(tag); }
  bool Visible() const;  // the control's own visible property, whatever its container shows
  void SetVisible(bool visible);
  bool Disabled() const;
  void SetDisabled(bool disabled);
  void GiveFocus();
  Text ToolTip() const;
  void SetToolTip(std::string_view tip);  // GBK; empty removes it

 protected:
  QWidget* widget_;

 private:
  Text tag_;
};

class WindowControl : public Control {
 public:
  using Control::Control;
  Text Caption() const;
};

// Labels, transparent labels and line labels.
class LabelControl : public Control {
 public:
  using Control::Control;
  Text Caption() const;
  void SetCaption(std::string_view caption);
  Colour TextColour() const;
  void SetTextColour(Colour colour);
};

class ButtonControl : public Control {
 public:
  using Control::Control;
  Text Caption() const;
};

class EditControl : public Control {
 public:
  using Control::Control;
  Text Content() const;
  void SetContent(std::string_view content);
};

class ComboControl : public Control {
 public:
  using Control::Control;
  int CurrentSelection() const;  // -1 when nothing is selected
  void SetCurrentSelection(int index);
  int ItemCount() const;
  Text ItemText(int index) const;
  int ItemValue(int index) const;                  // 0 outside the items
  void AddItem(std::string_view text, int value);  // at the end; text is GBK
  void RemoveItem(int index);                      // nothing outside the items
};

class RadioControl : public Control {
 public:
  using Control::Control;
  bool Selected() const;
  void SetSelected(bool selected);
};

class TabControl : public Control {
 public:
  using Control::Control;
  int CurrentPage() const;
  void SetCurrentPage(int page);
  bool PageHidden(int page) const;
  void SetPageHidden(int page, bool hidden);
  Text PageCaption(int page) const;
};

// A hypertext box: renders a fragment of markup with its style sheet, never loading anything.
class HyperTextControl : public Control {
 public:
  using Control::Control;
  const Bytes& Content() const { return content_; }
  void SetContent(std::string_view markup);  // GBK markup

 private:
  Bytes content_;
};

// The bar chart: one current bar, whose value and caption are read and written.
class BarChartControl : public Control {
 public:
  using Control::Control;
  int CurrentBar() const;
  void SetCurrentBar(int bar);
  double BarValue() const;
  void SetBarValue(double value);
  Text BarCaption() const;
  void SetBarCaption(std::string_view caption);
};

class TimerControl {
 public:
  explicit TimerControl(QTimer* timer = nullptr) : timer_(timer) {}
  QTimer* Timer() const { return timer_; }
  int Period() const;
  void SetPeriod(int milliseconds);

 private:
  QTimer* timer_;
};

// How a label's caption or a grid cell's text sits across its box.
enum class TextAlign { kLeft, kCentre, kRight };

// A grid of text cells; row 0 is an ordinary cell row (the callers put their titles there).
// A block is first row, first column, last row, last column, all inclusive, clipped to the grid.
// A designed grid: its geometry, and what it shows read back through its model. What it shows
// is written by the grid's view, through the typed model the view gives it.
class GridControl : public Control {
 public:
  using Control::Control;

  GridModel* Model() const;         // none without a grid
  void SetModel(GridModel* model);  // the grid takes it as its own

  Text CellText(int row, int column) const;
  std::optional<double> CellNumber(int row, int column) const;  // none: a text cell
  Text CellToolTip(int row, int column) const;
  Colour CellTextColour(int row, int column) const;
  TextAlign CellAlignment(int row, int column) const;  // kLeft unless the model says otherwise

  void SetRowHeight(int row, int pixels);
  int RowHeight(int row) const;
  void SetColumnWidth(int column, int pixels);
  int ColumnWidth(int column) const;
  int DefaultColumnWidth() const;
  void SetDefaultColumnWidth(int pixels);  // every column not set by itself

  int RowCount() const;
  void SetRowCount(int rows);
  int ColumnCount() const;
  void SetColumnCount(int columns);

  void Redraw();
  QWidget* Viewport() const;  // the surface the grid paints on (the curve painter draws there)
};

}  // namespace zembrin
