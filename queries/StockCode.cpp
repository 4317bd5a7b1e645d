// SPDX-License-Identifier: GPL-3.0-or-later
#include "queries/StockCode.h"

#include "components/MainForm.h"
#include "components/Notice.h"
#include "text/Gbk.h"

namespace zembrin {

Text StockCode(const MainForm& form) {
  return TrimSpaces(form.编辑框_股票代码.Content());
}

bool IsStockCode(const Text& code) {
  // Only the length is checked: any six-byte text counts as a code, digits or not.
  return TextLength(code) == 6;
}

std::optional<Text> CheckedStockCode(MainForm& form) {
  Text code = StockCode(form);
  if (!IsStockCode(code)) {
    // The notice is shown here, so callers only need to stop on nullopt.
    ShowNotice(form, Gbk(u8"输入的代码有误,请重新输入"));
    return std::nullopt;
  }
  return code;
}

bool HolderSiteLacksCode(std::string_view code) {
  // Only the first character is checked. An empty code does not count as lacking.
  return code.starts_with('0');
}

Text HolderPagePath(std::string_view code) {
  return JoinTexts("/stockxview.aspx?stockcode=", code);
}

}  // namespace zembrin
