// SPDX-License-Identifier: GPL-3.0-or-later
// The sector flow ranking of the live push service.
#include "fuzz/LiveFuzz.h"
#include "live/Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zembrin;
  using namespace zembrin::fuzz;
  const std::optional<std::vector<live::SectorFlowRow>> boards =
      live::ReadSectorFlow(InputBytes(data, size));
  CheckCount(boards, live::kMaxSectorRows);
  if (!boards) return 0;
  for (const live::SectorFlowRow& board : *boards) {
    // A row may lack either its code or its name but not both; an empty pair fails the run.
    Check(!board.boardCode.empty() || !board.name.empty(), "a board has a code or a name");
    // The leader's code and name are checked like the board's own, for zero bytes only, so they
    // may be empty.
    CheckTexts({&board.boardCode, &board.name, &board.leaderName, &board.leaderCode});
    CheckFigures({board.changePercent, board.mainNet, board.mainPercent, board.superLargeNet,
                  board.superLargePercent, board.largeNet, board.largePercent, board.mediumNet,
                  board.mediumPercent, board.smallNet, board.smallPercent});
    // An empty time passes; a present one must not be negative.
    Check(!board.time || *board.time >= 0, "a time is a time");
  }
  return 0;
}
