// SPDX-License-Identifier: GPL-3.0-or-later
// Shared ground of the sector, clinic and holder tests: GBK fixture pages and an offscreen form
// whose message boxes are recorded.
#pragma once

#include <gtest/gtest.h>

#include "components/MainForm.h"
#include "queries/QueryState.h"
#include "tests/support/Fixtures.h"
#include "tests/support/RecordingDialogs.h"
#include "text/Gbk.h"
#include "text/Text.h"

namespace zembrin::pages_test {

using zembrin::testing::ReadFixture;

inline const Text& NoticeTitle() {
  return Gbk(u8"Kavelo提示");
}

class OffscreenForm : public ::testing::Test {
 protected:
  void SetUp() override { form.SetDialogs(&dialogs); }
  void TearDown() override { form.SetDialogs(nullptr); }

  // The one message shown, with the notice title and an OK button; empty when there was none.
  Text OnlyMessage() const {
    if (dialogs.messages.empty()) {
      return {};
    }
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages.front().title, NoticeTitle());
    EXPECT_EQ(dialogs.messages.front().buttons, MessageButtons::kOk);
    return dialogs.messages.front().text;
  }

  MainForm form;
  QueryState state;  // what the queries found, as the window keeps it
  zembrin::testing::RecordingDialogs dialogs;
};

}  // namespace zembrin::pages_test
