// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as designed: every control of the design table built where it belongs, a
// sample of controls checked against the design by hand, and the start state.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QFontInfo>
#include <QLabel>
#include <QTabBar>

#include "components/DesignTabWidget.h"
#include "components/MainForm.h"
#include "components/QtBridge.h"
#include "components/WindowDesign.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

// Searches the whole window for a descendant widget by object name, converted from UTF-8. Gives
// null when there is none.
QWidget* FindNamed(const MainForm& form, std::u8string_view name) {
  return form.窗口.Widget()->findChild<QWidget*>(Utf8ToQString(name));
}

QString Q(std::u8string_view text) {
  return Utf8ToQString(text);
}

// For every design row, the widget named in it must exist, sit at the designed rectangle relative
// to its parent, and carry its design name as its accessible description. Its parent is the named
// container if there is one; otherwise the tab page when page ≥ 0; otherwise the window itself.
TEST(FormDesign, EveryDesignRowIsBuiltInItsContainerAtItsPlace) {
  MainForm form;
  const auto* tabs = qobject_cast<DesignTabWidget*>(form.高级选择夹1.Widget());
  ASSERT_NE(tabs, nullptr);
  for (const ControlDesign& row : ControlDesigns()) {
    // SCOPED_TRACE takes char text, so the row's UTF-8 name is passed as its raw bytes.
    SCOPED_TRACE(std::string(reinterpret_cast<const char*>(row.name.data()), row.name.size()));
    QWidget* widget = FindNamed(form, row.name);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->geometry(),
              QRect(row.rect.left, row.rect.top, row.rect.width, row.rect.height));
    EXPECT_EQ(widget->accessibleDescription(), Q(row.name));
    QWidget* expectedParent = !row.container.empty() ? FindNamed(form, row.container)
                              : row.page >= 0        ? tabs->Page(row.page)
                                                     : form.窗口.Widget();
    EXPECT_EQ(widget->parentWidget(), expectedParent);
  }
}

// Caption, tag, position 50,50, size 610 × 400, a black window background, and 时钟1's period of 25.
TEST(FormDesign, TheWindow) {
  MainForm form;
  EXPECT_EQ(form.窗口.Caption(), "Zembrin V1.26");
  EXPECT_EQ(form.窗口.Tag(), "V1.26");
  EXPECT_EQ(form.窗口.Left(), 50);
  EXPECT_EQ(form.窗口.Top(), 50);
  EXPECT_EQ(form.窗口.Width(), 610);
  EXPECT_EQ(form.窗口.Height(), 400);
  EXPECT_EQ(form.窗口.Widget()->palette().color(QPalette::Window), QColor(Qt::black));
  EXPECT_EQ(form.时钟1.Period(), 25);
}

// A hand-copied sample of the design, so that a slip in the design table shows.
TEST(FormDesign, ASampleOfControlsAtTheirDesignedPlacesAndColours) {
  MainForm form;
  struct Row {
    const char* name;
    LabelControl& label;
    int left, top, width, height;
    const char8_t* caption;
    Colour text;
  };
  // Captions are written here in UTF-8 and compared after Gbk(), since Caption() gives GBK bytes.
  // A negative left such as −5 places a label partly past its parent's edge.
  const Row rows[] = {
      {"stock name", form.标签_股名显示, 16, 5, 101, 30, u8"股票名称", 0x00FFFF},
      {"code shown", form.标签_代码显示, 31, 39, 70, 18, u8"(000000)", 0xC0C0C0},
      {"price", form.标签_现价, 256, 10, 60, 20, u8"- -", 0xFFFFFF},
      {"update", form.标签_软件更新, 532, 10, 54, 16, u8"软件更新", 0xDBDB00},
      {"change 6", form.标签_增减6, 504, 238, 46, 16, u8" ", 0x000080},
      {"net-flow hint", form.标签_净流趋势提示, 14, 36, 156, 16, u8"输入证券代码并点击查询按钮",
       0x00FFFF},
      {"top value", form.透明标签_最高, -5, 27, 46, 16, u8" ", 0x0000FF},
      {"bottom detail", form.透明标签_明细1, 1, 198, 48, 16, u8" ", 0xC0C0C0},
      {"refresh", form.标签_刷新信息, 532, 27, 54, 16, u8"刷新信息", 0x00D8D8},
      {"balance", form.标签_余额, 488, 49, 108, 16, u8"帐户余额:", 0x0000DD},
      {"class names", form.标签_帐户类名, 90, 257, 465, 16,
       u8"普  通        主  力        超大户        大  户        中  户        散  户", 0x00D8D8},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.label.Left(), row.left);
    EXPECT_EQ(row.label.Top(), row.top);
    EXPECT_EQ(row.label.Width(), row.width);
    EXPECT_EQ(row.label.Height(), row.height);
    EXPECT_EQ(row.label.Caption(), Gbk(row.caption));
    EXPECT_EQ(row.label.TextColour(), row.text);
  }
}

TEST(FormDesign, FramesHoldTheirGridsFromOutsideTheirEdges) {
  MainForm form;
  struct Row {
    const char* name;
    Control& frame;
    GridControl& grid;
    QRect frameRect, gridRect;
  };
  // Each grid starts at −2 inside its frame and is wider than the frame, so the grid's own edges
  // lie outside the frame and are clipped by it, the frame being its parent.
  const Row rows[] = {
      {"flow", form.外形框_资金, form.高级表格, {1, 22, 596, 264}, {-2, -2, 620, 270}},
      {"account", form.外形框_帐号, form.高级表格_帐号, {1, 44, 596, 242}, {-2, -2, 615, 308}},
      {"chart", form.外形框_画线, form.高级表格_净流, {1, 59, 596, 207}, {-2, -1, 600, 310}},
      {"trade", form.外形框_交易, form.高级表格_交易, {2, 69, 594, 216}, {-2, -1, 699, 283}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.frame.Widget()->geometry(), row.frameRect);
    EXPECT_EQ(row.grid.Widget()->geometry(), row.gridRect);
    EXPECT_EQ(row.grid.Widget()->parentWidget(), row.frame.Widget());
  }
  EXPECT_EQ(form.简单超文本框_通告.Widget()->parentWidget(), form.外形框_滚动通告.Widget());
  EXPECT_EQ(form.外形框_滚动通告.Widget()->geometry(), QRect(389, 65, 204, 16));
  EXPECT_EQ(form.简单超文本框_通告.Widget()->geometry(), QRect(8, 2, 88, 16));
}

// The transparent labels leave autoFillBackground off so what lies below shows through. An
// ordinary label such as 标签_帐户增减 fills its own background, and 标签_横线1's window colour is RGB
// (0x80, 0, 0).
TEST(FormDesign, TransparentLabelsLeaveWhatLiesBeneathVisible) {
  MainForm form;
  for (LabelControl* label : {&form.透明标签_最高, &form.透明标签_中线, &form.透明标签_最低,
                              &form.透明标签_明细1, &form.透明标签_明细5}) {
    EXPECT_FALSE(label->Widget()->autoFillBackground());
  }
  EXPECT_TRUE(form.标签_帐户增减.Widget()->autoFillBackground());
  EXPECT_EQ(form.标签_横线1.Widget()->palette().color(QPalette::Window), QColor(0x80, 0, 0));
}

// At start, page 0 is current; page 6 is hidden and has no visible tab; 组合框1 is on item 1; the
// code box is empty; and both board choices on the sector page are hidden.
TEST(FormDesign, TheStartState) {
  MainForm form;
  EXPECT_EQ(form.高级选择夹1.CurrentPage(), 0);
  EXPECT_TRUE(form.高级选择夹1.PageHidden(6));
  for (int page = 0; page < 6; ++page) EXPECT_FALSE(form.高级选择夹1.PageHidden(page)) << page;
  const auto* tabs = qobject_cast<DesignTabWidget*>(form.高级选择夹1.Widget());
  EXPECT_FALSE(tabs->TabBar()->isTabVisible(6)) << "page 6 has no tab";
  EXPECT_EQ(form.组合框1.CurrentSelection(), 1);
  EXPECT_EQ(form.组合框1.ItemText(1), Gbk(u8"5日流向"));
  EXPECT_EQ(form.编辑框_股票代码.Content(), "");
  // The live sector page's board choice waits for the live source: the classic page has none.
  EXPECT_FALSE(form.组合框_板块类别.Visible());
  EXPECT_FALSE(form.组合框_板块周期.Visible());
  struct Tag {
    const char* name;
    const Control& control;
    const char8_t* tag;
  };
  // Tags are compared after Gbk(), and the tab control and the sector grid carry an empty tag.
  const Tag tags[] = {
      {"simulate", form.图形按钮_模拟, u8"关"}, {"query", form.按钮_查询, u8"开"},
      {"balance", form.标签_余额, u8"开"},      {"refresh", form.标签_刷新信息, u8"开"},
      {"tab control", form.高级选择夹1, u8""},  {"sector grid", form.高级表格_板块, u8""},
  };
  for (const Tag& tag : tags) EXPECT_EQ(tag.control.Tag(), Gbk(tag.tag)) << tag.name;
}

// Each item of 组合框1 pairs a caption with its day count. Indexes 6 and −1 give value 0 and an empty
// text, and selecting 9 leaves the selection on item 1.
TEST(FormDesign, TheDayRangeItemsAndTheirValues) {
  MainForm form;
  const std::pair<const char8_t*, int> items[] = {{u8"3日流向", 3},   {u8"5日流向", 5},
                                                  {u8"10日流向", 10}, {u8"20日流向", 20},
                                                  {u8"30日流向", 30}, {u8"60日流向", 60}};
  ASSERT_EQ(form.组合框1.ItemCount(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(form.组合框1.ItemText(i), Gbk(items[i].first)) << i;
    EXPECT_EQ(form.组合框1.ItemValue(i), items[i].second) << i;
  }
  EXPECT_EQ(form.组合框1.ItemValue(6), 0);
  EXPECT_EQ(form.组合框1.ItemValue(-1), 0);
  EXPECT_EQ(form.组合框1.ItemText(6), "");
  form.组合框1.SetCurrentSelection(9);
  EXPECT_EQ(form.组合框1.CurrentSelection(), 1) << "an index outside the items changes nothing";
}

TEST(FormDesign, TabPagesCarryTheirCaptionsAndTooltips) {
  MainForm form;
  const auto* tabs = qobject_cast<DesignTabWidget*>(form.高级选择夹1.Widget());
  // Seven pages. Captions are read as GBK through the adapter, while tooltips are read from the
  // tab bar as Qt text, which is why the two are compared differently. Page 7 has an empty
  // caption.
  const std::pair<const char8_t*, const char8_t*> pages[] = {
      {u8"资金查询", u8"资金净流向查询"},
      {u8"板块资金", u8"板块资金"},
      {u8"个股门诊", u8"机构个股评测查询"},
      {u8"持仓明细", u8"超赢帐号持仓明细"},
      {u8"散户帐号", u8"超赢散户帐号数趋势"},
      {u8"净流趋势", u8"资金净流向趋势"},
      {u8"模拟实盘", u8"盘中实时提示,不构成交易依据,否则责任自负!"}};
  // The watchlist lives in the workspace, not on a tab page of this window.
  ASSERT_EQ(tabs->PageCount(), 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(form.高级选择夹1.PageCaption(i), Gbk(pages[i].first)) << i;
    EXPECT_EQ(tabs->TabBar()->tabToolTip(i), Q(pages[i].second)) << i;
  }
  EXPECT_EQ(form.高级选择夹1.PageCaption(7), "");
}

// The exact families depend on the fonts installed where the test runs. So the name label only
// needs a family containing "Kai" at 24 px, bold, and the code label one containing "Ming" or
// "Serif CJK" at 16 px.
TEST(FormDesign, DesignFacesMapToInstalledKaiAndSongFaces) {
  MainForm form;
  const QFontInfo kai(form.标签_股名显示.Widget()->font());
  EXPECT_TRUE(kai.family().contains(QStringLiteral("Kai"))) << kai.family().toStdString();
  EXPECT_EQ(kai.pixelSize(), 24);
  EXPECT_TRUE(form.标签_股名显示.Widget()->font().bold());
  const QFontInfo song(form.标签_代码显示.Widget()->font());
  EXPECT_TRUE(song.family().contains(QStringLiteral("Ming")) ||
              song.family().contains(QStringLiteral("Serif CJK")))
      << song.family().toStdString();
  EXPECT_EQ(song.pixelSize(), 16);
}

// After SetCaption, the accessible name follows the new caption, while the description stays the
// design name, 标签_股名显示.
TEST(FormDesign, AccessibleNameFollowsTheCaptionAndDescriptionIsTheDesignName) {
  MainForm form;
  form.标签_股名显示.SetCaption(Gbk(u8"浦发银行"));
  QAccessibleInterface* label = QAccessible::queryAccessibleInterface(form.标签_股名显示.Widget());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(QAccessible::Name), Q(u8"浦发银行"));
  EXPECT_EQ(label->text(QAccessible::Description), Q(u8"标签_股名显示"));
}

}  // namespace
}  // namespace zembrin
