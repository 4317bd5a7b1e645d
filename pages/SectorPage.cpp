// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/SectorPage.h"

#include <algorithm>

#include "text/Text.h"

namespace zembrin {
namespace {

// Where each grid column takes its text from, in a row split at "</td>"; cells 9 and 10 are
// the provider's and are not shown.
constexpr std::array<int, kSectorColumns> kSourceCell = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11};
constexpr int kNetFlowCell = 11;

Text TableBody(std::string_view pageBytes) {
  const Text page = LowerAscii(BytesToText(pageBytes));
  Text body = TextBetween(page, "</thead><tbody>", "</tbody></table>");
  for (const std::string_view markup : {"</font>", "</a>", "&nbsp;"}) {
    body = ReplaceAll(body, markup, {}, false);
  }
  return body;
}

SectorRow RowOf(const TextArray& cells) {
  SectorRow row;
  for (int column = 0; column < kSectorColumns; ++column) {
    row[static_cast<std::size_t>(column)] =
        RunCell(TextAfterLast(PieceAt(cells, kSourceCell[static_cast<std::size_t>(column)]), ">"));
  }
  return row;
}

}  // namespace

SectorPage ParseSectorPage(std::string_view pageBytes) {
  SectorPage page;
  const Text body = TableBody(pageBytes);
  if (body.empty()) {
    return page;
  }
  const TextArray pieces = SplitText(body, "</tr>");
  page.pieceCount = std::min(CountOf(pieces), kMaxSectorRows + 1);
  if (page.pieceCount < kMinSectorPieces) {
    page.status = SectorPageStatus::kTooFewSectors;
    return page;
  }
  // The piece after the last "</tr>" is never shown.
  TextArray cells;
  for (int piece = 0; piece < page.pieceCount - 1; ++piece) {
    cells = SplitText(pieces[static_cast<std::size_t>(piece)], "</td>");
    page.rows.push_back(RowOf(cells));
  }
  page.lastRowLacksNetFlow = PieceAt(cells, kNetFlowCell).empty();
  page.status = SectorPageStatus::kOk;
  return page;
}

}  // namespace zembrin
