// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/CodeCompleter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

#include <algorithm>
#include <memory>

#include "components/QtBridge.h"

namespace zembrin {
namespace {

// The list is never narrower than this, even under a narrow box.
constexpr int kMinimumWidth = 240;

// Does the completer's work: it watches the box's events, rebuilds the list on every edit, and
// keeps codes_ in step with the list's rows.
class CompleterFilter : public QObject {
 public:
  CompleterFilter(QLineEdit* box, CompletionLookup lookup)
      : box_(box), lookup_(std::move(lookup)), list_(std::make_unique<QListWidget>()) {
    // A tool tip window never takes the focus from the box, so typing goes on while it shows.
    list_->setWindowFlags(Qt::ToolTip);
    // Shown without activation and never focusable, so keystrokes keep going to the box.
    list_->setAttribute(Qt::WA_ShowWithoutActivating);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setObjectName(QStringLiteral("CodeSuggestions"));
    list_->setAccessibleName(Utf8ToQString(u8"代码提示"));
    // textEdited fires only on user edits, so the setText in Take does not reopen the list.
    QObject::connect(box_, &QLineEdit::textEdited, this, [this] { Update(); });
    QObject::connect(list_.get(), &QListWidget::itemClicked, this,
                     [this](QListWidgetItem* item) { Click(list_->row(item)); });
    box_->installEventFilter(this);
  }
  // The filter is removed so the box, which outlives this object, stops calling into it.
  ~CompleterFilter() override { box_->removeEventFilter(this); }

  std::vector<Text> ShownRows() const {
    std::vector<Text> rows;
    if (!Shown()) return rows;
    for (int i = 0; i < list_->count(); ++i) rows.push_back(QStringToGbk(list_->item(i)->text()));
    return rows;
  }
  int CurrentRow() const { return Shown() ? list_->currentRow() : -1; }

  void Click(int row) {
    // A click while the list is closed, or on a row with no code, is ignored.
    if (!Shown() || row < 0 || row >= CountOf(codes_)) return;
    Take(row);
    // Focus returns to the box first, so the Enter sent next is handled as if it were typed there.
    box_->setFocus(Qt::OtherFocusReason);
    // Through the box's own Enter, so that the query runs exactly as a typed code's does.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // By now Take has hidden the list, so the filter lets this key through and the box handles it.
    QCoreApplication::sendEvent(box_, &enter);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    QListWidget* const list = list_.get();
    if (watched != box_) return false;
    // Losing focus hides the list unless the pointer is over it, so a click on a row still reaches
    // the list before it goes.
    if (event->type() == QEvent::FocusOut && !list->underMouse()) list->hide();
    if (event->type() == QEvent::Hide) list->hide();
    // While the list is closed, every key passes to the box untouched.
    if (event->type() != QEvent::KeyPress || !list->isVisible()) return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    switch (key.key()) {
      case Qt::Key_Up:
        Move(-1);
        return true;
      case Qt::Key_Down:
        Move(1);
        return true;
      case Qt::Key_Escape:
        list->hide();
        return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        // Taken before the form sees the key, whose handler then queries the taken code.
        Take(std::max(list->currentRow(), 0));
        // Returning false still lets the box and the form receive this Enter.
        return false;
      default:
        return false;
    }
  }

 private:
  bool Shown() const { return list_->isVisible(); }

  template <typename List>
  static int CountOf(const List& list) {
    return static_cast<int>(list.size());
  }

  void Update() {
    // Without a lookup, every edit closes the list.
    const std::vector<CompletionRow> rows =
        lookup_ ? lookup_(QStringToGbk(box_->text())) : std::vector<CompletionRow>{};
    if (rows.empty()) {
      list_->hide();
      return;
    }
    // The list and codes_ are rebuilt together, so row i of the list is always codes_[i].
    list_->clear();
    codes_.clear();
    for (const CompletionRow& row : rows) {
      list_->addItem(GbkToQString(row.code) + QStringLiteral("  ") + GbkToQString(row.name) +
                     QStringLiteral("  ") + GbkToQString(row.initials));
      codes_.push_back(row.code);
    }
    // The first row is preselected, so a plain Enter takes the best match.
    list_->setCurrentRow(0);
    const int rowHeight = std::max(list_->sizeHintForRow(0), 1);
    const int frame = 2 * list_->frameWidth();
    // The list is sized to show every row without scrolling. For example, 5 rows of 18 px with a 1
    // px frame give 5*18+2 = 92 px.
    list_->resize(std::max(box_->width(), kMinimumWidth), rowHeight * list_->count() + frame);
    // The list is a window of its own, so it is placed in screen coordinates just below the box.
    list_->move(box_->mapToGlobal(QPoint(0, box_->height())));
    list_->show();
  }

  void Move(int step) {
    const int count = list_->count();
    if (count == 0) return;
    // Moves wrap both ways. With 5 rows, Up from row 0 gives (0-1+5)%5 = 4, and Down from row 4
    // gives 0.
    list_->setCurrentRow((list_->currentRow() + step + count) % count);
  }

  void Take(int row) {
    // Only the code goes into the box, not the name or initials shown beside it.
    if (row >= 0 && row < CountOf(codes_)) box_->setText(GbkToQString(codes_[row]));
    list_->hide();
  }

  QLineEdit* box_;
  CompletionLookup lookup_;
  std::unique_ptr<QListWidget> list_;  // a window of its own, above the box
  // The code of each row in list order, used to map a row number to the text put in the box.
  std::vector<Text> codes_;
};

}  // namespace

CodeCompleter::CodeCompleter(QLineEdit* box, CompletionLookup lookup)
    : filter_(box ? std::make_unique<CompleterFilter>(box, std::move(lookup)) : nullptr) {}

CodeCompleter::~CodeCompleter() = default;

std::vector<Text> CodeCompleter::ShownRows() const {
  // filter_ is only ever set to a CompleterFilter, in the constructor, so this cast goes back to
  // that type.
  return filter_ ? static_cast<CompleterFilter*>(filter_.get())->ShownRows() : std::vector<Text>{};
}

int CodeCompleter::CurrentRow() const {
  return filter_ ? static_cast<CompleterFilter*>(filter_.get())->CurrentRow() : -1;
}

void CodeCompleter::Click(int row) {
  if (filter_) static_cast<CompleterFilter*>(filter_.get())->Click(row);
}

}  // namespace zembrin
