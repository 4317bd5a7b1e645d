// SPDX-License-Identifier: GPL-3.0-or-later
// The values under the mouse on the holder page: resting on a bar of the bar chart shows its
// holder class and value. Finding the bar and making the text are plain functions.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "components/BarChartLayout.h"
#include "text/Text.h"

namespace zembrin {

class MainForm;

// The bar whose drawn box holds the point; none over a bar of no height or between bars.
std::optional<int> BarAt(const BarChartLayout& layout, int x, int y);

// The class names of a caption that lists them left to right, set apart by runs of three or
// more spaces; the spaces inside a name ("普  通") are dropped. GBK in and out.
TextArray ClassNames(std::string_view caption);

// "<class> <caption>" for bar `bar`, the class from `classNames` when it names one; the caption
// is the bar's label as the query wrote it (its value). Empty outside the captions. GBK.
Text BarTip(std::span<const Text> classNames, std::span<const Text> captions, int bar);

// The bar chart of the form shows the tip of the bar under a resting mouse, its class names
// read from the class-name label under the chart at that moment. The form calls it once.
void InstallBarHover(MainForm& form);

}  // namespace zembrin
