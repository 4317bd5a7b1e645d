// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/ClinicPage.h"

#include "text/Pattern.h"

namespace zembrin {

TextArray ClinicCellTexts(std::string_view pageText) {
  Pattern cell;
  // The lazy group stops each match at the first closing tag, so adjacent cells come out
  // separately.
  CompilePattern(cell, "<td>(.*?)</td>", false);
  TextArray texts;
  for (const PatternMatch& match : FindAllMatches(cell, pageText)) {
    texts.push_back(GroupText(match, pageText, 1));
  }
  return texts;
}

ClinicTable ClinicTableOf(const TextArray& cellTexts) {
  ClinicTable table;
  const int count = CountOf(cellTexts);
  table.found = count >= kMinClinicMatches;
  if (!table.found) return table;
  for (const ClinicCell& cell : kClinicCells) {
    // A short page fills only the cells it has texts for. With 9 texts, rows 0 to 3 are filled and
    // rows 4 to 6 keep nothing.
    if (cell.match > count) continue;
    table.cells[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(cell.column - 1)] =
        cellTexts[static_cast<std::size_t>(cell.match - 1)];
  }
  return table;
}

}  // namespace zembrin
