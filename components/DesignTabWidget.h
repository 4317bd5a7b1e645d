// SPDX-License-Identifier: GPL-3.0-or-later
// The tab control: a tab strip over pages that each cover the whole control, so that the
// controls on a page are placed relative to the control itself, tab strip included. Pages can be
// hidden (their tab disappears). Only a change made by the user is reported as a page change;
// the program's own changes of the current page are silent.
#pragma once

#include <QWidget>
#include <vector>

class QTabBar;

namespace zembrin {

class DesignTabWidget : public QWidget {
  Q_OBJECT

 public:
  explicit DesignTabWidget(QWidget* parent);

  int AddPage(const QString& caption, const QString& toolTip);
  QWidget* Page(int index) const;  // nullptr outside the pages
  int PageCount() const { return static_cast<int>(pages_.size()); }
  int CurrentPage() const;
  void SetCurrentPage(int index);
  bool PageHidden(int index) const;
  void SetPageHidden(int index, bool hidden);
  QString PageCaption(int index) const;
  QTabBar* TabBar() const { return tabBar_; }
  void LayOutPages();  // after the control's size changed

 Q_SIGNALS:
  void PageChangedByUser(int index);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowCurrentPage(int index);
  bool Valid(int index) const { return index >= 0 && index < PageCount(); }

  QTabBar* tabBar_;
  std::vector<QWidget*> pages_;
  int programmaticChanges_ = 0;
};

}  // namespace zembrin
