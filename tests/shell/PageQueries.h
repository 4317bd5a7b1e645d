// SPDX-License-Identifier: GPL-3.0-or-later
// Turning to each tab page in turn, as the user does, and what each page's query leaves in its
// own controls: none of it is there before the query, all of it after, without a message.
#pragma once

#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <span>

#include "components/MainForm.h"
#include "shell/Handlers.h"
#include "shell/WindowActions.h"
#include "tests/support/RecordingDialogs.h"

namespace zembrin::testing {

struct PageCase {
  const char* name;
  int page;
  bool (*shows)(const MainForm& form);
};

inline void ExpectEachPageFills(MainForm& form, WindowActions& actions,
                                const RecordingDialogs& dialogs, std::span<const PageCase> cases) {
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(c.shows(form)) << "before the page's query";
    form.高级选择夹1.SetCurrentPage(c.page);
    QCoro::waitFor(OnTabPageChanged(form, actions));
    EXPECT_TRUE(c.shows(form)) << "after the page's query";
    EXPECT_TRUE(dialogs.messages.empty());
  }
}

}  // namespace zembrin::testing
