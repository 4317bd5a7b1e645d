// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/ClistBoards.h"

#include <cstddef>

#include "sim/Universe.h"

namespace zembrin::sim {

// Pads to four digits with leading zeros, so 141 gives "BK0141" and 1100 gives "BK1100"; a number
// of five or more digits keeps all of them.
std::string BoardCode(int number) {
  std::string digits = std::to_string(number);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return "BK" + digits;
}

std::optional<int> SectorOfBoard(std::string_view code) {
  // The "BK" test comes first, so substr(2) is never reached for a code shorter than two
  // characters; the number must lie in 0..9999.
  const std::optional<int> number =
      code.substr(0, 2) == "BK" ? live::Count(code.substr(2), 0, 9999) : std::nullopt;
  // Only six-character codes pass, which means "BK" and exactly four digits.
  if (!number || code.size() != 6) return std::nullopt;
  const auto sectors = Sectors();
  // Industry boards are matched first, so a number that an industry board also uses names that
  // industry's sector and not a concept or region board's.
  for (std::size_t s = 0; s < sectors.size(); ++s) {
    if (sectors[s].boardNumber == *number) return static_cast<int>(s);
  }
  const int count = static_cast<int>(sectors.size());
  // For example, concept board 1105 has index 5, and with 30 sectors it follows sector 5 * 7 % 30
  // = 5.
  if (*number >= kFirstConceptBoard && *number < kFirstConceptBoard + kConceptBoards) {
    return ConceptBoardSector(*number - kFirstConceptBoard, count);
  }
  if (*number >= kFirstRegionBoard && *number < kFirstRegionBoard + kRegionBoards) {
    return RegionBoardSector(*number - kFirstRegionBoard, count);
  }
  return std::nullopt;
}

live::Json ClistEnvelope(live::Json data) {
  live::Json body;
  body["rc"] = 0;
  body["rt"] = 6;
  body["svr"] = 0;
  body["lt"] = 1;
  body["full"] = 1;
  body["dlmkts"] = "";
  body["data"] = std::move(data);
  return body;
}

}  // namespace zembrin::sim
