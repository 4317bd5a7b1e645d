// SPDX-License-Identifier: GPL-3.0-or-later
// The designed messages: every view tells the user why a query stopped through here, in the
// program's plain message box; nothing is shown once the window has closed.
#pragma once

#include <string_view>

#include "components/MainForm.h"

namespace zembrin {

class Messages {
 public:
  explicit Messages(MainForm& form) : form_(form) {}
  void Show(std::string_view text) const;  // GBK
  bool WindowClosed() const { return form_.Closed(); }

 private:
  MainForm& form_;
};

}  // namespace zembrin
