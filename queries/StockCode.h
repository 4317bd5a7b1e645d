// The code the user typed, as every query reads it for itself.
#pragma once

#include "text/Text.h"

namespace zembrin {

class MainForm;

// The code box without its leading and trailing spaces; the queries go on only for 6 bytes.
Text StockCode(const MainForm& form);
bool IsStockCode(const Text& code);

}  // namespace zembrin
