// SPDX-License-Identifier: GPL-3.0-or-later
// The stock scores of the live report service.
#include "fuzz/LiveFuzz.h"
#include "live/Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zembrin;
  using namespace zembrin::fuzz;
  // A refused reply ends the input after CheckCount, which skips it; a kept list must stay within
  // its cap.
  const std::optional<std::vector<live::StockScore>> scores =
      live::ReadStockScores(InputBytes(data, size));
  CheckCount(scores, live::kMaxScoreRows);
  if (!scores) return 0;
  // Each score needs a dated trade day; rank and rank change are figures here, so they may be
  // empty.
  for (const live::StockScore& score : *scores) {
    CheckDate(score.tradeDate);
    CheckFigures({score.primeCost, score.organisationParticipation, score.totalScore, score.rank,
                  score.rankChange, score.focus});
  }
  return 0;
}
