// SPDX-License-Identifier: GPL-3.0-or-later
// Classic sites' pages of a chosen shape, made in the test: the parsers' tests, the views' and
// the queries' read the same ones.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/Gbk.h"
#include "text/Text.h"

namespace zembrin::classic_pages {

// A board of `rows` sectors with `cells` cells each; cell k of row r reads "r<r>c<k>", and the
// cells of every third row are negative.
inline Text Board(int rows, int cells) {
  Text page = "<html><table><thead><tr><th>name</th></tr></thead><tbody>";
  for (int r = 1; r <= rows; ++r) {
    page += "\n<tr>";
    for (int k = 0; k < cells; ++k) {
      page += "<td>" + std::string(r % 3 == 0 ? "-" : "") + "r" + std::to_string(r) + "c" +
              std::to_string(k) + "</td>";
    }
    page += "</tr>";
  }
  return page + "\n</tbody></table></html>";
}

inline Text Cell(int row, int cell) {
  // Appended rather than "literal" + std::to_string(...): GCC 12 at -O3 warns falsely (-Wrestrict,
  // GCC bug 105651) on the insert at the front that operator+ makes of it.
  return std::string("r").append(std::to_string(row)).append("c").append(std::to_string(cell));
}

// A holder page whose block holds `lines` (joined by "<br/>" as the provider writes them).
inline Text HolderPageWith(std::string_view lines) {
  return JoinTexts(
      Gbk(u8"<table><tr><td><b>日期 主力(%) 超大户(%) 大户(%) 中户(%) 散户(%)</b><br/>"), lines,
      "</td></tr></table>");
}

inline const Text& NoDataText() {
  return Gbk(u8"抱歉 暂无超赢数据提供!");
}

// "2026-11-dd" for line k: line 1 is the newest day, the 30th.
inline Text DateOfLine(int k) {
  const int day = 31 - k;
  return JoinTexts("2026-11-", day < 10 ? "0" : "", std::to_string(day));
}

// The retail-count cell of the holder statistics page, one line per count, newest first.
inline Text RetailPage(const std::vector<int>& counts) {
  Text page = Gbk(u8"<table><tr><td><b>日期 散户数</b><br/>");
  for (int k = 1; k <= static_cast<int>(counts.size()); ++k) {
    page += DateOfLine(k) + " " + std::to_string(counts[static_cast<std::size_t>(k - 1)]) + "<br/>";
  }
  return page + "</td></tr></table>";
}

// A station 1 answer of `count` fields whose name, price, change and per cent are given.
inline Text Station1Answer(int count, const Text& percent = "1.25") {
  TextArray fields = {"600000", JoinTexts(" ", Gbk(u8"浦发银行"), " "), "10.52", "0.13", percent};
  while (CountOf(fields) < count) {
    fields.push_back("0");
  }
  fields.resize(static_cast<std::size_t>(count));
  Text answer;
  for (int i = 0; i < count; ++i) {
    answer += (i == 0 ? "" : ",") + fields[static_cast<std::size_t>(i)];
  }
  return answer;
}

}  // namespace zembrin::classic_pages
