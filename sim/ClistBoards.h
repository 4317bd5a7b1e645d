// SPDX-License-Identifier: GPL-3.0-or-later
// The boards of the clist service as the simulator numbers them: the sector ranking lists them
// and the stock ranking's board filter (b:BKxxxx) reads them back, so both take the numbers and
// the sector each board follows from here. The service's page cap and its reply envelope are the
// same for both lists too.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sim/LiveQuery.h"

namespace zembrin::sim {

// The service sends at most this many rows a page whatever pz asks.
inline constexpr int kMaxClistPageSize = 100;

// Concept boards outnumber a page, so that a client walks pages; regions are the provinces.
inline constexpr int kFirstConceptBoard = 1100;
inline constexpr int kConceptBoards = 140;
inline constexpr int kFirstRegionBoard = 141;
inline constexpr int kRegionBoards = 31;

// The sector whose trade the `index`th concept or region board follows, of `sectors` sectors.
constexpr int ConceptBoardSector(int index, int sectors) {
  return index * 7 % sectors;
}
constexpr int RegionBoardSector(int index, int sectors) {
  return index * 11 % sectors;
}

// "BK" and the number in four digits.
std::string BoardCode(int number);
// The sector a board code names: an industry board's own sector, or the one a concept or region
// board follows; nullopt for any other code.
std::optional<int> SectorOfBoard(std::string_view code);

// The clist reply around `data` (null for a page past the end or a board the service does not
// know).
live::Json ClistEnvelope(live::Json data);

}  // namespace zembrin::sim
