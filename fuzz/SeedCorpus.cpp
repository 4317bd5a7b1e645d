// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seed inputs of the fuzz targets from the simulator's pages, and a dictionary of
// the markers each target's parser looks for:
//   write_fuzz_seeds <corpus-dir> <dictionary-dir>
// Seeds go to <corpus-dir>/<target>/sim-<name>, dictionaries to <dictionary-dir>/<target>.dict.
// Nothing here is committed: the pages come from the simulator at run time.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bulletin/BulletinAddresses.h"
#include "fuzz/PageInput.h"
#include "pages/FlowPage.h"
#include "pages/QuoteAnswer.h"
#include "sim/Calendar.h"
#include "sim/Pages.h"
#include "sim/Universe.h"
#include "text/Gbk.h"
#include "web/SiteSettings.h"

namespace zembrin::fuzz {
namespace {

namespace fs = std::filesystem;
using sim::Variant;

// Each seed is a file name, written as sim-<name> in the target's corpus folder, with its bytes;
// each marker becomes one line of the target's dictionary, and a target with no markers gets no
// dictionary file.
struct Target {
  std::vector<std::pair<std::string, Bytes>> seeds;
  std::vector<Text> markers;
};
using Targets = std::map<std::string, Target>;

// Every per-stock loop below walks these three codes and puts the code at the front of each seed's
// name.
constexpr const char* kCodes[] = {"600000", "000001", "300750"};

// The date and the clock are parsed and dereferenced straight away, so each clock passed in must
// be one ParseClock accepts.
sim::MarketMoment MomentAtClock(const char* clock) {
  return sim::MomentAt(*sim::ParseDate("2026-12-11"), *sim::ParseClock(clock));
}

// The code must be one FindStock knows, since its result is dereferenced unchecked.
const sim::Stock& StockOf(const char* code) {
  return *sim::FindStock(code);
}

// Markers with Chinese text are turned into GBK bytes, so a dictionary entry holds the same bytes
// as the GBK pages the parsers read.
Text G(const char8_t* utf8) {
  return Gbk(utf8);
}

// Adds two seeds per call: the first page followed by station 1's answer, then the first page with
// a variant answer and station 2's page. The pages are joined in the order the query fetches them,
// because RunQueries hands them out in fetch order.
void AddQuoteSeeds(Target& target, const std::string& prefix, const Bytes& first,
                   const sim::Stock& stock, const sim::MarketMoment& moment) {
  target.seeds.emplace_back(prefix + "-station1",
                            JoinPages({first, sim::QuoteStation1Answer(stock, moment)}));
  target.seeds.emplace_back(
      prefix + "-station2",
      JoinPages({first, sim::QuoteStation1Answer(stock, moment, Variant::kFields16),
                 sim::QuoteStation2Page(stock, moment)}));
}

// Shared by the quote target and both flow targets, because flow seeds carry quote pages as well.
std::vector<Text> QuoteMarkers() {
  return {",", "<td", "</td>", "</font>", "</a></font>", ">"};
}

// History gets 3 codes × 4 day counts × 2 = 24 seeds plus single-row and no-data, so 26 in all.
// Realtime gets 3 codes × 3 clocks × 2 = 18 plus no-data, so 19.
void AddFlowTargets(Targets& targets) {
  Target& history = targets["fuzz_query_flow_history"];
  Target& realtime = targets["fuzz_query_flow_realtime"];
  const sim::MarketMoment closed = MomentAtClock("15:30");
  for (const char* code : kCodes) {
    const sim::Stock& stock = StockOf(code);
    for (const int days : {3, 5, 20, 60}) {
      AddQuoteSeeds(history, std::string(code) + "-" + std::to_string(days),
                    sim::HistoryPage(stock, closed, days), stock, closed);
    }
    for (const char* clock : {"09:40", "13:30", "15:30"}) {
      const sim::MarketMoment moment = MomentAtClock(clock);
      // The colon is dropped from the name: "09:40" gives "09" and "40", so the seed is named
      // "600000-0940-station1".
      AddQuoteSeeds(realtime, std::string(code) + "-" + std::string(clock, 2) + (clock + 3),
                    sim::RealtimePage(stock, moment), stock, moment);
    }
  }
  const sim::Stock& stock = StockOf("600000");
  // This seed holds a single page and no quote pages, so any quote fetch the query makes gets the
  // empty body RunQueries gives once pages run out.
  history.seeds.emplace_back("single-row",
                             JoinPages({sim::HistoryPage(stock, closed, 5, Variant::kSingleRow)}));
  history.seeds.emplace_back("no-data", sim::NoDataPageA());
  realtime.seeds.emplace_back("no-data", sim::NoDataPageA());
  history.markers = {"align=\"center\">", "</tr>",       "<td align=\"center\">", "</td>",
                     ">&nbsp;<",          "error_02.gif"};
  realtime.markers = {"onMouseOver=", "<td style=\"font", "</tr>",       "<td>",
                      "</td>",        ">&nbsp;<",         "error_02.gif"};
  // The quote markers go after each flow target's own page markers.
  for (Target* flow : {&history, &realtime}) {
    for (const Text& marker : QuoteMarkers()) flow->markers.push_back(marker);
  }
}

// Seven seeds: the station-1-only seed is a bare answer, and the station-2 seed joins a variant
// answer with station 2's page.
void AddQuoteTarget(Targets& targets) {
  Target& quote = targets["fuzz_query_quote"];
  const sim::MarketMoment moment = MomentAtClock("10:15");
  for (const char* code : kCodes) {
    const sim::Stock& stock = StockOf(code);
    quote.seeds.emplace_back(std::string(code) + "-station1",
                             sim::QuoteStation1Answer(stock, moment));
    quote.seeds.emplace_back(std::string(code) + "-station2",
                             JoinPages({sim::QuoteStation1Answer(stock, moment, Variant::kFields18),
                                        sim::QuoteStation2Page(stock, moment)}));
  }
  // Both stations answer with their no-data pages, so the run reaches station 2 with nothing to
  // find there either.
  quote.seeds.emplace_back("no-data",
                           JoinPages({sim::QuoteStation1NoData(), sim::QuoteStation2NoData()}));
  quote.markers = QuoteMarkers();
}

void AddSectorTarget(Targets& targets) {
  Target& sector = targets["fuzz_query_sector"];
  const sim::MarketMoment closed = MomentAtClock("15:30");
  const sim::MarketMoment live = MomentAtClock("10:30");
  // The closed-then-live seed puts both boards in one input, so the later page meets the grid the
  // earlier one left.
  sector.seeds.emplace_back("closed", sim::SectorBoardPage(closed));
  sector.seeds.emplace_back("live", sim::SectorBoardPage(live, Variant::kLive));
  sector.seeds.emplace_back(
      "closed-then-live",
      JoinPages({sim::SectorBoardPage(closed), sim::SectorBoardPage(live, Variant::kLive)}));
  sector.seeds.emplace_back("single-row", sim::SectorBoardPage(closed, Variant::kSingleRow));
  sector.markers = {"</THEAD><TBODY>", "</TBODY></TABLE>",
                    "</tR>",           "<Tr class=\"row\">",
                    "</td>",           "</TD>",
                    "</FONT>",         "</A>",
                    "&nbsp;",          ">"};
}

// The holder and retail targets get the same holder pages and read different blocks of them,
// giving each target five seeds. The seeds are named by the bare code.
void AddHolderTargets(Targets& targets) {
  Target& clinic = targets["fuzz_query_clinic"];
  Target& holder = targets["fuzz_query_holder"];
  Target& retail = targets["fuzz_query_retail"];
  const sim::MarketMoment closed = MomentAtClock("15:30");
  for (const char* code : kCodes) {
    const sim::Stock& stock = StockOf(code);
    clinic.seeds.emplace_back(code, sim::ClinicPage(stock, closed));
    holder.seeds.emplace_back(code, sim::HolderPage(stock, closed));
    retail.seeds.emplace_back(code, sim::HolderPage(stock, closed));
  }
  const sim::Stock& stock = StockOf("600000");
  // The short page follows the full one, so the second run starts from the controls the first run
  // filled.
  clinic.seeds.emplace_back("full-then-short",
                            JoinPages({sim::ClinicPage(stock, closed),
                                       sim::ClinicPage(stock, closed, Variant::kSingleRow)}));
  clinic.seeds.emplace_back("no-data", sim::ClinicNoData());
  for (Target* page : {&holder, &retail}) {
    page->seeds.emplace_back("single-row", sim::HolderPage(stock, closed, Variant::kSingleRow));
    page->seeds.emplace_back("no-data", sim::HolderNoData());
  }
  clinic.markers = {"<td>", "</td>"};
  holder.markers = {G(u8"散户(%)</b><br/>"), "</td>", "<br/>", "&nbsp;", " "};
  retail.markers = {G(u8"散户数</b><br/>"), "</td>", "<br/>", "br/>", "&nbsp;", " ", "-"};
}

// hostPort is handed to each update post. Account gets five seeds and update gets three.
void AddBulletinTargets(Targets& targets, const Text& hostPort) {
  Target& account = targets["fuzz_bulletin_account"];
  Target& update = targets["fuzz_bulletin_update"];
  const sim::MarketMoment closed = MomentAtClock("15:30");
  account.seeds.emplace_back("post", sim::AccountPost(closed));
  account.seeds.emplace_back("switch-off", sim::AccountPost(closed, Variant::kSwitchOff));
  account.seeds.emplace_back("wrong-uin-forum",
                             JoinPages({sim::WrongUinAnswer(), sim::ForumPage(closed)}));
  account.seeds.emplace_back("missing-forum",
                             JoinPages({sim::MissingPostAnswer(), sim::ForumPage(closed)}));
  account.seeds.emplace_back("no-account", sim::AccountPost(closed, Variant::kNoAccount));
  update.seeds.emplace_back("same", sim::UpdatePost(hostPort));
  update.seeds.emplace_back("later", sim::UpdatePost(hostPort, Variant::kLaterVersion));
  update.seeds.emplace_back("no-section", sim::UpdatePost(hostPort, Variant::kNoAccount));
  // Each marker is one entry, Chinese ones as GBK bytes, so mutations can insert whole section
  // markers.
  account.markers = {G(u8"|账户实盘开始|"),
                     G(u8"|账户实盘结束|"),
                     G(u8"|☆|"),
                     "|xm|",
                     G(u8"错误的QQ号码"),
                     G(u8"开"),
                     G(u8"关"),
                     "&lt;",
                     "&gt;",
                     "<p>",
                     "</p>",
                     "&nbsp;",
                     "+"};
  update.markers = {G(u8"|升级开始|"), G(u8"|升级结束|"), G(u8"|☆|"), "<p>", "</p>",
                    "http://",         "https://",        "V1.26"};
}

// The pages through the pattern, text and GBK targets too: they read the same bytes.
void AddPageTargets(Targets& targets) {
  // These targets get seeds but no markers, so WriteTarget writes no dictionary for any of them.
  // fuzz_gbk is made by its first operator[] call and receives two seeds.
  const sim::MarketMoment closed = MomentAtClock("15:30");
  const sim::Stock& stock = StockOf("600000");
  targets["fuzz_pattern_flow_row"].seeds.emplace_back("history",
                                                      sim::HistoryPage(stock, closed, 5));
  targets["fuzz_pattern_realtime_row"].seeds.emplace_back("realtime",
                                                          sim::RealtimePage(stock, closed));
  targets["fuzz_pattern_number_run"].seeds.emplace_back("history",
                                                        sim::HistoryPage(stock, closed, 3));
  targets["fuzz_pattern_quote_cell"].seeds.emplace_back("station2",
                                                        sim::QuoteStation2Page(stock, closed));
  targets["fuzz_pattern_clinic_cell"].seeds.emplace_back("clinic", sim::ClinicPage(stock, closed));
  targets["fuzz_gbk"].seeds.emplace_back("holder", sim::HolderPage(stock, closed));
  targets["fuzz_gbk"].seeds.emplace_back("account", sim::AccountPost(closed));
}

void AddUrlTarget(Targets& targets) {
  Target& url = targets["fuzz_split_url"];
  // Default-constructed settings give the stock sites. The seeds are bare URL texts, not joined
  // pages, and this target's name does not start with a page-query prefix, so it gets no separator
  // entry.
  const SiteSettings sites;
  url.seeds.emplace_back("history", SiteSettings::Url(sites.siteA, FlowHistoryPath("600000", 5)));
  url.seeds.emplace_back("quote1", SiteSettings::Url(sites.quote1, QuoteStation1Path("600000")));
  url.seeds.emplace_back("quote2", SiteSettings::Url(sites.quote2, QuoteStation2Path("000001")));
  url.seeds.emplace_back("account", AccountPostUrl(sites));
  url.seeds.emplace_back("forum", ForumPageUrl(sites));
  url.seeds.emplace_back("update", UpdatePostUrl(sites));
  url.markers = {"http://", "/", ":", "?", "&"};
}

// libFuzzer's dictionary form: one quoted entry a line, other bytes as \xNN.
std::string DictionaryEntry(std::string_view marker) {
  // For example, `align="center">` becomes `"align=\x22center\x22>"`. Quotes, backslashes, control
  // bytes and every GBK byte at or above 0x80 are escaped.
  std::string entry = "\"";
  for (const char c : marker) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
      entry += c;
    } else {
      // Holds `\x`, two hex digits and the terminating zero.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      entry += escaped;
    }
  }
  return entry + "\"";
}

bool WriteFile(const fs::path& path, std::string_view bytes) {
  // Binary mode keeps the bytes untranslated, and trunc overwrites a seed left from an earlier
  // run.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Reports whether the stream is still good after the write, so a failed open also counts as a
  // failure.
  return static_cast<bool>(out);
}

bool WriteTarget(const std::string& name, const Target& target, const fs::path& corpus,
                 const fs::path& dictionaries) {
  const fs::path folder = corpus / name;
  fs::create_directories(folder);
  bool written = true;
  for (const auto& [seed, bytes] : target.seeds) {
    // WriteFile comes before `&& written`, so every seed is still attempted after one fails; the
    // other order would short-circuit the rest.
    written = WriteFile(folder / ("sim-" + seed), bytes) && written;
  }
  // Returning here also means the dictionary folder is not created for targets without markers.
  if (target.markers.empty()) return written;
  std::string dictionary;
  for (const Text& marker : target.markers) dictionary += DictionaryEntry(marker) + "\n";
  // rfind with position 0 tests for a prefix. Inputs of these targets are cut into pages (see
  // RunQueries), so the separator becomes a dictionary entry and mutations can add or drop a page.
  if (name.rfind("fuzz_query_", 0) == 0 || name.rfind("fuzz_bulletin_", 0) == 0) {
    dictionary += DictionaryEntry(kPageSeparator) + "\n";
  }
  fs::create_directories(dictionaries);
  return WriteFile(dictionaries / (name + ".dict"), dictionary) && written;
}

}  // namespace
}  // namespace zembrin::fuzz

// Exits with 2 on wrong usage, 1 if any file could not be written, and 0 otherwise.
int main(int argc, char** argv) {
  using namespace zembrin::fuzz;
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <corpus-dir> <dictionary-dir>\n", argv[0]);
    return 2;
  }
  Targets targets;
  AddFlowTargets(targets);
  AddQuoteTarget(targets);
  AddSectorTarget(targets);
  AddHolderTargets(targets);
  AddBulletinTargets(targets, "127.0.0.1:8650");
  AddPageTargets(targets);
  AddUrlTarget(targets);
  bool written = true;
  // The map visits targets in name order. The call comes before `&& written` so every target is
  // still written after a failure.
  for (const auto& [name, target] : targets) {
    written = WriteTarget(name, target, argv[1], argv[2]) && written;
  }
  if (!written) std::fprintf(stderr, "write_fuzz_seeds: some files could not be written\n");
  return written ? 0 : 1;
}
