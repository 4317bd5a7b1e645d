// SPDX-License-Identifier: GPL-3.0-or-later
// Grid cells as text for other programs: the exact tab-separated text of a copied block and the
// exact bytes of a CSV file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/GridExport.h"

namespace zembrin {
namespace {

// One row of a text table: a name that SCOPED_TRACE prints when a check fails, the grid handed in,
// and the exact text expected back.
struct TextCase {
  const char* name;
  CellRows cells;
  std::string expected;
};

// The cases expect a tab only between cells and "\n" only between rows, with nothing after the
// last row. A tab, "\n" or "\r" inside a cell each becomes one space, so the pasted block keeps
// its shape. For example, {"x\ty"} gives "x y". No cells give the empty string.
TEST(CellsToTsv, TabsBetweenCellsNewlinesBetweenRows) {
  const TextCase cases[] = {
      {"a block of two rows",
       {{"日期", "净流入", "涨幅"}, {"2026-12-11", "-12.5", "1.2%"}},
       "日期\t净流入\t涨幅\n2026-12-11\t-12.5\t1.2%"},
      {"empty cells keep their place", {{"a", "", "c"}, {"", "", ""}}, "a\t\tc\n\t\t"},
      {"a tab or line break inside a cell becomes a space",
       {{"x\ty", "two\nlines", "cr\r"}},
       "x y\ttwo lines\tcr "},
      {"a single cell", {{"600000"}}, "600000"},
      {"no cell at all", {}, ""},
  };
  for (const TextCase& row : cases) {
    // Every case runs even after one fails, so the trace names which row went wrong.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CellsToTsv(row.cells), row.expected);
  }
}

// The expected bytes start with the byte order mark even when there are no cells. Every record
// ends in "\r\n", the last one included. A field is quoted only when it holds a comma, a quote or
// a line break, and any quotes inside are doubled. A tab alone leaves the field bare.
TEST(CellsToCsv, ByteOrderMarkQuotingAndRecordEnds) {
  const std::string bom = "\xEF\xBB\xBF";
  const TextCase cases[] = {
      {"plain cells",
       {{"日期", "净流入"}, {"2026-12-11", "-12.5"}},
       bom + "日期,净流入\r\n2026-12-11,-12.5\r\n"},
      {"a cell with a comma is quoted", {{"1,234.5", "x"}}, bom + "\"1,234.5\",x\r\n"},
      {"quotes inside are doubled", {{"say \"hi\""}}, bom + "\"say \"\"hi\"\"\"\r\n"},
      {"line breaks inside are quoted", {{"a\nb", "c\r\nd"}}, bom + "\"a\nb\",\"c\r\nd\"\r\n"},
      {"empty cells stay empty fields", {{"", "b", ""}}, bom + ",b,\r\n"},
      {"a tab needs no quotes", {{"a\tb"}}, bom + "a\tb\r\n"},
      {"no cell at all: the mark alone", {}, bom},
  };
  for (const TextCase& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CellsToCsv(row.cells), row.expected);
  }
}

// Only the first character counts. A cell starting with =, +, - or @ gets an apostrophe in front
// of it unless the whole cell reads as a signed number: digits, then a point only if digits
// follow, then an optional exponent with digits or a per cent sign. So "-1." and "-1e" get the
// apostrophe and "-2.5E3" does not. The apostrophe is added before quoting, so "=HYPERLINK("x",1)"
// becomes "'=HYPERLINK(...)" and is then quoted whole for its comma.
TEST(CellsToCsv, ACellThatWouldBeAFormulaStaysText) {
  const std::string bom = "\xEF\xBB\xBF";
  const TextCase cases[] = {
      {"equals sign", {{"=1+1"}}, bom + "'=1+1\r\n"},
      {"plus before a call", {{"+cmd|' /C calc'!A0"}}, bom + "'+cmd|' /C calc'!A0\r\n"},
      {"minus before a call", {{"-2+3"}}, bom + "'-2+3\r\n"},
      {"at sign", {{"@SUM(A1)"}}, bom + "'@SUM(A1)\r\n"},
      {"dash alone", {{"-"}}, bom + "'-\r\n"},
      {"quoted as well when it holds a comma",
       {{"=HYPERLINK(\"x\",1)"}},
       bom + "\"'=HYPERLINK(\"\"x\"\",1)\"\r\n"},
      {"negative amount stays a number", {{"-12.5", "-50"}}, bom + "-12.5,-50\r\n"},
      {"signed gain stays a number", {{"+1234.00"}}, bom + "+1234.00\r\n"},
      {"negative per cent stays a number", {{"-0.5%"}}, bom + "-0.5%\r\n"},
      {"a point without digits is not a number", {{"-1."}}, bom + "'-1.\r\n"},
      {"an exponent stays a number", {{"-1e+20", "-2.5E3"}}, bom + "-1e+20,-2.5E3\r\n"},
      {"an exponent without digits is not a number", {{"-1e"}}, bom + "'-1e\r\n"},
      {"sign inside is not a formula", {{"a=b", "1-2"}}, bom + "a=b,1-2\r\n"},
  };
  for (const TextCase& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CellsToCsv(row.cells), row.expected);
  }
}

// Gives the text of a cell for SelectedBlock, so each expected cell names the position it came
// from. For example, Name(1, 3) is "r1c3".
std::string Name(int row, int column) {
  // Appended rather than "literal" + std::to_string(...): GCC 12 at -O3 warns falsely (-Wrestrict,
  // GCC bug 105651) on the insert at the front that operator+ makes of it.
  return std::string("r").append(std::to_string(row)).append("c").append(std::to_string(column));
}

// The expected block runs from the smallest to the largest selected row and column, whatever order
// the cells were selected in. Cells inside it that were not selected come out as empty strings.
// With {2,3},{1,2},{1,3},{2,2}, the block covers rows 1–2 and columns 2–3. An empty selection
// gives no rows.
TEST(SelectedBlock, TheSmallestBlockHoldingEverySelectedCell) {
  struct Case {
    const char* name;
    std::vector<CellPosition> selected;
    CellRows expected;
  };
  const Case cases[] = {
      {"a rectangle, in any order",
       {{2, 3}, {1, 2}, {1, 3}, {2, 2}},
       {{"r1c2", "r1c3"}, {"r2c2", "r2c3"}}},
      {"cells apart leave the cells between empty",
       {{0, 0}, {2, 2}},
       {{"r0c0", "", ""}, {"", "", ""}, {"", "", "r2c2"}}},
      {"one cell", {{5, 7}}, {{"r5c7"}}},
      {"nothing selected", {}, {}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(SelectedBlock(row.selected, Name), row.expected);
  }
}

// Only trailing rows that are wholly empty, and trailing columns empty in every row, are dropped.
// In the first case the 3×4 grid loses its last row and its last two columns and becomes 2×2.
// Empty rows or columns followed by a filled one stay. An all-empty grid gives no rows at all, not
// empty rows.
TEST(TrimEmptyEdges, DropsOnlyEmptyRowsAndColumnsAtTheEnd) {
  struct Case {
    const char* name;
    CellRows cells;
    CellRows expected;
  };
  const Case cases[] = {
      {"a filled corner of a larger grid",
       {{"a", "b", "", ""}, {"c", "", "", ""}, {"", "", "", ""}},
       {{"a", "b"}, {"c", ""}}},
      {"empty rows and columns inside stay",
       {{"a", "", "b"}, {"", "", ""}, {"c", "", ""}},
       {{"a", "", "b"}, {"", "", ""}, {"c", "", ""}}},
      {"an empty grid", {{"", ""}, {"", ""}}, {}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(TrimEmptyEdges(row.cells), row.expected);
  }
}

}  // namespace
}  // namespace zembrin
