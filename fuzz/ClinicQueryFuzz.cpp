// The stock clinic page into the clinic grid; a later page meets the cells the earlier one left.
#include "fuzz/QueryTargets.h"
#include "queries/StockClinic.h"

ZEMBRIN_QUERY_FUZZ_TARGET([](zembrin::fuzz::QueryWindow& window) {
  const std::size_t before = window.dialogs.messages.size();
  zembrin::QueryStockClinic(window.form, window.sites);
  zembrin::fuzz::CheckMessages(window.dialogs, before, 1);
})
