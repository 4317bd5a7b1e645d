// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/QuoteView.h"

#include "components/DirectionColours.h"

namespace zembrin {
namespace {

// Unlike the other figures, an unchanged price has a colour of its own.
Colour QuoteColourOf(const Text& percent) {
  // Only the exact text "0.00%" gets the unchanged colour; any other text, including the "- -"
  // shown before a quote arrives, is coloured by SignColourOf.
  return percent == "0.00%" ? kUnchangedColour : SignColourOf(percent);
}

// An empty cell keeps the text shown before, so a station answer that lacks a price, change or per
// cent does not blank that label.
void Merge(Text& shown, const PageCell& cell) {
  if (!cell.Empty()) shown = CellText(cell);
}

}  // namespace

QuoteView::QuoteView(MainForm& form)
    : name_(form.标签_股名显示),
      code_(form.标签_代码显示),
      price_(form.标签_现价),
      change_(form.标签_涨跌),
      percent_(form.标签_现涨幅),
      station_(form.标签_行情站号) {}

void QuoteView::ShowCode(const Text& code) {
  code_.SetCaption(JoinTexts("(", code, ")"));
}

void QuoteView::Show(const StationQuote& quote, QuoteValues& shown) {
  // Any station number other than 1 is shown as the second station.
  station_.SetCaption(quote.station == 1 ? Gbk(u8"当前行情站 ①") : Gbk(u8"当前行情站 ②"));
  if (quote.name) shown.name = *quote.name;
  // The code caption goes straight to its label and is not kept in `shown`, so Show(QuoteValues)
  // never rewrites it.
  if (quote.codeCaption) code_.SetCaption(*quote.codeCaption);
  if (quote.reference) shown.reference = *quote.reference;
  Merge(shown.price, quote.price);
  Merge(shown.change, quote.change);
  Merge(shown.percent, quote.percent);
  Show(shown);
}

void QuoteView::Show(const QuoteValues& quote) {
  name_.SetCaption(quote.name);
  price_.SetCaption(quote.price);
  change_.SetCaption(quote.change);
  percent_.SetCaption(quote.percent);
  // The price, change and per cent labels all take one colour, taken from the per-cent text alone.
  const Colour colour = QuoteColourOf(quote.percent);
  for (LabelControl* label : {&price_, &percent_, &change_}) label->SetTextColour(colour);
}

}  // namespace zembrin
