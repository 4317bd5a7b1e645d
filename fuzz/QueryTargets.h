// SPDX-License-Identifier: GPL-3.0-or-later
// What a whole-query fuzz target defines: the queries one input runs against the offscreen
// window. The entry points libFuzzer calls are shared (QueryTargetMain.cpp).
#pragma once

#include "fuzz/QueryFuzz.h"

namespace zembrin::fuzz {

// Runs once for each set of pages an input holds (see RunQueries).
void RunTargetQueries(QueryWindow& window);

}  // namespace zembrin::fuzz
