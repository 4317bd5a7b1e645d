// SPDX-License-Identifier: GPL-3.0-or-later
// Quote station 2's GBK answer in the live source.
#include "fuzz/LiveFuzz.h"
#include "live/Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zembrin;
  using namespace zembrin::fuzz;
  const std::optional<live::LiveQuote> quote = live::ReadQuoteStation2(InputBytes(data, size));
  if (!quote) return 0;
  Check(!quote->name.empty(), "a quote has a name");
  CheckTexts({&quote->name});
  CheckFigures({quote->price, quote->previousClose, quote->change, quote->changePercent});
  return 0;
}
