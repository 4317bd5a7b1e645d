// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/DesignTabWidget.h"

#include <QTabBar>

namespace zembrin {
namespace {

// A custom tab control made of a QTabBar strip over child page widgets. QTabBar is used directly
// with no stacked widget, and ShowCurrentPage keeps exactly the current page visible. Each page
// covers the whole control, the strip kTabStripHeight pixels tall on top, and the strip is raised
// after any change that could stack a page over it. ProgrammaticChange counts nested program-made
// changes in programmaticChanges_. The currentChanged handler emits PageChangedByUser only when
// that count is 0, so the program's own moves stay silent.
constexpr int kTabStripHeight = 21;

// Tabs of a fixed width, so that six tabs end before the notice frame at its design place and
// seven before its narrow place.
QString TabStyleSheet() {
  return QStringLiteral(
      "QTabBar::tab { width: 62px; height: 19px; padding: 0px; margin: 0px;"
      " color: #c0c0c0; background: #101010; border: 1px solid #800000; }"
      "QTabBar::tab:selected { color: #ffff00; background: black; border-bottom-color: black; }");
}

// RAII guard: the count rises in the constructor and falls in the destructor, so it is restored on
// any exit path. Nested guards add up, and copying is deleted so one guard cannot undo the count
// twice.
class ProgrammaticChange {
 public:
  explicit ProgrammaticChange(int& depth) : depth_(depth) { ++depth_; }
  ~ProgrammaticChange() { --depth_; }
  ProgrammaticChange(const ProgrammaticChange&) = delete;
  ProgrammaticChange& operator=(const ProgrammaticChange&) = delete;

 private:
  int& depth_;
};

}  // namespace

DesignTabWidget::DesignTabWidget(QWidget* parent) : QWidget(parent), tabBar_(new QTabBar(this)) {
  tabBar_->setExpanding(false);
  tabBar_->setUsesScrollButtons(false);
  tabBar_->setDrawBase(false);
  tabBar_->setStyleSheet(TabStyleSheet());
  connect(tabBar_, &QTabBar::currentChanged, this, [this](int index) {
    // The pages are switched before the signal is sent, so a receiver already sees the new page
    // shown.
    ShowCurrentPage(index);
    if (programmaticChanges_ == 0) Q_EMIT PageChangedByUser(index);
  });
}

int DesignTabWidget::AddPage(const QString& caption, const QString& toolTip) {
  auto* page = new QWidget(this);
  // The page fills the whole control rather than the area below the strip, so child positions are
  // measured from the control's top-left corner.
  page->setGeometry(rect());
  page->setAutoFillBackground(true);
  pages_.push_back(page);
  const int index = PageCount() - 1;
  {
    ProgrammaticChange change(programmaticChanges_);
    // Adding the first tab moves the current index from -1 to 0 and emits currentChanged, and the
    // guard keeps that silent.
    tabBar_->addTab(caption);
  }
  tabBar_->setTabToolTip(index, toolTip);
  // The new page was created visible after the tab bar, so it would otherwise show over the
  // current page and cover the strip.
  ShowCurrentPage(tabBar_->currentIndex());
  tabBar_->raise();
  return index;
}

QWidget* DesignTabWidget::Page(int index) const {
  return Valid(index) ? pages_[static_cast<size_t>(index)] : nullptr;
}

int DesignTabWidget::CurrentPage() const {
  return tabBar_->currentIndex();
}

void DesignTabWidget::SetCurrentPage(int index) {
  if (!Valid(index)) return;
  ProgrammaticChange change(programmaticChanges_);
  tabBar_->setCurrentIndex(index);
}

bool DesignTabWidget::PageHidden(int index) const {
  return Valid(index) && !tabBar_->isTabVisible(index);
}

void DesignTabWidget::SetPageHidden(int index, bool hidden) {
  if (!Valid(index)) return;
  ProgrammaticChange change(programmaticChanges_);
  // Hiding the current tab can make QTabBar pick another tab; the guard keeps that move silent.
  tabBar_->setTabVisible(index, !hidden);
  // This also resyncs the pages when the current index did not change.
  ShowCurrentPage(tabBar_->currentIndex());
}

QString DesignTabWidget::PageCaption(int index) const {
  return Valid(index) ? tabBar_->tabText(index) : QString();
}

void DesignTabWidget::resizeEvent(QResizeEvent* /*event*/) {
  LayOutPages();
}

void DesignTabWidget::LayOutPages() {
  tabBar_->setGeometry(0, 0, width(), kTabStripHeight);
  for (QWidget* page : pages_) page->setGeometry(rect());
}

void DesignTabWidget::ShowCurrentPage(int index) {
  // Only the page at index stays visible; -1 hides every page.
  for (int i = 0; i < PageCount(); ++i) pages_[static_cast<size_t>(i)]->setVisible(i == index);
  tabBar_->raise();
}

}  // namespace zembrin
