// SPDX-License-Identifier: GPL-3.0-or-later
// The control adapters: exact bytes through captions, the radio pair, tab pages, the notice box
// that never loads anything, and the real dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextFrame>
#include <QTimer>

#include "components/GridModel.h"
#include "components/HyperTextWidget.h"
#include "components/MainForm.h"
#include "components/QtBridge.h"
#include "components/RealDialogs.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

// Among the captions are the empty string and raw bytes that are not plain text. Each must come
// back through the label unchanged, byte for byte.
TEST(LabelControl, ACaptionReadsBackByteForByte) {
  MainForm form;
  const Text captions[] = {Gbk(u8"浦发银行"), "(600000)", "", "\x81\x20x", "\xFF\xFE"};
  for (const Text& caption : captions) {
    form.标签_代码显示.SetCaption(caption);
    EXPECT_EQ(form.标签_代码显示.Caption(), caption);
  }
}

// Each colour value reads back exactly as written, black included.
TEST(LabelControl, TextColourIsReadAsItWasWritten) {
  MainForm form;
  for (Colour colour : {0x5050FFu, 0xF4E202u, 0xC0C0C0u, 0x000000u}) {
    form.标签_涨跌.SetTextColour(colour);
    EXPECT_EQ(form.标签_涨跌.TextColour(), colour);
  }
}

// Content is not trimmed: the spaces around the code come back too.
TEST(EditControl, ContentIsGbk) {
  MainForm form;
  form.编辑框_股票代码.SetContent(" 600000 ");
  EXPECT_EQ(form.编辑框_股票代码.Content(), " 600000 ");
  form.编辑框_股票代码.SetContent(Gbk(u8"万科A"));
  EXPECT_EQ(form.编辑框_股票代码.Content(), Gbk(u8"万科A"));
}

// Selecting 实时 clears 历史. Clearing 实时 leaves both modes off, without switching to the other.
TEST(RadioControl, TheTwoModesExcludeEachOther) {
  MainForm form;
  form.单选框_历史.SetSelected(true);
  EXPECT_TRUE(form.单选框_历史.Selected());
  form.单选框_实时.SetSelected(true);
  EXPECT_TRUE(form.单选框_实时.Selected());
  EXPECT_FALSE(form.单选框_历史.Selected());
  form.单选框_实时.SetSelected(false);
  EXPECT_FALSE(form.单选框_实时.Selected()) << "a selected button can be cleared by itself";
}

// Disabling 组合框1 leaves other controls, such as 编辑框_股票代码, enabled.
TEST(Control, DisabledIsTheControlsOwnProperty) {
  MainForm form;
  EXPECT_FALSE(form.组合框1.Disabled());
  form.组合框1.SetDisabled(true);
  EXPECT_TRUE(form.组合框1.Disabled());
  EXPECT_FALSE(form.编辑框_股票代码.Disabled());
  form.组合框1.SetDisabled(false);
  EXPECT_FALSE(form.组合框1.Disabled());
}

// The form is never shown and page 6 is hidden, yet Visible() is true. It reports the control's
// own setting, not whether the control is on screen.
TEST(Control, VisibleIsTheControlsOwnPropertyWhateverItsPageShows) {
  MainForm form;
  EXPECT_TRUE(form.标签_余额.Visible()) << "on the hidden page 6";
  form.标签_余额.SetVisible(false);
  EXPECT_FALSE(form.标签_余额.Visible());
}

// Adapters built on their own are bound to no widget. Every setter is ignored, and the getters
// give an empty text, 0 or null.
TEST(Control, AnUnboundAdapterDoesNothing) {
  GridControl grid;
  grid.SetModel(new GridModel(nullptr, Qt::red, 2, 2));
  grid.SetRowCount(3);
  EXPECT_EQ(grid.CellText(0, 0), "");
  EXPECT_EQ(grid.RowCount(), 0);
  EXPECT_EQ(grid.Viewport(), nullptr);
  LabelControl label;
  label.SetCaption("x");
  EXPECT_EQ(label.Caption(), "");
}

// Page changes made by the program do not fire tabPageChanged. Hiding the current page 6 also
// moves the current page elsewhere.
TEST(TabControl, TheProgramsPageChangesAreNotUserEvents) {
  MainForm form;
  int userChanges = 0;
  FormEvents events;
  events.tabPageChanged = [&] { ++userChanges; };
  form.SetEvents(events);
  form.高级选择夹1.SetCurrentPage(3);
  form.高级选择夹1.SetPageHidden(6, false);
  form.高级选择夹1.SetCurrentPage(6);
  form.高级选择夹1.SetPageHidden(6, true);
  EXPECT_EQ(userChanges, 0);
  EXPECT_NE(form.高级选择夹1.CurrentPage(), 6) << "a hidden page is not current";
}

// Indexes 8, −1 and 9 lie outside the control's pages, so page 0 stays current and page 9 does not
// report as hidden.
TEST(TabControl, PagesOutsideTheControlAreIgnored) {
  MainForm form;
  form.高级选择夹1.SetCurrentPage(8);
  form.高级选择夹1.SetCurrentPage(-1);
  form.高级选择夹1.SetPageHidden(9, true);
  EXPECT_EQ(form.高级选择夹1.CurrentPage(), 0);
  EXPECT_FALSE(form.高级选择夹1.PageHidden(9));
}

TEST(HyperTextControl, ContentIsKeptAsBytes) {
  MainForm form;
  const Bytes markup = Gbk(u8"<font color=red>今日提示</font>");
  form.简单超文本框_通告.SetContent(markup);
  EXPECT_EQ(form.简单超文本框_通告.Content(), markup);
}

// A real 4 × 4 PNG is written to a temporary folder. A plain QTextDocument can load it (checked at
// the end), so the widget's document giving no resource for it shows the widget blocks the load,
// not that the file was unreadable.
TEST(HyperTextControl, NothingIsLoadedFromTheDiskOrTheNetwork) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString picture = dir.filePath(QStringLiteral("mark.png"));
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(picture));
  const QUrl address = QUrl::fromLocalFile(picture);

  HyperTextWidget box(nullptr, QString());
  box.SetMarkup(QStringLiteral("<img src=\"%1\"><img src=\"http://127.0.0.1:1/x.png\">")
                    .arg(address.toString()));
  EXPECT_FALSE(box.Document().resource(QTextDocument::ImageResource, address).isValid());
  QTextDocument ordinary;
  EXPECT_TRUE(ordinary.resource(QTextDocument::ImageResource, address).isValid())
      << "a plain document would have read the file";
}

// The post of 20 nested tables that once froze the window: only its words reach the document.
TEST(HyperTextControl, ATwentyDeepPostIsShownAsItsWords) {
  MainForm form;
  // Twenty nested tables round the coloured word. Content() still gives back the raw post, but the
  // document holds only the plain text "deep". Its root frame has no child frames, which is what
  // laying out a table would add, and the yellow colour survives.
  std::string post;
  for (int i = 0; i < 20; ++i) post += "<table><tr><td>";
  post += "<font color=yellow>deep</font>";
  for (int i = 0; i < 20; ++i) post += "</td></tr></table>";
  form.简单超文本框_通告.SetContent(post);
  EXPECT_EQ(form.简单超文本框_通告.Content(), post) << "the content reads back as the post gave it";
  const auto* box = qobject_cast<HyperTextWidget*>(form.简单超文本框_通告.Widget());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Document().toPlainText(), QStringLiteral("deep"));
  EXPECT_TRUE(box->Document().rootFrame()->childFrames().isEmpty()) << "no table was laid out";
  // The format of the first fragment in the first block, which is where "deep" sits.
  const QTextCharFormat format = box->Document().begin().begin().fragment().charFormat();
  EXPECT_EQ(format.foreground().color(), QColor(Qt::yellow)) << "the allowed colour stays";
}

// Image tags are dropped entirely, leaving only the text around them, "25%", and no img element in
// the document's HTML.
TEST(HyperTextControl, AnImageInAPostIsNeitherLoadedNorShown) {
  MainForm form;
  form.简单超文本框_通告.SetContent("25<img src=/dev/zero><img src=\"http://127.0.0.1:1/x.png\">%");
  const auto* box = qobject_cast<HyperTextWidget*>(form.简单超文本框_通告.Widget());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Document().toPlainText(), QStringLiteral("25%"));
  EXPECT_FALSE(box->Document().toHtml().contains(QStringLiteral("img")));
}

// The label is set to plain-text format, so the img tag appears as literal characters. fromLatin1
// is a fair comparison here because this caption is ASCII.
TEST(LabelControl, MarkupInACaptionIsShownAsWritten) {
  MainForm form;
  const Text caption = "25<img src=/some/file.png>%";
  form.标签_明细日期.SetCaption(caption);
  const auto* label = qobject_cast<QLabel*>(form.标签_明细日期.Widget());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->textFormat(), Qt::PlainText);
  EXPECT_EQ(label->text(), QString::fromLatin1(caption.c_str()));
}

// The markup only makes the text bold, so the red foreground has to come from the widget's style
// sheet.
TEST(HyperTextControl, TheStyleSheetColoursTheBody) {
  MainForm form;
  form.简单超文本框_通告.SetContent("<b>x</b>");
  const auto* box = qobject_cast<HyperTextWidget*>(form.简单超文本框_通告.Widget());
  ASSERT_NE(box, nullptr);
  const QTextCharFormat format = box->Document().begin().begin().fragment().charFormat();
  EXPECT_EQ(format.foreground().color(), QColor(Qt::red));
}

TEST(RealDialogs, OnlyWebAddressesGoToTheBrowser) {
  struct Row {
    const char* url;
    bool web;
  };
  const Row rows[] = {{"http://example.com/zembrin.rar", true},
                      {"HTTPS://example.com/", true},
                      {"file:///etc/passwd", false},
                      {"ftp://example.com/", false},
                      {"javascript:alert(1)", false},
                      {"", false},
                      {"http://", false},
                      {"example.com/download", false}};
  for (const Row& row : rows) EXPECT_EQ(IsBrowserAddress(row.url), row.web) << row.url;
}

// A message can carry page text (a release name, an address): the box shows it as written.
TEST(RealDialogs, AMessageIsShownAsPlainText) {
  MainForm form;
  form.Show();
  const Text text = "V1.27<img src=/dev/zero>";
  QString shown;
  Qt::TextFormat format = Qt::RichText;
  const QObject timers;  // a timer that has not fired goes with the test, not into the next one
  // ShowMessage blocks until its box closes. The timer therefore reads the open modal box's text
  // and format, then accepts it to let ShowMessage return.
  QTimer::singleShot(100, &timers, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shown = box->text();
      format = box->textFormat();
      box->accept();
    }
  });
  form.Dialogs().ShowMessage(text, Gbk(u8"Kavelo提示"), MessageButtons::kOk);
  EXPECT_EQ(format, Qt::PlainText);
  EXPECT_EQ(shown, QString::fromLatin1(text.c_str()));
}

TEST(RealDialogs, NoBoxAfterTheWindowWasClosed) {
  MainForm form;
  form.Show();
  form.窗口.Widget()->close();
  ASSERT_TRUE(form.Closed());
  bool boxShown = false;
  const QObject timers;  // no box means no wait: the timer goes with the test, unfired
  // The timer would close any box that did appear, so a wrong result fails the checks instead of
  // hanging the test.
  QTimer::singleShot(500, &timers, [&] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      boxShown = true;
      box->close();
    }
  });
  const MessageAnswer answer =
      form.Dialogs().ShowMessage("x", Gbk(u8"确认更新"), MessageButtons::kOkCancel);
  EXPECT_FALSE(boxShown);
  // Once the window is closed, no box is shown and the answer is kCancel straight away.
  EXPECT_EQ(answer, MessageAnswer::kCancel) << "a closed window accepts no offer";
}

}  // namespace
}  // namespace zembrin
