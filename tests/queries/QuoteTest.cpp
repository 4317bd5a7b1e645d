// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include "pages/QuoteAnswer.h"
#include "tests/queries/FlowFixtures.h"
#include "tests/support/WindowQueries.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

using flow_test::FormWithFixtureSite;
using flow_test::ReadFixture;

// Going by ColoursFollowThePerCent, kSkyBlue goes with a per cent that starts with a minus, even
// "-0.00%". kSilver goes with exactly "0.00%". kRed goes with every other tested text, including
// "", "1-2" and an unsigned "0.00" that has no per-cent sign.
constexpr Colour kRed = 0x5050FF;
constexpr Colour kSkyBlue = 0xF4E202;
constexpr Colour kSilver = 0xC0C0C0;

// These are the paths QuoteStation1Path and QuoteStation2Path build for code 600000, which
// ResetStrip types, so the fixture site serves answers at them.
const char* const kStation1Path = "/N_StockQuote.aspx?StockCode=600000&StockMarket=1";
const char* const kStation2Path = "/scripts/quoteISAPI.dll?MFCISAPICommand=dghq&code=shag600000";

// A station 1 answer of `count` fields whose name, price, change and per cent are given.
Text Station1Answer(int count, const Text& percent = "1.25") {
  // The five known fields are the code, the name with a space on each side, the price, the change
  // and the per cent without its sign. ParseStation1Answer adds the "%" itself, so "1.25" shows as
  // "1.25%".
  TextArray fields = {"600000", JoinTexts(" ", Gbk(u8"浦发银行"), " "), "10.52", "0.13", percent};
  // Padding with "0" fields stretches the answer past five fields, e.g. to the 16, 17 or 18 that
  // the strip tests need.
  while (CountOf(fields) < count) {
    fields.push_back("0");
  }
  // For a count below five this cuts the known fields. Station1Answer(3) keeps only code, name and
  // price.
  fields.resize(static_cast<std::size_t>(count));
  Text answer;
  for (int i = 0; i < count; ++i) {
    // Commas go only between fields, so a count of 0 gives an empty answer and a count of 1 gives
    // just "600000".
    answer += (i == 0 ? "" : ",") + fields[static_cast<std::size_t>(i)];
  }
  return answer;
}

// A station 2 page with the first `count` cells of a full page: cell 0 the name and code, 14
// the price, 15 the change in per cent, 18 the reference price.
Text Station2Page(int count) {
  // Every cell other than 0, 14, 15 and 18 holds the same filler text. A short page therefore
  // lacks the later values, while the table's closing tags still follow.
  Text page = "<table><tr>";
  for (int i = 0; i < count; ++i) {
    switch (i) {
      case 0:
        page += JoinTexts("<td class=\"name\">", Gbk(u8"浦发银行"), "  600000</td>");
        break;
      case 14:
        page += "<td><font color=\"red\">10.52</font></td>";
        break;
      case 15:
        // This per cent differs from the fixture's "1.25%", so a strip showing "-0.47%" must have
        // come from this page.
        page += "<td><a href=\"/zdf\">-0.47%</a></td>";
        break;
      case 18:
        page += "<td>10.39</td>";
        break;
      default:
        page += JoinTexts("<td>", Gbk(u8"名目"), "</td>");
    }
  }
  return page + "</tr></table>";
}

// Only a code whose first byte is '6' gets market 1 and board "shag". Any other code gets market 2
// and "szag", including one with a leading space and an empty code. The code is put into both
// paths unchanged, space and all.
TEST(QuotePaths, MarketAndBoardByTheFirstByte) {
  struct Case {
    const char* code;
    const char* station1;
    const char* station2;
  };
  const Case cases[] = {
      {"600000", "/N_StockQuote.aspx?StockCode=600000&StockMarket=1",
       "/scripts/quoteISAPI.dll?MFCISAPICommand=dghq&code=shag600000"},
      {"000001", "/N_StockQuote.aspx?StockCode=000001&StockMarket=2",
       "/scripts/quoteISAPI.dll?MFCISAPICommand=dghq&code=szag000001"},
      {"300750", "/N_StockQuote.aspx?StockCode=300750&StockMarket=2",
       "/scripts/quoteISAPI.dll?MFCISAPICommand=dghq&code=szag300750"},
      {" 600000", "/N_StockQuote.aspx?StockCode= 600000&StockMarket=2",
       "/scripts/quoteISAPI.dll?MFCISAPICommand=dghq&code=szag 600000"},
      {"", "/N_StockQuote.aspx?StockCode=&StockMarket=2",
       "/scripts/quoteISAPI.dll?MFCISAPICommand=dghq&code=szag"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(QuoteStation1Path(c.code), c.station1);
    EXPECT_EQ(QuoteStation2Path(c.code), c.station2);
  }
}

// Only exactly 17 fields parse. One field fewer or more fails like an empty answer, so a short or
// long station 1 answer can hand over to station 2.
TEST(ParseStation1Answer, SeventeenFieldsOrNothing) {
  for (int count : {0, 1, 5, 16, 18, 30}) {
    SCOPED_TRACE(count);
    EXPECT_FALSE(ParseStation1Answer(Station1Answer(count)).has_value());
  }
  EXPECT_FALSE(ParseStation1Answer("").has_value());
  const auto quote = ParseStation1Answer(ReadFixture("quote_station1_600000.txt"));
  ASSERT_TRUE(quote.has_value());
  EXPECT_EQ(quote->name, Gbk(u8"浦发银行"));
  EXPECT_EQ(quote->price, "10.52");
  EXPECT_EQ(quote->change, "0.13");
  EXPECT_EQ(quote->percent, "1.25%");
}

// In these cases the value is what follows the first '>', cut to its last six bytes. For example,
// ">1234.567" leaves "1234.567", eight bytes, of which "34.567" is kept. " class=\"v\"><b>123.45"
// leaves "<b>123.45", which ends in "123.45".
TEST(Station2Value, TheLastSixBytesAfterTheirFirstMark) {
  struct Case {
    const char* name;
    const char* cell;
    const char* value;
  };
  const Case cases[] = {
      {"a mark and a five-byte price", " class=\"v\">10.52", "10.52"},
      {"a six-byte price", " class=\"v\"><b>123.45", "123.45"},
      {"a longer value keeps its last six bytes", ">1234.567", "34.567"},
      {"a four-byte value after a mark", "<b>9.99", "9.99"},
      {"a negative per cent", ">-0.47%", "-0.47%"},
      {"nothing", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Station2Value(c.cell), c.value);
  }
}

// The fixture page splits into 20 cells. Cell 0 gives the name and the code in brackets, and cells
// 14, 15 and 18 give price, per cent and reference price. A page without a table gives no cells at
// all.
TEST(Station2Cells, CellsEndAtTheirFontOrCellEnd) {
  const TextArray cells = Station2Cells(ReadFixture("quote_station2_600000.html"));
  ASSERT_EQ(CountOf(cells), 20);
  const Station2Name name = Station2NameOf(cells[0]);
  EXPECT_EQ(name.name, Gbk(u8"浦发银行"));
  EXPECT_EQ(name.codeCaption, "(600000)");
  EXPECT_EQ(Station2Value(cells[14]), "10.52");
  EXPECT_EQ(Station2Value(cells[15]), "1.25%");
  EXPECT_EQ(Station2Value(cells[18]), "10.39");
  EXPECT_TRUE(Station2Cells("<html>no table</html>").empty());
}

// What the quote strip shows.
struct Strip {
  // Each field but reference and colour is the caption of one strip label.
  Text station;
  Text name;
  Text code;
  Text price;
  Text change;
  Text percent;
  // The reference is read from state.quote, not from a label. Only station 2 replaces it.
  Text reference;  // the price label's tag
  // There is a single colour because Shown expects the price, per-cent and change labels all to
  // carry the same one.
  Colour colour = 0;

  // The defaulted comparison lets EXPECT_EQ compare all eight fields at once.
  bool operator==(const Strip&) const = default;
};

// gtest prints a failing Strip through this. GBK captions are turned into UTF-8 so they read in
// the log, and the colour prints in hex.
void PrintTo(const Strip& s, std::ostream* out) {
  *out << "{" << GbkToUtf8(s.station) << " | " << GbkToUtf8(s.name) << " | " << s.code << " | "
       << s.price << " | " << s.change << " | " << s.percent << " | " << s.reference << " | "
       << std::hex << s.colour << "}";
}

class QuoteStrip : public FormWithFixtureSite {
 protected:
  void SetUp() override {
    FormWithFixtureSite::SetUp();
    ResetStrip();
  }

  // Every strip label and state.quote get known old values, and the three coloured labels get an
  // odd colour. Any field a query leaves alone then still equals Old(), and any recolouring shows.
  void ResetStrip() {
    form.标签_行情站号.SetCaption("old station");
    form.标签_股名显示.SetCaption("old name");
    form.标签_代码显示.SetCaption("(000000)");
    form.标签_现价.SetCaption("1.00");
    state.quote = QuoteValues{"old name", "1.00", "0.10", "old", "0.90"};
    form.标签_涨跌.SetCaption("0.10");
    form.标签_现涨幅.SetCaption("old");
    for (LabelControl* label : {&form.标签_现价, &form.标签_现涨幅, &form.标签_涨跌}) {
      label->SetTextColour(0x123456);
    }
    TypeCode("600000");
  }

  // These are the values ResetStrip leaves, in Strip order. The "0.90" comes from state.quote's
  // reference.
  Strip Old() const {
    return {"old station", "old name", "(000000)", "1.00", "0.10", "old", "0.90", 0x123456};
  }

  Strip Shown() const {
    const Colour colour = form.标签_现价.TextColour();
    EXPECT_EQ(form.标签_现涨幅.TextColour(), colour);
    EXPECT_EQ(form.标签_涨跌.TextColour(), colour);
    return {form.标签_行情站号.Caption(), form.标签_股名显示.Caption(),
            form.标签_代码显示.Caption(), form.标签_现价.Caption(),
            form.标签_涨跌.Caption(),     form.标签_现涨幅.Caption(),
            state.quote.reference,        colour};
  }
};

// Station 1 sets neither the code caption nor the reference, so both stay "(000000)" and "0.90".
// Station 2 sets both. When station 1 has not exactly 17 fields or is empty, station 2's page
// fills the strip. When neither yields anything, the strip keeps Old().
TEST_F(QuoteStrip, StationsAndTheirFallBack) {
  const Text one = Gbk(u8"当前行情站 ①");
  const Text two = Gbk(u8"当前行情站 ②");
  const Text name = Gbk(u8"浦发银行");
  const Strip station1 = {one, name, "(000000)", "10.52", "0.13", "1.25%", "0.90", kRed};
  const Strip station2 = {two, name, "(600000)", "10.52", "0.13", "1.25%", "10.39", kRed};
  struct Case {
    const char* name;
    Text station1Answer;
    Text station2Page;
    Strip strip;
  };
  const Case cases[] = {
      {"station 1 answers", ReadFixture("quote_station1_600000.txt"), "", station1},
      {"station 1 falling",
       Station1Answer(17, "-0.47"),
       "",
       {one, name, "(000000)", "10.52", "0.13", "-0.47%", "0.90", kSkyBlue}},
      {"station 1 unchanged",
       Station1Answer(17, "0.00"),
       "",
       {one, name, "(000000)", "10.52", "0.13", "0.00%", "0.90", kSilver}},
      {"station 1 with 16 fields", Station1Answer(16), ReadFixture("quote_station2_600000.html"),
       station2},
      {"station 1 with 18 fields", Station1Answer(18), ReadFixture("quote_station2_600000.html"),
       station2},
      {"station 1 silent", "", ReadFixture("quote_station2_600000.html"), station2},
      {"both silent", "", "", Old()},
      {"station 2 without a cell", Station1Answer(16), "<html><body>busy</body></html>", Old()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the old strip, so a case that changes nothing is told apart from one
    // that repeats the last case's values.
    ResetStrip();
    site.Serve(kStation1Path, c.station1Answer);
    site.Serve(kStation2Path, c.station2Page);
    // The query runs to its end before the strip is read. The token comes from starting a
    // capital-flow query on the shared state.
    QCoro::waitFor(QueryQuote(form, state, sites, state.Start(QueryKind::kCapitalFlow)));
    EXPECT_EQ(Shown(), c.strip);
    // No case shows a message, not even when both stations fail.
    EXPECT_TRUE(dialogs.messages.empty());
  }
}

// The change is worked out as price minus reference, so it needs cell 18. With 19 cells it is
// 10.52 − 10.39 = 0.13, while with 18 or fewer the old "0.10" stays. The name and code come from
// cell 0 alone, so even a one-cell page sets them.
TEST_F(QuoteStrip, Station2PageWithFewCellsChangesOnlyWhatItHas) {
  const Text two = Gbk(u8"当前行情站 ②");
  const Text name = Gbk(u8"浦发银行");
  struct Case {
    int cells;
    Strip strip;
  };
  // Without its per-cent cell the strip keeps the old per cent, which colours it red.
  const Case cases[] = {
      {1, {two, name, "(600000)", "1.00", "0.10", "old", "0.90", kRed}},
      {14, {two, name, "(600000)", "1.00", "0.10", "old", "0.90", kRed}},
      {15, {two, name, "(600000)", "10.52", "0.10", "old", "0.90", kRed}},
      {16, {two, name, "(600000)", "10.52", "0.10", "-0.47%", "0.90", kSkyBlue}},
      {18, {two, name, "(600000)", "10.52", "0.10", "-0.47%", "0.90", kSkyBlue}},
      {19, {two, name, "(600000)", "10.52", "0.13", "-0.47%", "10.39", kSkyBlue}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cells);
    ResetStrip();
    site.Serve(kStation2Path, Station2Page(c.cells));
    // QueryQuoteStation2 is called directly, so station 1 is never asked here.
    QCoro::waitFor(QueryQuoteStation2(form, state, sites, state.Start(QueryKind::kCapitalFlow)));
    EXPECT_EQ(Shown(), c.strip);
  }
}

TEST_F(QuoteStrip, AsksEachStationForTheCodesMarket) {
  struct Case {
    const char* codeBox;
    std::vector<std::string> requests;
  };
  const Case cases[] = {
      {"600000",
       {"/N_StockQuote.aspx?StockCode=600000&StockMarket=1",
        "/scripts/quoteISAPI.dll?MFCISAPICommand=dghq&code=shag600000"}},
      {"000001",
       {"/N_StockQuote.aspx?StockCode=000001&StockMarket=2",
        "/scripts/quoteISAPI.dll?MFCISAPICommand=dghq&code=szag000001"}},
      {"300750",
       {"/N_StockQuote.aspx?StockCode=300750&StockMarket=2",
        "/scripts/quoteISAPI.dll?MFCISAPICommand=dghq&code=szag300750"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codeBox);
    // The silent site answers nothing, so station 1 fails and the query goes on to station 2. This
    // makes both requests show up.
    flow_test::FixtureSite silent;
    // Pointing both stations at one site puts both requests into one list, in the order they were
    // made.
    sites.quote1 = sites.quote2 = silent.HostPort();
    TypeCode(c.codeBox);
    QCoro::waitFor(QueryQuote(form, state, sites, state.Start(QueryKind::kCapitalFlow)));
    EXPECT_EQ(silent.Requests(), c.requests);
  }
}

// QuoteStation1Path keeps a leading space and then picks market 2, yet the first request here is
// the plain market 1 path. The query itself therefore trims the code before asking station 1. Only
// that first request is checked.
TEST_F(QuoteStrip, LeadingSpaceTrimmedForStation1Only) {
  TypeCode(" 600000");
  QCoro::waitFor(QueryQuote(form, state, sites, state.Start(QueryKind::kCapitalFlow)));
  const auto requests = site.Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.front(), kStation1Path);
}

TEST_F(QuoteStrip, ColoursFollowThePerCent) {
  struct Case {
    const char* percent;
    Colour colour;
  };
  const Case cases[] = {
      {"1.25%", kRed},      {"-1.25%", kSkyBlue}, {"0.00%", kSilver}, {"0.00", kRed},
      {"-0.00%", kSkyBlue}, {"", kRed},           {"1-2", kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    // Only the per cent changes between cases, so the colour shown can depend on nothing else. The
    // caption shows the text as given, even an empty or unsigned one.
    state.quote.percent = c.percent;
    ShowQuote(form, state.quote);
    EXPECT_EQ(form.标签_现涨幅.Caption(), c.percent);
    EXPECT_EQ(form.标签_现价.TextColour(), c.colour);
    EXPECT_EQ(form.标签_现涨幅.TextColour(), c.colour);
    EXPECT_EQ(form.标签_涨跌.TextColour(), c.colour);
  }
}

}  // namespace
}  // namespace zembrin
