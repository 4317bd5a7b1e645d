// SPDX-License-Identifier: GPL-3.0-or-later
// The live pages' show functions: the controls written from the live values of LiveViews.h and
// LiveQueries.h, in the order the classic pages write theirs, and the designed messages when a
// reply had nothing to show.
#pragma once

#include <optional>

#include "components/MainForm.h"
#include "queries/LiveQueries.h"

namespace zembrin {

// The flow grid's header row, and in real-time mode the heading over the six summary labels.
void ShowLiveFlowHeaders(MainForm& form, const LiveFlowTable& table);

// The sector grid's header row, after the rows and their layout are written.
void ShowLiveSectorHeaders(MainForm& form, const LiveSectorTable& table);

// The bar chart, its captions, the change labels and the report date; without a report the
// bars drop to nothing and the page says there are no figures.
void ShowLiveHolders(MainForm& form, const std::optional<LiveHolderView>& view);

// The account grid's axis and change rows, the scale labels, the caption and the curve; without
// a trend the no-data message and nothing else.
void ShowLiveRetailTrend(MainForm& form, const std::optional<LiveRetailTrend>& trend);

// The clinic grid's three columns; without scores the no-data message naming `stockName`.
// True when the grid was filled.
bool ShowLiveClinic(MainForm& form, const std::optional<LiveClinicView>& view,
                    const Text& stockName);

}  // namespace zembrin
