// SPDX-License-Identifier: GPL-3.0-or-later
// The one way the program talks to the user outside its window: message boxes and opening an
// address in the browser. Tests replace it with a recorder.
#pragma once

#include <string_view>

namespace zembrin {

enum class MessageButtons { kOk, kOkCancel };
enum class MessageAnswer { kOk, kCancel };

class UserDialogs {
 public:
  virtual ~UserDialogs() = default;
  // Modal; text and title are GBK.
  virtual MessageAnswer ShowMessage(std::string_view text, std::string_view title,
                                    MessageButtons buttons) = 0;
  virtual void OpenInBrowser(std::string_view url) = 0;
};

}  // namespace zembrin
