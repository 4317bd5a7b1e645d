/*
 * Fuzzes the capital-flow query and chart with history mode selected.
 */
#include "fuzz/FlowQueryFuzz.h"
#include "fuzz/QueryTargets.h"

ZEMBRIN_QUERY_FUZZ_TARGET([](zembrin::fuzz::QueryWindow& window) {
  zembrin::fuzz::RunFlowQuery(window, false);
})
