// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/Csv.h"

namespace zembrin {
namespace {

// A cell a spreadsheet could run as a formula keeps a leading "'"; the grid export's own test
// covers the signs and the numbers, these are the characters some programs strip on import.
TEST(CsvRecord, ACellStartingWithATabOrACarriageReturnStaysText) {
  const struct {
    const char* name;
    std::vector<std::string> fields;
    std::string record;
  } cases[] = {
      {"tab before a formula", {"\t=1+1"}, "'\t=1+1\r\n"},
      {"tab alone", {"\t"}, "'\t\r\n"},
      {"carriage return before a formula",
       {"\r=cmd|' /C calc'!A0"},
       "\"'\r=cmd|' /C calc'!A0\"\r\n"},
      {"line feed is quoted, not guarded", {"\n1"}, "\"\n1\"\r\n"},
      {"tab inside is left alone", {"a\tb", "1"}, "a\tb,1\r\n"},
      {"equals sign", {"=A1"}, "'=A1\r\n"},
      {"negative amount stays a number", {"-12.5"}, "-12.5\r\n"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CsvRecord(row.fields), row.record);
  }
}

}  // namespace
}  // namespace zembrin
