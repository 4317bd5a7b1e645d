// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator's pages cut apart the way the queries cut them, with the project's own text and
// pattern operations, so that a page that a query could not read fails here first.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/Calendar.h"
#include "text/Gbk.h"
#include "text/Pattern.h"
#include "text/Text.h"

namespace zembrin::sim::walk {

// Names a parameterised case by the `name` member of its row.
struct CaseName {
  template <typename Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
    return row.param.name;
  }
};

inline MarketMoment At(const char* date, const char* clock) {
  return MomentAt(*ParseDate(date), *ParseClock(clock));
}

inline TextArray AllGroups(std::string_view patternText, const Text& subject) {
  Pattern pattern;
  CompilePattern(pattern, patternText, false);
  TextArray groups;
  for (const PatternMatch& match : FindAllMatches(pattern, subject)) {
    groups.push_back(GroupText(match, subject, 1));
  }
  return groups;
}

// Row texts of a capital-flow page: history rows, or real-time rows after the replacement that
// turns every "<td style=\"font" into a row start.
inline TextArray FlowRows(const Text& page, bool realtime) {
  if (!realtime) return AllGroups("align=\"center\">(.*?)</tr>", page);
  const Text replaced = ReplaceAll(page, "<td style=\"font", "onMouseOver=", false);
  return AllGroups("onMouseOver=(.*?)</tr>", replaced);
}

// The runs of one row text, an empty cell counting as a run "0".
inline TextArray RowRuns(const Text& row) {
  return AllGroups("([\\d+\\.?\\d*\\%\\-\\:]+)", ReplaceAll(row, ">&nbsp;<", "0", false));
}

// The cells of a quote station 2 page.
inline TextArray Station2Cells(const Text& page) {
  Text cut = ReplaceAll(page, "</td>", "</font>", false);
  cut = ReplaceAll(cut, "</a></font>", "</font>", false);
  return AllGroups("<td(.*?)</font>", cut);
}

// A station 2 value: the last 6 bytes of a cell, from after the first ">" in them.
inline Text Station2Value(const Text& cell) {
  const Text tail = RightBytes(cell, 6);
  const int p = FindText(tail, ">");
  return p == -1 ? tail : RightBytes(tail, 6 - p);
}

inline bool IsReadableGbk(const std::string& bytes) {
  return GbkToUtf8(bytes).find("\xEF\xBF\xBD") == std::string::npos;
}

}  // namespace zembrin::sim::walk
