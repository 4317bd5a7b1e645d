// SPDX-License-Identifier: GPL-3.0-or-later
// One page of the A-share listing, as the code box's listing walk reads it.
#include "fuzz/LiveFuzz.h"
#include "live/Readers.h"
#include "market/Exchange.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zembrin;
  using namespace zembrin::fuzz;
  const std::optional<live::SecurityPage> page = live::ReadSecurityPage(InputBytes(data, size));
  if (!page) return 0;
  // The listing's total is bounded apart from the rows: one page holds at most its own cap of
  // rows, whatever total it reports.
  Check(page->total >= 0 && page->total <= live::kMaxListedSecurities,
        "the count is within the listing's cap");
  Check(static_cast<int>(page->rows.size()) <= live::kMaxSecurityPageRows,
        "rows stay within the reader's cap");
  for (const live::Security& security : page->rows) {
    // Each kept code must be six digits, and the exchange ExchangeOf derives from those digits
    // must agree with the exchange the reader stored for the row.
    Check(IsSixDigits(security.code), "a kept code is six digits");
    Check(ExchangeOf(security.code) == security.exchange,
          "a kept code's exchange is the one its digits name");
    Check(!security.name.empty(), "a kept security has a name");
    CheckTexts({&security.code, &security.name});
  }
  return 0;
}
