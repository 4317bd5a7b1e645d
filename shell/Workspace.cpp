// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Workspace.h"

#include <QAction>
#include <QEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>

#include "components/QtBridge.h"
#include "components/WorkspaceWindow.h"
#include "queries/WatchPanel.h"
#include "shell/AlertPage.h"
#include "shell/AlertStorage.h"
#include "shell/KlinePage.h"
#include "shell/RankingPage.h"
#include "shell/Settings.h"
#include "shell/WatchPage.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

// In the free space of the designed top row, right of 标签_涨跌 and left of the code box, so
// that no designed control moves or is covered.
const QRect kButtonPlace(320, 32, 46, 20);

// With WindowShortcut, the keys work wherever focus is inside the window that holds `on`. Because
// `on` is the connection's context, the slot goes away with that widget.
void Shortcut(QWidget* on, const QKeySequence& keys, const std::function<void()>& run) {
  auto* shortcut = new QShortcut(keys, on);
  shortcut->setContext(Qt::WindowShortcut);
  QObject::connect(shortcut, &QShortcut::activated, on, run);
}

class CloseFilter : public QObject {
 public:
  CloseFilter(QObject* parent, std::function<void()> closed)
      : QObject(parent), closed_(std::move(closed)) {}

 protected:
  // The filter only watches: it passes the event on, so the close itself goes ahead.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close && closed_) closed_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> closed_;
};

}  // namespace

std::u8string_view ShortcutList() {
  return u8"主窗口:\n"
         u8"  数字或字母\t输入证券代码\n"
         u8"  Enter\t查询\n"
         u8"  Ctrl+Tab / Ctrl+Shift+Tab\t下一页 / 上一页\n"
         u8"  Ctrl+D\t加入自选\n"
         u8"  F2\t打开工作台\n"
         u8"  Ctrl+C\t复制表格\n"
         u8"工作台:\n"
         u8"  Ctrl+1..9\t选择页\n"
         u8"  Ctrl+Tab / Ctrl+Shift+Tab\t下一页 / 上一页\n"
         u8"  Enter 或双击\t在主窗口查询该行\n"
         u8"  Delete\t删除选中 (自选股, 预警)\n"
         u8"  F5\t立即刷新 (自选股, 资金排行)\n"
         u8"  Ctrl+D / Ctrl+C\t排行行加入自选 / 复制\n"
         u8"  ← / →\tK线十字光标移动一天\n"
         u8"  ↑ / ↓, Ctrl+滚轮\tK线缩放\n"
         u8"  PgUp / PgDn, 滚轮\tK线翻页 / 滚动\n"
         u8"  Esc\t去掉K线十字光标\n"
         u8"两个窗口:\n"
         u8"  F1\t本列表";
}

Workspace::Workspace(MainForm& form, QueryState& state, WindowActions& actions,
                     SourceSwitch& source, const SiteSettings& sites, LiveFetcher& fetcher,
                     WindowStore* store, Settings& settings)
    : form_(form),
      state_(state),
      actions_(actions),
      source_(source),
      sites_(sites),
      fetcher_(fetcher),
      store_(store),
      settings_(settings) {
  // The main window's button and shortcuts are bound before any page is built.
  BindMainWindow();
  // Kept rules are checked from the start, not from the first time the workspace is opened.
  if (KeepsRulesOn(store_, settings_)) Build();
}

Workspace::~Workspace() {
  // Geometry is kept only while the window is visible. The pages are reset in the reverse of the
  // order Build made them.
  if (window_ != nullptr && window_->isVisible()) window_->KeepGeometry();
  ranking_.reset();
  kline_.reset();
  alerts_.reset();  // follows the watchlist's refreshes
  watch_.reset();   // its panel talks to the view on the window's page
}

void Workspace::Open() {
  Window().Present();
}

WorkspaceWindow& Workspace::Window() {
  // Build makes every page at once, so after the first call to any of these accessors all of them
  // are set.
  if (window_ == nullptr) Build();
  return *window_;
}

WatchPage& Workspace::Watch() {
  if (window_ == nullptr) Build();
  return *watch_;
}

AlertPage& Workspace::Alerts() {
  if (window_ == nullptr) Build();
  return *alerts_;
}

KlinePage& Workspace::Kline() {
  if (window_ == nullptr) Build();
  return *kline_;
}

RankingPage& Workspace::Ranking() {
  if (window_ == nullptr) Build();
  return *ranking_;
}

void Workspace::Build() {
  // The watch page is built before the alert page, which is handed *watch_. The ranking page adds
  // codes through Watch(), which needs no extra build, since window_ is set by then.
  window_ = std::make_unique<WorkspaceWindow>(settings_.WorkspaceKeeping());
  QWidget* page = window_->AddPage(Utf8ToQString(kWatchPageCaption));
  watch_ = std::make_unique<WatchPage>(page, form_, state_, actions_, source_, sites_, fetcher_,
                                       store_, settings_);
  alerts_ = std::make_unique<AlertPage>(window_->AddPage(Utf8ToQString(kAlertPageCaption)), *watch_,
                                        form_, state_, actions_, source_, store_, settings_);
  kline_ = std::make_unique<KlinePage>(window_->AddPage(Utf8ToQString(kKlinePageCaption)), form_,
                                       state_.followers, actions_, source_, &settings_);
  ranking_ = std::make_unique<RankingPage>(
      window_->AddPage(Utf8ToQString(kRankingPageCaption)), *window_, form_, state_, actions_,
      source_, fetcher_, store_, [this](Text code) { Watch().Panel().Add(code); });
  WorkspaceWindow* window = window_.get();
  // F1 is bound on the workspace window too, so the list shows from either window.
  Shortcut(window, QKeySequence(Qt::Key_F1), [this] { ShowShortcuts(); });
}

void Workspace::AddShownCode() {
  // Spaces are trimmed from the code box's content before it goes to the panel's Add.
  Watch().Panel().Add(TrimSpaces(form_.编辑框_股票代码.Content()));
}

void Workspace::ShowShortcuts() {
  const std::u8string_view list = ShortcutList();
  // The list is UTF-8 text; it is read as char bytes and turned into GBK for the dialog.
  form_.Dialogs().ShowMessage(
      Utf8ToGbk(std::string_view(reinterpret_cast<const char*>(list.data()), list.size())),
      Gbk(u8"快捷键"), MessageButtons::kOk);
}

void Workspace::BindMainWindow() {
  QWidget* window = form_.窗口.Widget();
  // With no main window widget, nothing is bound: no button, no shortcuts and no menus.
  if (window == nullptr) return;
  button_ = new QPushButton(Utf8ToQString(kWorkspaceButtonCaption), window);
  button_->setObjectName(QStringLiteral("按钮_工作台"));
  button_->setAccessibleDescription(button_->objectName());
  button_->setGeometry(kButtonPlace);
  // NoFocus keeps keyboard focus where it was when the button is clicked.
  button_->setFocusPolicy(Qt::NoFocus);
  button_->setToolTip(Utf8ToQString(u8"打开工作台 (F2)"));
  QObject::connect(button_, &QPushButton::clicked, window, [this] { Open(); });
  Shortcut(window, QKeySequence(Qt::Key_F2), [this] { Open(); });
  // The workspace goes with the main window, or the program would go on without it.
  window->installEventFilter(new CloseFilter(window, [this] {
    // A workspace window that is already hidden is left as it is.
    if (window_ != nullptr && window_->isVisible()) window_->close();
  }));
  Shortcut(window, QKeySequence(Qt::Key_F1), [this] { ShowShortcuts(); });
  Shortcut(window, QKeySequence(Qt::CTRL | Qt::Key_D), [this] { AddShownCode(); });
  // A row picked on the sector grid shows its board on the ranking page, then opens the workspace.
  BindSectorRows(form_, state_, [this](const RankingBoard& board) {
    Ranking().ShowBoard(board);
    Open();
  });

  const QString caption = Utf8ToQString(u8"加入自选\tCtrl+D");
  const auto addShown = [this] { AddShownCode(); };
  // When the code box's widget is not a QLineEdit, the cast gives null and no menu item is added.
  if (auto* edit = qobject_cast<QLineEdit*>(form_.编辑框_股票代码.Widget())) {
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(edit, &QWidget::customContextMenuRequested, edit,
                     [edit, caption, addShown](const QPoint& at) {
                       // Each request builds a new menu: the standard items, then a separator and
                       // the add item. WA_DeleteOnClose frees the menu once it closes.
                       QMenu* menu = edit->createStandardContextMenu();
                       menu->setAttribute(Qt::WA_DeleteOnClose);
                       menu->addSeparator();
                       QObject::connect(menu->addAction(caption), &QAction::triggered, menu,
                                        addShown);
                       menu->popup(edit->mapToGlobal(at));
                     });
  }
  if (QWidget* grid = form_.高级表格.Widget()) {
    auto* action = new QAction(caption, grid);
    QObject::connect(action, &QAction::triggered, grid, addShown);
    grid->addAction(action);
    // The policy is changed only from the default, so a grid whose menu is already set another way
    // keeps it; the action is added either way.
    if (grid->contextMenuPolicy() == Qt::DefaultContextMenu) {
      grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
  }
}

}  // namespace zembrin
