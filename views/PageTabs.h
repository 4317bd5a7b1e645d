// SPDX-License-Identifier: GPL-3.0-or-later
// The window's tab pages, as the window turns to one by itself (the user's own turns are events).
#pragma once

#include "components/MainForm.h"

namespace zembrin {

class PageTabs {
 public:
  explicit PageTabs(MainForm& form) : tabs_(form.高级选择夹1) {}

  int Current() const { return tabs_.CurrentPage(); }
  void Show(int page) { tabs_.SetCurrentPage(page); }

 private:
  TabControl& tabs_;
};

}  // namespace zembrin
