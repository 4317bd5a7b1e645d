// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/Controls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QVariant>

#include "components/BarChartWidget.h"
#include "components/DesignTabWidget.h"
#include "components/GridModel.h"
#include "components/GridWidget.h"
#include "components/HyperTextWidget.h"
#include "components/QtBridge.h"
#include "text/NoticeMarkup.h"

namespace zembrin {
namespace {

// A label keeps the exact bytes of its caption: text from a page that GBK cannot show
// unchanged must still read back as written.
constexpr const char* kCaptionBytes = "zembrinCaption";

// Adapters that read and write Qt widgets in the program's own terms. Each control holds a QWidget
// pointer that may be null, and As narrows it with qobject_cast, which gives nullptr for a missing
// widget or one of another class. In that case the call answers a neutral value (0, -1, an empty
// Text or false) and ignores writes, so a control never fails on an absent or wrong widget. Text
// crosses between GBK Text and QString through GbkToQString and QStringToGbk, and colours through
// ColourToQColor and QColorToColour. Calls that take an index check its range before touching Qt.
// Grid reads go through the model that the grid widget holds.
template <typename Widget>
Widget* As(QWidget* widget) {
  return qobject_cast<Widget*>(widget);
}

}  // namespace

// Control -----------------------------------------------------------------------------------

int Control::Left() const {
  // Geometry is the widget's position and size within its parent, so a control without a widget
  // reads as a zero box at 0,0. Each setter changes one coordinate and keeps the other, e.g.
  // SetLeft(40) on a widget at (10,20) moves it to (40,20).
  return widget_ ? widget_->x() : 0;
}
void Control::SetLeft(int left) {
  if (widget_) widget_->move(left, widget_->y());
}
int Control::Top() const {
  return widget_ ? widget_->y() : 0;
}
void Control::SetTop(int top) {
  if (widget_) widget_->move(widget_->x(), top);
}
int Control::Width() const {
  return widget_ ? widget_->width() : 0;
}
void Control::SetWidth(int width) {
  if (widget_) widget_->resize(width, widget_->height());
}
int Control::Height() const {
  return widget_ ? widget_->height() : 0;
}
void Control::SetHeight(int height) {
  if (widget_) widget_->resize(widget_->width(), height);
}
bool Control::Visible() const {
  return widget_ && !widget_->isHidden();
}
void Control::SetVisible(bool visible) {
  if (widget_) widget_->setVisible(visible);
}
bool Control::Disabled() const {
  // WA_ForceDisabled is set only by disabling this widget itself, not by a disabled parent. So
  // this reports the control's own setting even when its container greys it out, and it is false
  // without a widget.
  return widget_ && widget_->testAttribute(Qt::WA_ForceDisabled);
}
void Control::SetDisabled(bool disabled) {
  if (widget_) widget_->setDisabled(disabled);
}
void Control::GiveFocus() {
  if (widget_) widget_->setFocus(Qt::OtherFocusReason);
}
Text Control::ToolTip() const {
  return widget_ ? QStringToGbk(widget_->toolTip()) : Text();
}
void Control::SetToolTip(std::string_view tip) {
  if (widget_) widget_->setToolTip(GbkToQString(tip));
}

Text WindowControl::Caption() const {
  // A window's caption is its window title, converted to GBK.
  return widget_ ? QStringToGbk(widget_->windowTitle()) : Text();
}

// Labels ------------------------------------------------------------------------------------

Text LabelControl::Caption() const {
  if (!widget_) return {};
  // The stored bytes win over the label's text, so SetCaption's input reads back byte for byte. A
  // label whose caption was never set through SetCaption has no such property and falls back to
  // converting its displayed QString.
  const QVariant bytes = widget_->property(kCaptionBytes);
  if (bytes.isValid()) return bytes.toByteArray().toStdString();
  const auto* label = As<QLabel>(widget_);
  return label ? QStringToGbk(label->text()) : Text();
}

void LabelControl::SetCaption(std::string_view caption) {
  auto* label = As<QLabel>(widget_);
  if (!label) return;
  // The raw bytes are stored before the text is shown, so Caption can return them even where the
  // GBK-to-QString conversion cannot round-trip them.
  label->setProperty(kCaptionBytes,
                     QByteArray(caption.data(), static_cast<qsizetype>(caption.size())));
  label->setText(GbkToQString(caption));
}

Colour LabelControl::TextColour() const {
  // The text colour is the palette's WindowText role; 0 is returned without a widget.
  return widget_ ? QColorToColour(widget_->palette().color(QPalette::WindowText)) : 0;
}

void LabelControl::SetTextColour(Colour colour) {
  if (!widget_) return;
  // The palette is copied, changed in one role and set back, so every other role the widget had
  // stays as it was.
  QPalette colours = widget_->palette();
  colours.setColor(QPalette::WindowText, ColourToQColor(colour));
  widget_->setPalette(colours);
}

Text ButtonControl::Caption() const {
  // Casting to QAbstractButton makes any button class answer, whether push, check or radio.
  const auto* button = As<QAbstractButton>(widget_);
  return button ? QStringToGbk(button->text()) : Text();
}

// Edit box, drop-down list, radio button ----------------------------------------------------

Text EditControl::Content() const {
  // Only a QLineEdit has content here; any other widget gives an empty text and ignores
  // SetContent.
  const auto* edit = As<QLineEdit>(widget_);
  return edit ? QStringToGbk(edit->text()) : Text();
}

void EditControl::SetContent(std::string_view content) {
  if (auto* edit = As<QLineEdit>(widget_)) edit->setText(GbkToQString(content));
}

int ComboControl::CurrentSelection() const {
  const auto* combo = As<QComboBox>(widget_);
  return combo ? combo->currentIndex() : -1;
}

void ComboControl::SetCurrentSelection(int index) {
  auto* combo = As<QComboBox>(widget_);
  // -1 is accepted and lets QComboBox clear the selection; any other index outside the items is
  // ignored. Example: with 3 items, 2 selects the last one, 3 does nothing and -1 leaves nothing
  // selected.
  if (combo && index >= -1 && index < combo->count()) combo->setCurrentIndex(index);
}

int ComboControl::ItemCount() const {
  const auto* combo = As<QComboBox>(widget_);
  return combo ? combo->count() : 0;
}

Text ComboControl::ItemText(int index) const {
  const auto* combo = As<QComboBox>(widget_);
  return combo && index >= 0 && index < combo->count() ? QStringToGbk(combo->itemText(index))
                                                       : Text();
}

int ComboControl::ItemValue(int index) const {
  const auto* combo = As<QComboBox>(widget_);
  // The value is the item data stored by AddItem, read back as an int.
  return combo && index >= 0 && index < combo->count() ? combo->itemData(index).toInt() : 0;
}

void ComboControl::AddItem(std::string_view text, int value) {
  // The value is kept as the item's data, which is where ItemValue finds it.
  if (auto* combo = As<QComboBox>(widget_)) combo->addItem(GbkToQString(text), value);
}

void ComboControl::RemoveItem(int index) {
  auto* combo = As<QComboBox>(widget_);
  if (combo && index >= 0 && index < combo->count()) combo->removeItem(index);
}

bool RadioControl::Selected() const {
  const auto* radio = As<QRadioButton>(widget_);
  return radio && radio->isChecked();
}

void RadioControl::SetSelected(bool selected) {
  auto* radio = As<QRadioButton>(widget_);
  if (!radio) return;
  // An exclusive button cannot be cleared by itself; the group may end with none selected.
  const bool exclusive = radio->autoExclusive();
  // Exclusivity is lifted only when clearing. When selecting, it stays on, so Qt unchecks the
  // other auto-exclusive buttons in the same parent.
  if (!selected) radio->setAutoExclusive(false);
  radio->setChecked(selected);
  // The earlier setting is restored either way, so later user clicks keep their group behaviour.
  radio->setAutoExclusive(exclusive);
}

// Tab control -------------------------------------------------------------------------------

int TabControl::CurrentPage() const {
  const auto* tabs = As<DesignTabWidget>(widget_);
  // The tab calls forward to DesignTabWidget, which range-checks the page itself. A page change
  // made here is not reported as a user change.
  return tabs ? tabs->CurrentPage() : -1;
}

void TabControl::SetCurrentPage(int page) {
  if (auto* tabs = As<DesignTabWidget>(widget_)) tabs->SetCurrentPage(page);
}

bool TabControl::PageHidden(int page) const {
  const auto* tabs = As<DesignTabWidget>(widget_);
  return tabs && tabs->PageHidden(page);
}

void TabControl::SetPageHidden(int page, bool hidden) {
  if (auto* tabs = As<DesignTabWidget>(widget_)) tabs->SetPageHidden(page, hidden);
}

Text TabControl::PageCaption(int page) const {
  const auto* tabs = As<DesignTabWidget>(widget_);
  return tabs ? QStringToGbk(tabs->PageCaption(page)) : Text();
}

// Hypertext box, bar chart, timer -----------------------------------------------------------

void HyperTextControl::SetContent(std::string_view markup) {
  // The raw markup is kept whether or not a widget exists, so Content returns it exactly as given.
  // Only the displayed copy is sanitised.
  content_ = Bytes(markup);
  // The post decides only the look of its words: its markup passes the notice's allow-list.
  if (auto* box = As<HyperTextWidget>(widget_)) {
    box->SetMarkup(GbkToQString(SanitizeNoticeMarkup(BytesToText(markup))));
  }
}

int BarChartControl::CurrentBar() const {
  const auto* chart = As<BarChartWidget>(widget_);
  // The bar chart calls forward to BarChartWidget; without one, reads give 0, 0.0 or an empty
  // text.
  return chart ? chart->CurrentBar() : 0;
}

void BarChartControl::SetCurrentBar(int bar) {
  if (auto* chart = As<BarChartWidget>(widget_)) chart->SetCurrentBar(bar);
}

double BarChartControl::BarValue() const {
  const auto* chart = As<BarChartWidget>(widget_);
  return chart ? chart->BarValue() : 0.0;
}

void BarChartControl::SetBarValue(double value) {
  if (auto* chart = As<BarChartWidget>(widget_)) chart->SetBarValue(value);
}

Text BarChartControl::BarCaption() const {
  const auto* chart = As<BarChartWidget>(widget_);
  return chart ? chart->BarCaption() : Text();
}

void BarChartControl::SetBarCaption(std::string_view caption) {
  if (auto* chart = As<BarChartWidget>(widget_)) chart->SetBarCaption(Text(caption));
}

int TimerControl::Period() const {
  // A control without a timer reads a period of 0 and ignores SetPeriod.
  return timer_ ? timer_->interval() : 0;
}

void TimerControl::SetPeriod(int milliseconds) {
  if (timer_) timer_->setInterval(milliseconds);
}

// Grid --------------------------------------------------------------------------------------

GridModel* GridControl::Model() const {
  const auto* grid = As<GridWidget>(widget_);
  // The model is the one the grid widget holds, so every Cell read below sees what the grid shows.
  return grid ? &grid->Model() : nullptr;
}

void GridControl::SetModel(GridModel* model) {
  if (auto* grid = As<GridWidget>(widget_)) {
    // The grid receives the model.
    grid->SetGridModel(model);
  } else if (model != nullptr && model->parent() == nullptr) {
    delete model;  // no grid to take it
  }
}

std::optional<double> GridControl::CellNumber(int row, int column) const {
  const GridModel* model = Model();
  return model ? model->Number(row, column) : std::nullopt;
}

Text GridControl::CellText(int row, int column) const {
  const GridModel* model = Model();
  return model ? QStringToGbk(model->TextAt(row, column)) : Text();
}

Text GridControl::CellToolTip(int row, int column) const {
  const GridModel* model = Model();
  return model ? QStringToGbk(model->ToolTip(row, column)) : Text();
}

Colour GridControl::CellTextColour(int row, int column) const {
  const GridModel* model = Model();
  return model ? QColorToColour(model->Foreground(row, column)) : 0;
}

TextAlign GridControl::CellAlignment(int row, int column) const {
  const GridModel* model = Model();
  if (model == nullptr) return TextAlign::kLeft;
  // Only the horizontal bits count. Example: AlignRight|AlignVCenter masks to AlignRight, giving
  // kRight, and AlignCenter masks to AlignHCenter, giving kCentre. Centre is tested before right,
  // and any other horizontal flag, such as AlignJustify, falls through to kLeft.
  const Qt::Alignment horizontal = model->Alignment(row, column) & Qt::AlignHorizontal_Mask;
  if (horizontal & Qt::AlignHCenter) return TextAlign::kCentre;
  if (horizontal & Qt::AlignRight) return TextAlign::kRight;
  return TextAlign::kLeft;
}

void GridControl::SetRowHeight(int row, int pixels) {
  if (auto* grid = As<GridWidget>(widget_)) grid->SetRowHeight(row, pixels);
}

int GridControl::RowHeight(int row) const {
  const auto* grid = As<GridWidget>(widget_);
  return grid ? grid->RowHeight(row) : 0;
}

void GridControl::SetColumnWidth(int column, int pixels) {
  if (auto* grid = As<GridWidget>(widget_)) grid->SetColumnWidth(column, pixels);
}

int GridControl::ColumnWidth(int column) const {
  const auto* grid = As<GridWidget>(widget_);
  return grid ? grid->ColumnWidth(column) : 0;
}

int GridControl::DefaultColumnWidth() const {
  const auto* grid = As<GridWidget>(widget_);
  return grid ? grid->DefaultColumnWidth() : 0;
}

void GridControl::SetDefaultColumnWidth(int pixels) {
  if (auto* grid = As<GridWidget>(widget_)) grid->SetDefaultColumnWidth(pixels);
}

int GridControl::RowCount() const {
  const auto* grid = As<GridWidget>(widget_);
  // Counts are read from the view but written through the model, so the view follows once the
  // model resizes.
  return grid ? grid->rowCount() : 0;
}

void GridControl::SetRowCount(int rows) {
  // Only the row count changes. Example: a 5×4 grid with SetRowCount(10) calls Resize(10, 4).
  if (GridModel* model = Model()) model->Resize(rows, model->columnCount());
}

int GridControl::ColumnCount() const {
  const auto* grid = As<GridWidget>(widget_);
  return grid ? grid->columnCount() : 0;
}

void GridControl::SetColumnCount(int columns) {
  if (GridModel* model = Model()) model->Resize(model->rowCount(), columns);
}

void GridControl::Redraw() {
  // update() schedules a repaint of the painting surface rather than painting at once, so several
  // calls in one pass cost one repaint.
  if (auto* grid = As<GridWidget>(widget_)) grid->viewport()->update();
}

QWidget* GridControl::Viewport() const {
  const auto* grid = As<GridWidget>(widget_);
  return grid ? grid->viewport() : nullptr;
}

}  // namespace zembrin
