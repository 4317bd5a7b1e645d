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

constexpr int kPriceCell = 14;
constexpr int kPercentCell = 15;
constexpr int kReferenceCell = 18;

Text FetchQuote(const Text& host, const Text& path) {
  return BytesToText(FetchPage(SiteSettings::Url(host, path)));
}

bool HasCell(const TextArray& cells, int index) {
  return index < CountOf(cells);
}

// A page with fewer cells than the values need leaves the labels of the missing values as
// they were.
void ShowStation2Prices(MainForm& form, const TextArray& cells) {
  if (HasCell(cells, kReferenceCell)) {
    form.标签_现价.SetTag(Station2Value(PieceAt(cells, kReferenceCell)));
  }
  if (HasCell(cells, kPriceCell)) {
    form.标签_现价.SetCaption(Station2Value(PieceAt(cells, kPriceCell)));
  }
  if (HasCell(cells, kPriceCell) && HasCell(cells, kReferenceCell)) {
    const double change =
        TextToNumber(form.标签_现价.Caption()) - TextToNumber(form.标签_现价.Tag());
    form.标签_涨跌.SetCaption(NumberToText(change));
  }
  if (HasCell(cells, kPercentCell)) {
    form.标签_现涨幅.SetCaption(Station2Value(PieceAt(cells, kPercentCell)));
  }
}

}  // namespace

void QueryQuote(MainForm& form, const SiteSettings& sites) {
  const Text code = StockCode(form);
  const auto quote = ParseStation1Answer(FetchQuote(sites.quote1, QuoteStation1Path(code)));
  if (!quote) {
    QueryQuoteStation2(form, sites);
    return;
  }
  form.标签_行情站号.SetCaption(Gbk(u8"当前行情站 ①"));
  form.标签_股名显示.SetCaption(quote->name);
  form.标签_现价.SetCaption(quote->price);
  form.标签_涨跌.SetCaption(quote->change);
  form.标签_现涨幅.SetCaption(quote->percent);
  ColorQuoteLabels(form);
}

void QueryQuoteStation2(MainForm& form, const SiteSettings& sites) {
  const Text codeBox = form.编辑框_股票代码.Content();
  const TextArray cells = Station2Cells(FetchQuote(sites.quote2, QuoteStation2Path(codeBox)));
  if (cells.empty()) {
    return;
  }
  form.标签_行情站号.SetCaption(Gbk(u8"当前行情站 ②"));
  const Station2Name name = Station2NameOf(PieceAt(cells, 0));
  form.标签_股名显示.SetCaption(name.name);
  form.标签_代码显示.SetCaption(name.codeCaption);
  ShowStation2Prices(form, cells);
  ColorQuoteLabels(form);
}

void ColorQuoteLabels(MainForm& form) {
  const Text percent = form.标签_现涨幅.Caption();
  Colour colour = !percent.empty() && percent.front() == '-' ? kFallingColour : kRisingColour;
  if (percent == "0.00%") {
    colour = kUnchangedColour;
  }
  for (LabelControl* label : {&form.标签_现价, &form.标签_现涨幅, &form.标签_涨跌}) {
    label->SetTextColour(colour);
  }
}

}  // namespace zembrin
