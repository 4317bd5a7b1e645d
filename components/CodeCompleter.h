// SPDX-License-Identifier: GPL-3.0-or-later
// The list of suggestions under the code box: what the user types (letters, digits or Chinese)
// is looked up, and the best matches show as rows of "600519  贵州茅台  GZMT". Up and Down move
// through them; Enter or a click puts the row's code into the box and runs the query the way
// Enter in the box always has; Esc closes the list and keeps what was typed. The box keeps the
// keyboard focus throughout.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "text/Text.h"

class QLineEdit;
class QObject;

namespace zembrin {

struct CompletionRow {
  Text code;
  Text name;  // GBK
  Text initials;
};

// The rows for what the box holds (GBK); none closes the list.
using CompletionLookup = std::function<std::vector<CompletionRow>(const Text& typed)>;

class CodeCompleter {
 public:
  // `box` outlives this object; install it after the form's own key handling of the box, so
  // that it sees the keys first.
  CodeCompleter(QLineEdit* box, CompletionLookup lookup);
  ~CodeCompleter();
  CodeCompleter(const CodeCompleter&) = delete;
  CodeCompleter& operator=(const CodeCompleter&) = delete;

  // What the list shows now, for the tests and for assistive technology: the rows' texts and
  // the chosen one (-1 when the list is closed).
  std::vector<Text> ShownRows() const;
  int CurrentRow() const;
  // A click on row `row`, as the list's own signal gives it.
  void Click(int row);

 private:
  std::unique_ptr<QObject> filter_;
};

}  // namespace zembrin
