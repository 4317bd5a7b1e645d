// SPDX-License-Identifier: GPL-3.0-or-later
// The program's plain message box: the notice title and an OK button, the way every query and
// handler tells the user why it stopped.
#pragma once

#include <string_view>

#include "components/MainForm.h"
#include "text/Gbk.h"

namespace zembrin {

inline const Text& NoticeTitle() {
  return Gbk(u8"Kavelo提示");
}

// text is GBK
inline void ShowNotice(MainForm& form, std::string_view text) {
  form.Dialogs().ShowMessage(text, NoticeTitle(), MessageButtons::kOk);
}

}  // namespace zembrin
