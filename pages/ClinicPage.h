// SPDX-License-Identifier: GPL-3.0-or-later
// The stock clinic page of data site B: the texts of its table cells, and where they are shown.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "text/Text.h"

namespace zembrin {

// With fewer cells than this the page holds no evaluation of the stock.
inline constexpr int kMinClinicMatches = 5;

// A clinic grid cell and the cell of the page (counted from 1, in page order) it shows.
struct ClinicCell {
  int row;
  int column;
  int match;
};

// In the order they are written; the page's fifth cell is never shown.
inline constexpr std::array<ClinicCell, 14> kClinicCells = {{
    {0, 1, 1},
    {0, 2, 2},
    {1, 1, 3},
    {1, 2, 4},
    {2, 1, 6},
    {2, 2, 7},
    {3, 1, 8},
    {3, 2, 9},
    {4, 1, 10},
    {4, 2, 11},
    {5, 1, 12},
    {5, 2, 13},
    {6, 1, 14},
    {6, 2, 15},
}};

// The inside of every "<td>…</td>" of the page text, markup kept, in page order.
TextArray ClinicCellTexts(std::string_view pageText);

inline constexpr int kClinicRows = 7;

// The clinic grid's page value: two value columns beside the row labels. Row 0 is the cost
// line, whose two values the net-flow chart shows.
struct ClinicTable {
  bool found = false;  // without it the page says there is no evaluation of the stock
  std::optional<std::array<Text, kClinicRows>> labels;  // a source's own row labels
  // A cell without a value keeps what the grid shows: a short classic page fills only the
  // cells it has texts for.
  std::array<std::array<std::optional<Text>, 2>, kClinicRows> cells;
};

// The classic page's cells placed in the grid.
ClinicTable ClinicTableOf(const TextArray& cellTexts);

}  // namespace zembrin
