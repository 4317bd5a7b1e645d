#include "queries/StockCode.h"

#include "components/MainForm.h"

namespace zembrin {

Text StockCode(const MainForm& form) {
  return TrimSpaces(form.编辑框_股票代码.Content());
}

bool IsStockCode(const Text& code) {
  return TextLength(code) == 6;
}

}  // namespace zembrin
