// SPDX-License-Identifier: GPL-3.0-or-later
#include "queries/Quote.h"

#include "components/DirectionColours.h"
#include "components/MainForm.h"
#include "queries/QuoteAnswer.h"
#include "queries/StockCode.h"
#include "text/Gbk.h"
#include "text/Text.h"
#include "web/FetchPage.h"
#include "web/SiteSettings.h"

namespace zembrin {
namespace {

// Positions in station 2's cell list of the price, the per-cent change and the reference value
// that the change is worked out from.
constexpr int kPriceCell = 14;
constexpr int kPercentCell = 15;
constexpr int kReferenceCell = 18;

// Fetches the station's page and turns the bytes into Text. The options come from the query's
// ticket through SupersededFetch.
QCoro::Task<Text> FetchQuote(const Text& host, const Text& path, FetchOptions options) {
  co_return BytesToText(co_await FetchPage(SiteSettings::Url(host, path), options));
}

// True when the list reaches `index`. The callers pass only the non-negative cell constants above.
bool HasCell(const TextArray& cells, int index) {
  return index < CountOf(cells);
}

// A page with fewer cells than the values need leaves the missing values as they were.
void ReadStation2Prices(QuoteValues& quote, const TextArray& cells) {
  if (HasCell(cells, kReferenceCell)) {
    quote.reference = Station2Value(PieceAt(cells, kReferenceCell));
  }
  if (HasCell(cells, kPriceCell)) {
    quote.price = Station2Value(PieceAt(cells, kPriceCell));
  }
  // The change is computed only when both of its inputs come from this page. For example, price
  // 10.5 and reference 10 give 0.5.
  if (HasCell(cells, kPriceCell) && HasCell(cells, kReferenceCell)) {
    quote.change = NumberToText(TextToNumber(quote.price) - TextToNumber(quote.reference));
  }
  if (HasCell(cells, kPercentCell)) {
    quote.percent = Station2Value(PieceAt(cells, kPercentCell));
  }
}

// Unlike the other figures, an unchanged price has a colour of its own.
Colour QuoteColourOf(const Text& percent) {
  // Only the exact text "0.00%" takes kUnchangedColour. Any other text, empty included, goes to
  // SignColourOf.
  return percent == "0.00%" ? kUnchangedColour : SignColourOf(percent);
}

}  // namespace

QCoro::Task<bool> QueryQuote(MainForm& form, QueryState& state, const SiteSettings& sites,
                             QueryTicket ticket) {
  // Station 1 gets the trimmed code. Station 2 below reads the code box as it stands.
  const Text code = StockCode(form);
  const Text answer =
      co_await FetchQuote(sites.quote1, QuoteStation1Path(code), SupersededFetch(ticket));
  // A newer query started during the await now owns the strip, so this one returns false before
  // writing anything.
  if (!state.IsNewest(ticket)) co_return false;
  const auto quote = ParseStation1Answer(answer);
  // Station 2's result, including its own newest-ticket check, becomes this query's result.
  if (!quote) {
    co_return co_await QueryQuoteStation2(form, state, sites, ticket);
  }
  // The caption names the station the strip's values came from.
  form.标签_行情站号.SetCaption(Gbk(u8"当前行情站 ①"));
  state.quote.name = quote->name;
  state.quote.price = quote->price;
  state.quote.change = quote->change;
  state.quote.percent = quote->percent;
  ShowQuote(form, state.quote);
  co_return true;
}

QCoro::Task<bool> QueryQuoteStation2(MainForm& form, QueryState& state, const SiteSettings& sites,
                                     QueryTicket ticket) {
  const Text codeBox = form.编辑框_股票代码.Content();
  const Text page =
      co_await FetchQuote(sites.quote2, QuoteStation2Path(codeBox), SupersededFetch(ticket));
  if (!state.IsNewest(ticket)) co_return false;
  const TextArray cells = Station2Cells(page);
  // A page with no cells leaves the strip and `state.quote` untouched but still returns true, so
  // the surrounding query goes on.
  if (cells.empty()) {
    co_return true;
  }
  form.标签_行情站号.SetCaption(Gbk(u8"当前行情站 ②"));
  // Cell 0 carries both the stock's name and the code caption shown beside it.
  const Station2Name name = Station2NameOf(PieceAt(cells, 0));
  state.quote.name = name.name;
  form.标签_代码显示.SetCaption(name.codeCaption);
  // Only the prices whose cells exist are written. ShowQuote then shows every field of
  // `state.quote`.
  ReadStation2Prices(state.quote, cells);
  ShowQuote(form, state.quote);
  co_return true;
}

void ShowQuote(MainForm& form, const QuoteValues& quote) {
  form.标签_股名显示.SetCaption(quote.name);
  form.标签_现价.SetCaption(quote.price);
  form.标签_涨跌.SetCaption(quote.change);
  form.标签_现涨幅.SetCaption(quote.percent);
  // One colour, taken from the per-cent text, is applied to the price, the change and the per cent
  // together.
  const Colour colour = QuoteColourOf(quote.percent);
  for (LabelControl* label : {&form.标签_现价, &form.标签_现涨幅, &form.标签_涨跌}) {
    label->SetTextColour(colour);
  }
}

}  // namespace zembrin
