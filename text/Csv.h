// SPDX-License-Identifier: GPL-3.0-or-later
// CSV as spreadsheet programs read it, for every file the program writes for the user: the grid
// export and the store's tables.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zembrin {

// Spreadsheet programs read a UTF-8 file's Chinese correctly only after this mark.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// One record, ended by CR LF. A field holding a comma, a double quote, CR or LF is enclosed in
// double quotes with its own quotes doubled (RFC 4180). A field that begins with '=', '+', '-',
// '@', a tab or a carriage return and is not a number ("-12.5", "+0.25%", "-1e+20") gets a
// leading "'", so that no spreadsheet runs a downloaded text as a formula.
std::string CsvRecord(const std::vector<std::string>& fields);

}  // namespace zembrin
