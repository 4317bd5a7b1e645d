// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/MainForm.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>
#include <map>
#include <set>
#include <string>

#include "components/BarChartWidget.h"
#include "components/DesignFonts.h"
#include "components/DesignTabWidget.h"
#include "components/ExportActions.h"
#include "components/GridWidget.h"
#include "components/HoverValues.h"
#include "components/HyperTextWidget.h"
#include "components/QtBridge.h"
#include "components/RealDialogs.h"
#include "components/SimpleWidgets.h"
#include "components/WindowDesign.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

// Passed to every bar chart as its bar count, the same number as the labels 标签_增减1 to 标签_增减6 on
// page 3.
constexpr int kBarCount = 6;
// The middle stop of every shaded label's vertical gradient; the top and bottom stops take the
// row's back colour.
constexpr Colour kShadeMiddle = 0x800080;

QString Name(std::u8string_view name) {
  return Utf8ToQString(name);
}

// The u8 literal's bytes are passed on as plain chars, so the UTF-8 text reaches Utf8ToGbk
// unchanged; tags and captions are kept as GBK Text.
Text GbkOf(std::u8string_view utf8) {
  return Utf8ToGbk(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}

// kNoColour leaves a role as inherited. The text colour goes to all three text roles so that
// labels, buttons and edits each pick it up. The back colour fills Window and Button, and Base
// only for edits, whose field is painted in Base. Auto-fill is turned on because a plain widget
// does not paint its Window role otherwise.
void SetColours(QWidget* widget, const ControlDesign& row) {
  QPalette colours = widget->palette();
  if (row.text != kNoColour) {
    const QColor text = ColourToQColor(row.text);
    colours.setColor(QPalette::WindowText, text);
    colours.setColor(QPalette::ButtonText, text);
    colours.setColor(QPalette::Text, text);
  }
  if (row.back != kNoColour) {
    colours.setColor(QPalette::Window, ColourToQColor(row.back));
    colours.setColor(QPalette::Button, ColourToQColor(row.back));  // a button's own background
    if (row.kind == ControlKind::kEdit) colours.setColor(QPalette::Base, ColourToQColor(row.back));
    widget->setAutoFillBackground(true);
  }
  widget->setPalette(colours);
}

// Only kCentre centres the text across; every other alignment gives left. Text is always centred
// vertically.
Qt::Alignment LabelAlignment(TextAlign align) {
  return (align == TextAlign::kCentre ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
}

QWidget* MakeLabel(QLabel* label, const ControlDesign& row) {
  // Plain text keeps a caption containing '<' from being read as markup.
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(LabelAlignment(row.align));
  label->setText(Name(row.caption));
  const Text caption = GbkOf(row.caption);
  // The caption's GBK bytes are kept as a property of the widget, beside the shown text.
  label->setProperty("zembrinCaption",
                     QByteArray(caption.data(), static_cast<qsizetype>(caption.size())));
  return label;
}

QWidget* MakeTabs(QWidget* parent) {
  auto* tabs = new DesignTabWidget(parent);
  tabs->TabBar()->setFont(DesignQFont(TabCaptionFont()));
  // Pages are added in table order; ContainerOf later asks for a page by a row's page number.
  for (const TabPageDesign& page : TabPageDesigns()) {
    const int index = tabs->AddPage(Name(page.caption), Name(page.toolTip));
    // In the table, only the last page, 模拟实盘, starts hidden.
    if (!page.visibleAtStart) tabs->SetPageHidden(index, true);
  }
  return tabs;
}

QWidget* MakeCombo(QWidget* parent, std::u8string_view name) {
  auto* combo = new QComboBox(parent);
  for (const ComboItemDesign& item : ComboItemsOf(name))
    combo->addItem(Name(item.text), item.value);
  // The day-range list starts on its second item, and each board list starts on its first.
  combo->setCurrentIndex(ComboItemAtStart(name));
  return combo;
}

QWidget* MakeGrid(QWidget* parent, const ControlDesign& row) {
  const GridDesign& grid = *FindGridDesign(row.name);  // every grid has one: the design checks it
  auto* widget = new GridWidget(parent, grid.line, grid.text);
  widget->SetDefaultRowHeight(grid.rowHeight);
  widget->SetDefaultColumnWidth(grid.columnWidth);
  // Sections made after the defaults take them; made before, each would be resized to them.
  widget->Model().Resize(grid.rows, grid.columns);
  return widget;
}

// Each design kind maps to one widget class. The three plain label kinds share QLabel and differ
// only in how BuildControl fills their background.
QWidget* MakeWidget(const ControlDesign& row, QWidget* parent) {
  switch (row.kind) {
    case ControlKind::kLabel:
    case ControlKind::kTransparentLabel:
    case ControlKind::kLineLabel:
      return MakeLabel(new QLabel(parent), row);
    case ControlKind::kShadedLabel:
      return MakeLabel(
          new ShadedLabel(parent, ColourToQColor(row.back), ColourToQColor(kShadeMiddle)), row);
    case ControlKind::kFrame:
      return new FrameWidget(parent, ColourToQColor(row.back));
    case ControlKind::kEdit:
      return new QLineEdit(parent);
    case ControlKind::kCombo:
      return MakeCombo(parent, row.name);
    case ControlKind::kRadio:
      return new QRadioButton(Name(row.caption), parent);
    case ControlKind::kButton:
      return new QPushButton(Name(row.caption), parent);
    case ControlKind::kImageButton:
      return new ImageButton(parent, SimulateNormalPicture(), SimulatePressedPicture());
    case ControlKind::kTabs:
      return MakeTabs(parent);
    case ControlKind::kHyperText:
      return new HyperTextWidget(parent, Name(NoticeStyleSheet()));
    case ControlKind::kBarChart:
      return new BarChartWidget(parent, Name(row.caption), kBarCount, Gbk(u8"00%"), Text("${v}"));
    case ControlKind::kGrid:
      return MakeGrid(parent, row);
  }
  // Reached only for a value outside the enumerators, and gives an empty widget rather than none.
  return new QWidget(parent);
}

// Only the kinds that paint their own background get the design's background colour.
bool FillsBackground(ControlKind kind) {
  return kind == ControlKind::kLabel || kind == ControlKind::kLineLabel ||
         kind == ControlKind::kRadio || kind == ControlKind::kEdit;
}

}  // namespace

// Raises the window's events as the callbacks of FormEvents.
class FormEventRouter : public QObject {
 public:
  // closed_ refers to Widgets::closed, the same flag that Closed() and the dialogs' closure read.
  FormEventRouter(QObject* parent, bool& closed) : QObject(parent), closed_(closed) {}

  // SetEvents replaces this as a whole; an empty callback means its event does nothing.
  FormEvents events;
  QWidget* window = nullptr;
  QWidget* codeBox = nullptr;
  QWidget* refreshLabel = nullptr;
  QWidget* updateLabel = nullptr;
  QWidget* sourceLabel = nullptr;
  // Keyed by each grid's viewport, the surface that receives the mouse events, not by the grid
  // widget.
  std::map<QObject*, GridControl*> gridSurfaces;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Close:
        if (watched == window) WindowClosing();
        break;
      case QEvent::KeyPress:
        if (watched == codeBox) KeyPressed(*static_cast<QKeyEvent*>(event));
        break;
      case QEvent::MouseButtonPress:
        // Every watched object reaches this point; LabelPressed picks out the three labels by
        // pointer.
        LabelPressed(watched, *static_cast<QMouseEvent*>(event));
        break;
      case QEvent::MouseMove:
        // Qt sends MouseMove only while a button is held, unless the surface tracks the mouse.
        MouseMoved(watched);
        break;
      default:
        break;
    }
    return false;  // no handler changes the default handling of its event
  }

 private:
  void WindowClosing() {
    // A second Close event changes nothing, so closing runs at most once.
    if (closed_) return;
    // Set before the callback runs, so RealDialogs already refuses anything the callback tries to
    // show.
    closed_ = true;
    if (events.closing) events.closing();
  }

  void KeyPressed(const QKeyEvent& key) {
    if (!events.codeKeyDown) return;
    // Return and the keypad's Enter both become kEnterKeyCode; any other key passes its Qt key
    // code.
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    events.codeKeyDown(enter ? kEnterKeyCode : key.key());
  }

  void LabelPressed(QObject* watched, const QMouseEvent& press) {
    // Right and middle clicks on the labels are ignored.
    if (press.button() != Qt::LeftButton) return;
    if (watched == refreshLabel && events.refreshPressed) events.refreshPressed();
    if (watched == updateLabel && events.updatePressed) events.updatePressed();
    if (watched == sourceLabel && events.sourcePressed) events.sourcePressed();
  }

  void MouseMoved(QObject* watched) {
    const auto grid = gridSurfaces.find(watched);
    if (grid != gridSurfaces.end() && events.gridMouseMove) events.gridMouseMove(*grid->second);
  }

  bool& closed_;
};

// Owns the window. Every other widget, the timer and the router are Qt children of the window and
// are deleted with it.
struct MainForm::Widgets {
  std::unique_ptr<QWidget> window;
  // std::less<> lets Named look up a u8string_view without building a string.
  std::map<std::u8string, QWidget*, std::less<>> byName;
  QTimer* timer = nullptr;
  FormEventRouter* router = nullptr;
  bool closed = false;

  QWidget* Named(std::u8string_view name) const {
    const auto found = byName.find(name);
    return found == byName.end() ? nullptr : found->second;
  }

  // A named container wins over the page number. For example, 高级表格 goes into 外形框_资金 although its
  // row also gives page 0, while 外形框_资金, with no container, goes onto page 0 of 高级选择夹1. Rows with
  // page -1 go on the window.
  QWidget* ContainerOf(const ControlDesign& row) const {
    if (!row.container.empty()) return Named(row.container);
    if (row.page >= 0) {
      // 高级选择夹1 is the table's first row, so it exists before any row placed on a page.
      auto* tabs = qobject_cast<DesignTabWidget*>(Named(u8"高级选择夹1"));
      return tabs ? tabs->Page(row.page) : nullptr;
    }
    return window.get();
  }
};

namespace {

void Describe(QWidget* widget, std::u8string_view name) {
  widget->setObjectName(Name(name));
  widget->setAccessibleDescription(Name(name));
}

std::unique_ptr<QWidget> MakeWindow() {
  const WindowDesignHead& head = MainWindowDesign();
  auto window = std::make_unique<QWidget>();
  window->setWindowTitle(Name(head.caption));
  Describe(window.get(), u8"窗口");
  window->setFont(DesignQFont(DesignFont{}));
  window->move(head.rect.left, head.rect.top);
  window->setFixedSize(head.rect.width, head.rect.height);
  QPalette colours = window->palette();
  colours.setColor(QPalette::Window, ColourToQColor(head.back));
  window->setPalette(colours);
  window->setAutoFillBackground(true);
  return window;
}

}  // namespace

MainForm::MainForm() : widgets_(std::make_unique<Widgets>()) {
  // Installed before any widget takes its design font.
  InstallDesignFontSubstitutions();
  widgets_->window = MakeWindow();
  std::set<const Control*> bound;
  // Rows are built in table order. The table's compile-time check makes a container precede the
  // rows it holds, so ContainerOf finds it.
  for (const ControlDesign& row : ControlDesigns()) {
    // A member bound by two rows would keep only the later widget and lose the earlier one.
    if (!bound.insert(&BuildControl(row)).second) {
      // qFatal ends the program, so a table that binds a member twice never yields a form.
      qFatal("the window design binds the member of %s twice", Name(row.name).toUtf8().constData());
    }
  }
  // ConnectEvents reads the widgets of the members just bound, and the timer must exist before its
  // timeout is connected.
  BindWindowAndTimer();
  ConnectEvents();
  // The closure reads the closed flag at each call, so no box is shown once the user has closed
  // the window.
  realDialogs_ =
      std::make_unique<RealDialogs>(widgets_->window.get(), [this] { return widgets_->closed; });
  dialogs_ = realDialogs_.get();
  // Installed last, once every control exists.
  InstallExportActions(*this);
  InstallBarHover(*this);
}

MainForm::~MainForm() = default;

Control& MainForm::BuildControl(const ControlDesign& row) {
  QWidget* parent = widgets_->ContainerOf(row);
  if (parent == nullptr) parent = widgets_->window.get();  // a design row naming no container
  QWidget* widget = MakeWidget(row, parent);
  Describe(widget, row.name);
  widget->setFont(DesignQFont(row.font));
  // Label, line label, radio and edit always take the design's colours; other kinds take them only
  // when the row sets a text colour.
  if (FillsBackground(row.kind) || row.text != kNoColour) SetColours(widget, row);
  // This runs after SetColours and overrides its auto-fill for every other kind. Only frames fill
  // their background, with the palette they inherit, so a transparent label with a text colour
  // still shows what lies under it.
  if (!FillsBackground(row.kind)) widget->setAutoFillBackground(row.kind == ControlKind::kFrame);
  widget->setGeometry(row.rect.left, row.rect.top, row.rect.width, row.rect.height);
  // Only the two board combos start hidden.
  if (HiddenAtStart(row.name)) widget->setVisible(false);
  // Placed after setGeometry, so the pages are laid out at the tab control's final size.
  if (auto* tabs = qobject_cast<DesignTabWidget*>(widget)) tabs->LayOutPages();
  // Registered before its member is bound, so later rows can name it as their container.
  widgets_->byName.emplace(std::u8string(row.name), widget);
  // bind assigns an adapter for the widget to this row's MainForm member and returns that member;
  // the constructor checks its address for reuse.
  Control& control = row.member.bind(*this, widget);
  control.SetTag(GbkOf(row.tag));
  return control;
}

void MainForm::BindWindowAndTimer() {
  窗口 = WindowControl(widgets_->window.get());
  // The window's tag is the design head's tag, the version tag.
  窗口.SetTag(GbkOf(MainWindowDesign().tag));
  widgets_->timer = new QTimer(widgets_->window.get());
  widgets_->timer->setObjectName(Name(NoticeTimerDesign().name));
  widgets_->timer->setInterval(NoticeTimerDesign().periodMs);
  // The period is 25 ms. The timer starts at once, so ticks before SetEvents reach an empty
  // noticeTick and do nothing.
  widgets_->timer->start();
  时钟1 = TimerControl(widgets_->timer);
}

void MainForm::ConnectEvents() {
  // Parented to the window, so the router goes with it.
  auto* router = new FormEventRouter(widgets_->window.get(), widgets_->closed);
  widgets_->router = router;
  router->window = widgets_->window.get();
  router->codeBox = 编辑框_股票代码.Widget();
  router->refreshLabel = 标签_刷新信息.Widget();
  router->updateLabel = 标签_软件更新.Widget();
  router->sourceLabel = 标签_数据源.Widget();
  for (QWidget* watched : {router->window, router->codeBox, router->refreshLabel,
                           router->updateLabel, router->sourceLabel}) {
    if (watched) watched->installEventFilter(router);
  }
  for (GridControl* grid : {&高级表格, &高级表格_板块}) {
    // The viewport is watched rather than the grid itself, because the viewport receives the
    // mouse.
    if (QWidget* surface = grid->Viewport()) {
      surface->installEventFilter(router);
      router->gridSurfaces.emplace(surface, grid);
    }
  }
  // The slot returned here reads router->events at each signal, so a later SetEvents changes the
  // handlers without reconnecting anything.
  const auto raise = [router](std::function<void()> FormEvents::*event) {
    return [router, event] {
      if (router->events.*event) (router->events.*event)();
    };
  };
  // qobject_cast gives nullptr when the widget is not a button, and the event is then never
  // connected. ImageButton is a QAbstractButton, so 图形按钮_模拟 does connect.
  if (auto* button = qobject_cast<QAbstractButton*>(按钮_查询.Widget()))
    QObject::connect(button, &QAbstractButton::clicked, router, raise(&FormEvents::queryClicked));
  if (auto* button = qobject_cast<QAbstractButton*>(单选框_历史.Widget()))
    QObject::connect(button, &QAbstractButton::clicked, router, raise(&FormEvents::historyClicked));
  if (auto* button = qobject_cast<QAbstractButton*>(单选框_实时.Widget()))
    QObject::connect(button, &QAbstractButton::clicked, router,
                     raise(&FormEvents::realtimeClicked));
  if (auto* button = qobject_cast<QAbstractButton*>(图形按钮_模拟.Widget()))
    QObject::connect(button, &QAbstractButton::clicked, router,
                     raise(&FormEvents::simulateClicked));
  for (ComboControl* combo : {&组合框_板块类别, &组合框_板块周期}) {
    // activated fires on the user's choice, not on setCurrentIndex, so code that sets these combos
    // raises no boardChoiceChanged.
    if (auto* box = qobject_cast<QComboBox*>(combo->Widget()))
      QObject::connect(box, &QComboBox::activated, router, raise(&FormEvents::boardChoiceChanged));
  }
  if (auto* tabs = qobject_cast<DesignTabWidget*>(高级选择夹1.Widget()))
    QObject::connect(tabs, &DesignTabWidget::PageChangedByUser, router,
                     raise(&FormEvents::tabPageChanged));
  QObject::connect(widgets_->timer, &QTimer::timeout, router, raise(&FormEvents::noticeTick));
}

void MainForm::SetDialogs(UserDialogs* dialogs) {
  // dialogs_ is never null: nullptr selects realDialogs_, which lives as long as the form.
  dialogs_ = dialogs ? dialogs : realDialogs_.get();
}

void MainForm::SetEvents(FormEvents events) {
  // The router exists from construction on, so events can be set at any time after it.
  widgets_->router->events = std::move(events);
}

void MainForm::Show() {
  widgets_->window->show();
}

bool MainForm::Closed() const {
  // Set by the first Close event on the window and never cleared.
  return widgets_->closed;
}

}  // namespace zembrin
