// SPDX-License-Identifier: GPL-3.0-or-later
// The code box, as every query reads it for itself.
#pragma once

#include <optional>

#include "components/MainForm.h"
#include "text/Text.h"
#include "views/Messages.h"

namespace zembrin {

bool IsStockCode(const Text& code);  // six bytes: the queries go on for nothing else

class CodeEntry {
 public:
  explicit CodeEntry(MainForm& form) : messages_(form), box_(form.编辑框_股票代码) {}

  Text Content() const;  // as it stands
  Text Code() const;     // without its leading and trailing spaces
  // The code when it is one; otherwise the bad-code message is shown and nothing is returned,
  // which ends the query.
  std::optional<Text> CheckedCode() const;
  // `code` in the box, as if typed.
  void Show(const Text& code);

 private:
  Messages messages_;
  EditControl& box_;
};

}  // namespace zembrin
