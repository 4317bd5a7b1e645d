// SPDX-License-Identifier: GPL-3.0-or-later
#include "queries/ClinicPage.h"

#include "components/Pattern.h"

namespace zembrin {

// Each non-greedy match yields the text between a bare "<td>" and the next "</td>", in page order;
// a cell opened with attributes does not match.
TextArray ClinicCellTexts(std::string_view pageText) {
  Pattern cell;
  CompilePattern(cell, "<td>(.*?)</td>", false);
  TextArray texts;
  for (const PatternMatch& match : FindAllMatches(cell, pageText)) {
    texts.push_back(GroupText(match, pageText, 1));
  }
  return texts;
}

}  // namespace zembrin
