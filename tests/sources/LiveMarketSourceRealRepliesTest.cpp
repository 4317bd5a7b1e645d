// SPDX-License-Identifier: GPL-3.0-or-later
// The live source and the window's views answered by replies the services really sent
// (tests/fixtures/live-real/README.md names each one's source), through a replay folder: the
// folder `zembrin --replay` reads, keyed by the very addresses the live source asks, so the
// bytes reach the readers and the window as a recorded run's do. An address the folder lacks is
// a dead site, as in a replay.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "live/SectorBoards.h"
#include "live/ServiceUrls.h"
#include "queries/CapitalFlow.h"
#include "queries/SectorFlow.h"
#include "sources/LiveMarketSource.h"
#include "tests/support/Fixtures.h"
#include "tests/support/RecordingDialogs.h"
#include "tests/support/SteppedClock.h"
#include "text/Gbk.h"
#include "views/PageViews.h"
#include "web/ReplyTape.h"

namespace zembrin {
namespace {

namespace fs = std::filesystem;
using live::LiveService;

// How a published reply becomes the bytes the service sends to our request.
enum class Published {
  kDecodedText,  // the quote stations' text, published decoded: they send it as GBK
  kJsonp,        // `cb({...});`: our requests carry no cb= and get the object alone
};

struct Served {
  LiveService service;
  const char* fixture;
  Published form;
};

// One control of the window and what it shows afterwards.
struct Seen {
  const char* what;
  Text (*read)(MainForm& form);
  const char8_t* text;
};

enum class Page { kQuoteStrip, kSectors };

struct WindowCase {
  const char* name;
  Page page;
  const char* code;
  std::vector<Served> served;
  std::vector<Seen> seen;
};

Text StationLabel(MainForm& f) {
  return f.标签_行情站号.Caption();
}
Text NameLabel(MainForm& f) {
  return f.标签_股名显示.Caption();
}
Text PriceLabel(MainForm& f) {
  return f.标签_现价.Caption();
}
Text ChangeLabel(MainForm& f) {
  return f.标签_涨跌.Caption();
}
Text PercentLabel(MainForm& f) {
  return f.标签_现涨幅.Caption();
}
Text BoardRows(MainForm& f) {
  return NumberToText(f.高级表格_板块.RowCount());
}
Text SectorNote(MainForm& f) {
  return f.高级表格_板块.ToolTip();
}
template <int row, int column>
Text SectorCell(MainForm& f) {
  return f.高级表格_板块.CellText(row, column);
}

Bytes BodyOf(const Served& served) {
  const Bytes published = testing::ReadFixture(std::string("live-real/") + served.fixture);
  if (served.form == Published::kDecodedText) return Utf8ToGbk(published);
  const std::size_t open = published.find('(');
  const std::size_t close = published.rfind(')');
  if (open == Bytes::npos || close == Bytes::npos || close < open) return {};
  return published.substr(open + 1, close - open - 1);
}

// The address the live source asks `served.service` for `code` at `hosts`.
Text UrlOf(const live::LiveHosts& hosts, const Served& served, const char* code) {
  const Text& base = live::BaseOf(hosts, served.service);
  switch (served.service) {
    case LiveService::kQuoteStation1:
      return live::QuoteStation1Url(base, code).value_or("");
    case LiveService::kQuoteStation2:
      return live::QuoteStation2Url(base, code).value_or("");
    case LiveService::kSectorFlow:
      return live::SectorRankingUrl(base, live::BoardKind::kIndustry, live::FlowPeriod::kToday);
    default:
      break;
  }
  return {};
}

class RealReplies : public ::testing::TestWithParam<WindowCase> {
 protected:
  void SetUp() override {
    // Beside the test program, so inside the build tree wherever the test is run from.
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    ASSERT_FALSE(error) << error.message();
    std::string pattern = (program.parent_path() / "real-replies-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    form.SetDialogs(&dialogs);
  }
  void TearDown() override {
    // The tape is the process's: every test leaves the network in place.
    SetReplyTape(nullptr);
    form.SetDialogs(nullptr);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  // Keeps each reply as a recorded run keeps it, then answers from the folder.
  void Replay(const WindowCase& c) {
    int sequence = 0;
    for (const Served& served : c.served) {
      const Text url = UrlOf(fetcher.Hosts(), served, c.code);
      ASSERT_FALSE(url.empty()) << served.fixture;
      Reply reply;
      reply.status = 200;
      reply.headers = "HTTP/1.1 200 OK\r\n\r\n";
      reply.body = BodyOf(served);
      ASSERT_FALSE(reply.body.empty()) << served.fixture;
      const std::string name = TapeFileName(url, 1'777'000'000'000 + sequence, sequence);
      std::ofstream(folder / name, std::ios::binary) << TapeFileOf(url, reply);
      ++sequence;
    }
    std::string why;
    int count = 0;
    SetReplyTape(ReplayingTape(folder.string(), &why, &count));
    ASSERT_EQ(why, "");
    ASSERT_EQ(count, sequence);
  }

  fs::path folder;
  LiveMillis now = 0;
  // The services' own addresses: nothing leaves the process while a replay folder answers.
  LiveFetcher fetcher{live::LiveHosts{}, testing::SteppedClock(now)};
  MainForm form;
  testing::RecordingDialogs dialogs;
  QueryState state;
};

TEST_P(RealReplies, ShowWhatTheServiceSent) {
  const WindowCase& c = GetParam();
  Replay(c);
  PageViews views(form);
  LiveMarketSource source(fetcher, nullptr);  // the store off: every page is the service's
  form.编辑框_股票代码.SetContent(c.code);
  switch (c.page) {
    case Page::kQuoteStrip:
      // The strip as the capital-flow query ends: station 1, else station 2.
      EXPECT_TRUE(
          QCoro::waitFor(QueryQuote(views, state, source, state.Start(QueryKind::kCapitalFlow))));
      break;
    case Page::kSectors:
      QCoro::waitFor(QuerySectorFlow(views, state, source));
      break;
  }
  for (const Seen& seen : c.seen) {
    EXPECT_EQ(GbkToUtf8(seen.read(form)), reinterpret_cast<const char*>(seen.text)) << seen.what;
  }
  EXPECT_TRUE(dialogs.messages.empty());
}

const Served kStation1Moutai{LiveService::kQuoteStation1, "quote_station1_sh600519_2026-04-24.txt",
                             Published::kDecodedText};
const Served kStation2Moutai{LiveService::kQuoteStation2, "quote_station2_sh600519_2026-04-24.txt",
                             Published::kDecodedText};

INSTANTIATE_TEST_SUITE_P(
    Window, RealReplies,
    ::testing::Values(
        WindowCase{"Station1Moutai",
                   Page::kQuoteStrip,
                   "600519",
                   {kStation1Moutai, kStation2Moutai},
                   {{"station", &StationLabel, u8"当前行情站 ①"},
                    {"name", &NameLabel, u8"贵州茅台"},
                    {"price", &PriceLabel, u8"1445.50"},
                    {"change", &ChangeLabel, u8"26.50"},
                    {"per cent", &PercentLabel, u8"1.87%"}}},
        // Station 1 silent: station 2's figures, its change worked out from them.
        WindowCase{"Station2Moutai",
                   Page::kQuoteStrip,
                   "600519",
                   {kStation2Moutai},
                   {{"station", &StationLabel, u8"当前行情站 ②"},
                    {"name", &NameLabel, u8"贵州茅台"},
                    {"price", &PriceLabel, u8"1445.50"},
                    {"change", &ChangeLabel, u8"26.50"},
                    {"per cent", &PercentLabel, u8"1.87%"}}},
        WindowCase{"Station1PingAn",
                   Page::kQuoteStrip,
                   "000001",
                   {{LiveService::kQuoteStation1, "quote_station1_sz000001_2026-04-24.txt",
                     Published::kDecodedText}},
                   {{"station", &StationLabel, u8"当前行情站 ①"},
                    {"name", &NameLabel, u8"平安银行"},
                    {"price", &PriceLabel, u8"11.03"},
                    {"change", &ChangeLabel, u8"0.03"},
                    {"per cent", &PercentLabel, u8"0.27%"}}},
        WindowCase{"Station2PingAn",
                   Page::kQuoteStrip,
                   "000001",
                   {{LiveService::kQuoteStation2, "quote_station2_sz000001_2026-04-24.txt",
                     Published::kDecodedText}},
                   {{"station", &StationLabel, u8"当前行情站 ②"},
                    {"name", &NameLabel, u8"平安银行"},
                    {"price", &PriceLabel, u8"11.02"},
                    {"change", &ChangeLabel, u8"0.02"},
                    {"per cent", &PercentLabel, u8"0.18%"}}},
        // The published page holds 50 boards of the 86 it counts, and page 2 was never kept: the
        // grid shows the 50 and says beside it that the list broke off.
        WindowCase{
            "IndustryRanking",
            Page::kSectors,
            "600519",
            {{LiveService::kSectorFlow, "sector_industry_2025-10-27.jsonp", Published::kJsonp}},
            {{"rows with the heading", &BoardRows, u8"51"},
             {"first board", &SectorCell<1, 0>, u8"电子元件"},
             {"its leader", &SectorCell<1, 1>, u8"胜宏科技"},
             {"its change", &SectorCell<1, 2>, u8"1.90%"},
             {"its main share", &SectorCell<1, 7>, u8"1.88%"},
             {"its main net", &SectorCell<1, 9>, u8"26.72亿"},
             {"last board", &SectorCell<50, 0>, u8"航空机场"},
             {"its main net", &SectorCell<50, 9>, u8"-1.87亿"},
             {"the note", &SectorNote, u8"板块列表不全：已读 50 个，共 86 个"}}}),
    [](const ::testing::TestParamInfo<WindowCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace zembrin
