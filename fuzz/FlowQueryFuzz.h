// SPDX-License-Identifier: GPL-3.0-or-later
// The capital-flow query in one mode, its quote look-up, and the net-flow chart drawn from the
// flow grid it filled. Pages in the order fetched: the flow page, quote station 1's answer,
// then quote station 2's page when station 1's answer is unusable.
#pragma once

#include "fuzz/QueryFuzz.h"

namespace zembrin::fuzz {

void RunFlowQuery(QueryWindow& window, bool realTime);

}  // namespace zembrin::fuzz
