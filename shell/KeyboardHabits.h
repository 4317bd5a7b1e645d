// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard habits of market clients, over the whole main window: a digit or a letter typed while
// the code box does not have the focus goes to the code box and starts a new entry there; Ctrl+Tab
// and Ctrl+Shift+Tab step through the tab pages that are shown, as a click on the tab would.
#pragma once

#include <functional>
#include <memory>

#include "components/MainForm.h"

class QObject;

namespace zembrin {

class KeyboardHabits {
 public:
  explicit KeyboardHabits(MainForm& form);  // the form must outlive this object
  ~KeyboardHabits();
  KeyboardHabits(const KeyboardHabits&) = delete;
  KeyboardHabits& operator=(const KeyboardHabits&) = delete;

 private:
  std::unique_ptr<QObject> filter_;
};

// The page that a step of +1 (Ctrl+Tab) or -1 (Ctrl+Shift+Tab) leads to from `current`: the
// nearest page in that direction that is not hidden, going round the ends; `current` itself
// when no other page is shown or there are no pages.
int StepVisiblePage(int current, int step, int pageCount, const std::function<bool(int)>& hidden);

}  // namespace zembrin
