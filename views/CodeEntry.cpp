// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/CodeEntry.h"

#include "text/Gbk.h"

namespace zembrin {

// Only the length is checked, so any text of length six passes, whatever its characters are.
bool IsStockCode(const Text& code) {
  return TextLength(code) == 6;
}

Text CodeEntry::Content() const {
  return box_.Content();
}

Text CodeEntry::Code() const {
  return TrimSpaces(box_.Content());
}

// The code is trimmed before the check, so one typed with surrounding spaces passes and comes back
// trimmed.
std::optional<Text> CodeEntry::CheckedCode() const {
  Text code = Code();
  if (!IsStockCode(code)) {
    messages_.Show(Gbk(u8"输入的代码有误,请重新输入"));
    return std::nullopt;
  }
  return code;
}

void CodeEntry::Show(const Text& code) {
  box_.SetContent(code);
}

}  // namespace zembrin
