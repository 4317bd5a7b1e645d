// SPDX-License-Identifier: GPL-3.0-or-later
// Services 3 and 3': GBK text, one `name="value";` assignment per code asked. We ask for one
// code, so the first quoted value is the answer.
#include "live/JsonFields.h"
#include "live/Readers.h"

namespace zembrin::live {
namespace {

// Whatever a station sends, a quote value is a few hundred bytes.
constexpr std::size_t kMaxQuoteValue = 4096;

// The text between the first `="` and the next `"`, or nullopt when there is no such value.
std::optional<std::string_view> QuotedValue(std::string_view body) {
  const std::size_t open = body.find("=\"");
  if (open == std::string_view::npos) return std::nullopt;
  const std::size_t start = open + 2;
  const std::size_t close = body.find('"', start);
  if (close == std::string_view::npos || close - start > kMaxQuoteValue) return std::nullopt;
  return body.substr(start, close - start);
}

Text NameOf(std::string_view piece) {
  Text name = TrimSpaces(piece);
  std::erase(name, '\0');
  return name.size() > kMaxFieldBytes ? Text() : name;
}

// A price of 0 is what the stations send for a stock without a trade; it is no price.
Figure PriceOf(std::string_view piece) {
  const Figure price = FigureFromText(TrimSpaces(piece));
  return price && *price > 0 ? price : std::nullopt;
}

}  // namespace

std::optional<LiveQuote> ReadQuoteStation1(std::string_view body) {
  const std::optional<std::string_view> value = QuotedValue(body);
  if (!value) return std::nullopt;
  const TextArray pieces = SplitText(*value, "~");
  LiveQuote quote;
  quote.name = NameOf(PieceAt(pieces, 1));
  // The unknown-code answer `v_pv_none_match="1";` has a single piece and so no name.
  if (quote.name.empty()) return std::nullopt;
  quote.price = PriceOf(PieceAt(pieces, 3));
  quote.previousClose = PriceOf(PieceAt(pieces, 4));
  quote.change = FigureFromText(TrimSpaces(PieceAt(pieces, 31)));
  quote.changePercent = FigureFromText(TrimSpaces(PieceAt(pieces, 32)));
  return quote;
}

std::optional<LiveQuote> ReadQuoteStation2(std::string_view body) {
  const std::optional<std::string_view> value = QuotedValue(body);
  if (!value) return std::nullopt;
  const TextArray pieces = SplitText(*value, ",");
  LiveQuote quote;
  quote.name = NameOf(PieceAt(pieces, 0));
  // An unknown code gives `=""`.
  if (quote.name.empty()) return std::nullopt;
  quote.previousClose = PriceOf(PieceAt(pieces, 2));
  quote.price = PriceOf(PieceAt(pieces, 3));
  if (quote.price && quote.previousClose) {
    quote.change = *quote.price - *quote.previousClose;
    quote.changePercent = *quote.change / *quote.previousClose * 100;
  }
  return quote;
}

}  // namespace zembrin::live
