// SPDX-License-Identifier: GPL-3.0-or-later
// The sector capital-flow page of data site A, cut into the rows of the sector grid.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "pages/PageCell.h"
#include "text/Text.h"

namespace zembrin {

inline constexpr int kSectorColumns = 10;
// Fewer pieces than this means fewer than 19 sectors: the page is taken as holding no data.
inline constexpr int kMinSectorPieces = 20;
// The board lists the market's industry sectors, well under a hundred; rows past this many are
// never read, so that a page of any length costs no more than one the site really sends.
inline constexpr int kMaxSectorRows = 200;

using SectorRow = std::array<PageCell, kSectorColumns>;

enum class SectorPageStatus { kNoTableBody, kTooFewSectors, kOk };

struct SectorPage {
  SectorPageStatus status = SectorPageStatus::kNoTableBody;
  // The table body split at "</tr>": the grid's row count, at most kMaxSectorRows + 1.
  int pieceCount = 0;
  std::vector<SectorRow> rows;       // grid rows 1 to pieceCount - 1, when status is Ok
  bool lastRowLacksNetFlow = false;  // the page is the real-time board
};

// The sector grid's page value as either source gives it.
struct SectorTable {
  SectorPage page;
  std::optional<std::array<Text, kSectorColumns>> headers;  // none: the designed headers
  // The live ranking lacks boards the service counts (a page broke off, or the count was past
  // what is read): the rows are the boards read. `boardsCounted` is the service's count, 0 when
  // it gave none or none to believe.
  bool partial = false;
  long long boardsCounted = 0;
  // A live board's code for each row ("BK0477"), for asking the ranking of its stocks; the
  // classic board has none.
  std::vector<Text> boardCodes;
};

// The page body as fetched (any bytes). Tags may be written in either case; the sector names
// (GBK) are kept as they are. A row with fewer cells than the grid reads leaves the rest empty.
SectorPage ParseSectorPage(std::string_view pageBytes);

}  // namespace zembrin
