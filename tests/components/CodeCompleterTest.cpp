// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <vector>

#include "components/CodeCompleter.h"
#include "components/QtBridge.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

// Stands in for the form's own handling of the box, which is installed first and so sees a
// key after the completer: it counts the Enters that reach it and the code the box then holds.
class EnterProbe : public QObject {
 public:
  // The filter goes on the box in the constructor, so this probe must be built before the
  // completer for the ordering described above to hold.
  explicit EnterProbe(QLineEdit* box) : box_(box) { box->installEventFilter(this); }
  std::vector<Text> queried;

 protected:
  // Returns false so that every event, Enter included, still goes on to the box.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return) {
      // Takes the box's text at the moment Enter arrives, after the completer has had its turn,
      // converted to GBK.
      queried.push_back(QStringToGbk(box_->text()));
    }
    return false;
  }

 private:
  QLineEdit* box_;
};

class CodeCompleterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window_.get());
    box_ = new QLineEdit(window_.get());
    other_ = new QLineEdit(window_.get());
    layout->addWidget(box_);
    layout->addWidget(other_);
    // The probe is made before the completer on purpose: Qt runs the filter installed last first,
    // so the completer sees each key before the probe does.
    probe_ = std::make_unique<EnterProbe>(box_);
    // The lookup records every query. An empty query or "X" gives no rows; anything else gives the
    // same three rows in the same order.
    completer_ = std::make_unique<CodeCompleter>(box_, [this](const Text& typed) {
      asked_.push_back(typed);
      std::vector<CompletionRow> rows;
      if (typed.empty() || typed == "X") return rows;
      rows.push_back({"600519", Gbk(u8"贵州茅台"), "GZMT"});
      rows.push_back({"600036", Gbk(u8"招商银行"), "ZSYH"});
      rows.push_back({"000001", Gbk(u8"平安银行"), "PAYH"});
      return rows;
    });
    window_->show();
    box_->setFocus();
  }

  // Sends a single KeyPress straight to the box through its event filters, with no key release.
  void Press(Qt::Key key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(box_, &press);
  }
  // Only lowercase 'a' to 'z' map correctly, to Qt::Key_A plus their offset, with the letter
  // itself as the event text.
  void Type(const char* letters) {
    for (const char* c = letters; *c != '\0'; ++c) {
      Press(static_cast<Qt::Key>(Qt::Key_A + (*c - 'a')), QString(QChar::fromLatin1(*c)));
    }
  }

  std::unique_ptr<QWidget> window_;
  QLineEdit* box_ = nullptr;
  QLineEdit* other_ = nullptr;
  std::unique_ptr<EnterProbe> probe_;
  std::unique_ptr<CodeCompleter> completer_;
  std::vector<Text> asked_;
};

// Each keystroke queries with the whole box text, "g" then "gz". A row shows code, name and
// abbreviation separated by two spaces, and row 0 starts current.
TEST_F(CodeCompleterTest, TypingShowsTheRowsWithTheFirstChosen) {
  Type("gz");
  EXPECT_EQ(asked_, (std::vector<Text>{"g", "gz"}));
  EXPECT_EQ(completer_->ShownRows(),
            (std::vector<Text>{Gbk(u8"600519  贵州茅台  GZMT"), Gbk(u8"600036  招商银行  ZSYH"),
                               Gbk(u8"000001  平安银行  PAYH")}));
  EXPECT_EQ(completer_->CurrentRow(), 0);
}

TEST_F(CodeCompleterTest, ArrowsMoveAndEnterTakesTheCodeAndQueriesIt) {
  struct Row {
    const char* name;
    std::vector<Qt::Key> moves;
    Text code;
  };
  // Down moves one row; Up from the first row wraps to the last. Enter then writes the chosen code
  // into the box, the probe sees one Enter carrying it, and the list closes.
  const Row rows[] = {
      {"first row", {}, "600519"},
      {"down", {Qt::Key_Down}, "600036"},
      {"down twice and up", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}, "600036"},
      {"up wraps to the last", {Qt::Key_Up}, "000001"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // All rows share one fixture, so the probe's record and the box are cleared before each row.
    probe_->queried.clear();
    box_->clear();
    Type("yh");
    for (const Qt::Key key : row.moves) Press(key);
    Press(Qt::Key_Return);
    EXPECT_EQ(probe_->queried, std::vector<Text>{row.code});
    EXPECT_EQ(QStringToGbk(box_->text()), row.code);
    EXPECT_TRUE(completer_->ShownRows().empty());
  }
}

// Escape closes the list but keeps the typed "gzm". The next Enter is then not taken by the
// completer and reaches the probe with that text.
TEST_F(CodeCompleterTest, EscapeClosesAndKeepsWhatWasTyped) {
  Type("gzm");
  Press(Qt::Key_Escape);
  EXPECT_TRUE(completer_->ShownRows().empty());
  EXPECT_EQ(box_->text(), QStringLiteral("gzm"));
  // Enter with the list closed is the box's plain Enter: what was typed, as it is.
  Press(Qt::Key_Return);
  EXPECT_EQ(probe_->queried, std::vector<Text>{"gzm"});
}

TEST_F(CodeCompleterTest, AClickTakesTheRowAndQueriesOnce) {
  Type("p");
  // The probe counts only Return presses, so the click on row 2 reaches it as one Enter carrying
  // "000001".
  completer_->Click(2);
  EXPECT_EQ(probe_->queried, std::vector<Text>{"000001"});
  EXPECT_TRUE(completer_->ShownRows().empty());
  completer_->Click(0);  // the list is closed: nothing more
  completer_->Click(-1);
  EXPECT_EQ(probe_->queried.size(), 1u);
}

// Backspace empties the box, which closes the list, and "X" matches nothing, which keeps it
// closed. With no list, Down selects no row and CurrentRow stays −1.
TEST_F(CodeCompleterTest, NoMatchesOrAnEmptyBoxCloseTheList) {
  Type("g");
  ASSERT_FALSE(completer_->ShownRows().empty());
  Press(Qt::Key_Backspace);
  EXPECT_TRUE(completer_->ShownRows().empty());
  Press(Qt::Key_X, QStringLiteral("X"));
  EXPECT_TRUE(completer_->ShownRows().empty());
  // Arrows with the list closed are the box's own.
  Press(Qt::Key_Down);
  EXPECT_EQ(completer_->CurrentRow(), -1);
}

TEST_F(CodeCompleterTest, SettingTheBoxFromTheProgramShowsNothing) {
  // setText from the program does not emit textEdited, and the lookup is never asked.
  box_->setText(QStringLiteral("600519"));
  EXPECT_TRUE(asked_.empty());
  EXPECT_TRUE(completer_->ShownRows().empty());
}

}  // namespace
}  // namespace zembrin
