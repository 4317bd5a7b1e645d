// SPDX-License-Identifier: GPL-3.0-or-later
#include "queries/QuoteAnswer.h"

#include "components/Pattern.h"
#include "live/Exchange.h"

namespace zembrin {
namespace {

// Station 1's answer must split on commas into exactly this many fields. Any other count is
// treated as no quote.
constexpr int kStation1Fields = 17;
// Station 2 values are read from the last 6 bytes of a cell's text.
constexpr int kValueBytes = 6;

// The stations know two markets: Shanghai's, and Shenzhen's for every other code.
bool ShanghaiCode(std::string_view code) {
  // Any code that ExchangeOf does not place on Shanghai is sent as Shenzhen.
  return ExchangeOf(code) == Exchange::kShanghai;
}

}  // namespace

Text QuoteStation1Path(std::string_view code) {
  // Station 1 names the market by number: 1 for Shanghai, 2 for anything else.
  return JoinTexts("/N_StockQuote.aspx?StockCode=", code,
                   "&StockMarket=", ShanghaiCode(code) ? "1" : "2");
}

Text QuoteStation2Path(std::string_view codeBox) {
  return JoinTexts("/scripts/quoteISAPI.dll?MFCISAPICommand=dghq&code=",
                   ShanghaiCode(codeBox) ? "shag" : "szag", codeBox);
}

std::optional<Station1Quote> ParseStation1Answer(std::string_view answer) {
  const TextArray fields = SplitText(answer, ",");
  if (CountOf(fields) != kStation1Fields) {
    return std::nullopt;
  }
  // Fields 1 to 4 are the name (trimmed), the price, the change and the per cent, with "%"
  // appended to the per cent.
  return Station1Quote{TrimSpaces(fields[1]), fields[2], fields[3], JoinTexts(fields[4], "%")};
}

TextArray Station2Cells(std::string_view page) {
  // Cell ends are first rewritten to "</font>", and a link closed just before a font end is folded
  // in. This lets one pattern find every cell, whatever markup closes it.
  Text subject = ReplaceAll(page, "</td>", "</font>", false);
  subject = ReplaceAll(subject, "</a></font>", "</font>", false);
  Pattern cellPattern;
  // Non-greedy: each match stops at the first "</font>" after its "<td". Group 1 keeps everything
  // in between, attributes included.
  CompilePattern(cellPattern, "<td(.*?)</font>", false);
  TextArray cells;
  for (const PatternMatch& match : FindAllMatches(cellPattern, subject)) {
    cells.push_back(GroupText(match, subject, 1));
  }
  return cells;
}

Station2Name Station2NameOf(std::string_view cell0) {
  // The name is 8 bytes out of the cell's last 16, and the code caption is the last 6 bytes in
  // parentheses.
  return {LeftBytes(RightBytes(cell0, 16), 8), JoinTexts("(", RightBytes(cell0, 6), ")")};
}

Text Station2Value(std::string_view cellText) {
  const Text value = RightBytes(cellText, kValueBytes);
  // A tail without ">" is the value as it stands. Otherwise the tail is shortened by the position
  // FindText reports.
  const int p = FindText(value, ">");
  return p == -1 ? value : RightBytes(value, kValueBytes - p);
}

}  // namespace zembrin
