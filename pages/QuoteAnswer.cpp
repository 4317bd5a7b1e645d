// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/QuoteAnswer.h"

#include "market/Exchange.h"
#include "text/Pattern.h"

namespace zembrin {
namespace {

// ParseStation1Answer refuses any answer whose comma split is not exactly this many fields. Only
// fields 1 to 4 are read.
constexpr int kStation1Fields = 17;
// A station 2 value is cut from this many bytes at the end of its cell. A '>' inside them marks
// markup that is cut away.
constexpr int kValueBytes = 6;

// The stations know two markets: Shanghai's, and Shenzhen's for every other code.
bool ShanghaiCode(std::string_view code) {
  return ExchangeOf(code) == Exchange::kShanghai;
}

}  // namespace

Text QuoteStation1Path(std::string_view code) {
  // Market "1" is used for Shanghai and "2" for every other code. The code is joined as given.
  return JoinTexts("/N_StockQuote.aspx?StockCode=", code,
                   "&StockMarket=", ShanghaiCode(code) ? "1" : "2");
}

Text QuoteStation2Path(std::string_view codeBox) {
  // The market prefix is joined straight onto the box text with no separator, as in "code=shag"
  // followed by the code.
  return JoinTexts("/scripts/quoteISAPI.dll?MFCISAPICommand=dghq&code=",
                   ShanghaiCode(codeBox) ? "shag" : "szag", codeBox);
}

std::optional<Station1Quote> ParseStation1Answer(std::string_view answer) {
  const TextArray fields = SplitText(answer, ",");
  if (CountOf(fields) != kStation1Fields) {
    return std::nullopt;
  }
  // Only the name is trimmed. "%" is appended even to an empty fourth field, so such an answer
  // shows a bare "%".
  return Station1Quote{TrimSpaces(fields[1]), fields[2], fields[3], JoinTexts(fields[4], "%")};
}

TextArray Station2Cells(std::string_view page) {
  // Every cell end becomes "</font>", and a link that closes right before one is folded in. This
  // way linked and plain cells all end alike for the single pattern below.
  Text subject = ReplaceAll(page, "</td>", "</font>", false);
  subject = ReplaceAll(subject, "</a></font>", "</font>", false);
  Pattern cellPattern;
  // The lazy group runs from "<td" to the nearest "</font>", so it still holds the td's attributes
  // and markup. Station2Value later takes only the tail.
  CompilePattern(cellPattern, "<td(.*?)</font>", false);
  TextArray cells;
  for (const PatternMatch& match : FindAllMatches(cellPattern, subject)) {
    cells.push_back(GroupText(match, subject, 1));
  }
  return cells;
}

Station2Name Station2NameOf(std::string_view cell0) {
  return {LeftBytes(RightBytes(cell0, 16), 8), JoinTexts("(", RightBytes(cell0, 6), ")")};
}

Text Station2Value(std::string_view cellText) {
  const Text value = RightBytes(cellText, kValueBytes);
  const int p = FindText(value, ">");
  // When the tail holds a '>', only its last kValueBytes - p bytes are kept; otherwise all six
  // bytes are kept.
  return p == -1 ? value : RightBytes(value, kValueBytes - p);
}

namespace {

// These are positions in Station2Cells' list. A page with fewer cells leaves the matching fields
// unset.
constexpr int kPriceCell = 14;
constexpr int kPercentCell = 15;
constexpr int kReferenceCell = 18;

// A run as the station sent it, even an empty one.
PageCell SentCell(Text text) {
  // Unlike RunCell, which turns empty text into an empty cell, this keeps kRun. An empty sent
  // value therefore clears the strip's label.
  return PageCell{PageCell::Kind::kRun, std::move(text), 0, PageCell::Form::kTwoPlaces};
}

}  // namespace

std::optional<StationQuote> Station1QuoteOf(std::string_view answer) {
  const std::optional<Station1Quote> fields = ParseStation1Answer(answer);
  if (!fields) return std::nullopt;
  StationQuote quote;
  quote.name = fields->name;
  quote.price = SentCell(fields->price);
  quote.change = SentCell(fields->change);
  quote.percent = SentCell(fields->percent);
  return quote;
}

std::optional<StationQuote> Station2QuoteOf(std::string_view page) {
  const TextArray cells = Station2Cells(page);
  if (cells.empty()) return std::nullopt;
  StationQuote quote;
  quote.station = 2;
  const Station2Name name = Station2NameOf(PieceAt(cells, 0));
  quote.name = name.name;
  quote.codeCaption = name.codeCaption;
  const auto has = [&cells](int index) { return index < CountOf(cells); };
  if (has(kReferenceCell)) quote.reference = Station2Value(PieceAt(cells, kReferenceCell));
  if (has(kPriceCell)) quote.price = SentCell(Station2Value(PieceAt(cells, kPriceCell)));
  if (has(kPriceCell) && has(kReferenceCell)) {
    // The change is worked out, not sent: price minus reference, e.g. "10.50" and "10.00" give a
    // kSum of 0.5.
    quote.change = PageCell{PageCell::Kind::kSum,
                            {},
                            TextToNumber(quote.price.text) - TextToNumber(*quote.reference),
                            PageCell::Form::kTwoPlaces};
  }
  if (has(kPercentCell)) quote.percent = SentCell(Station2Value(PieceAt(cells, kPercentCell)));
  return quote;
}

}  // namespace zembrin
