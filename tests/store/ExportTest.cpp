// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "StoreFixture.h"
#include "store/MarketStore.h"
#include "store/Schema.h"
#include "store/StoreExport.h"

namespace zembrin::store {
namespace {

using Export = TempFolder;

// Every exported row shows this value as "2026-12-11 16:00:05", so times are written in China time
// with seconds.
const long long kFetched = ChinaSeconds(2026, 12, 11, 16, 0, 5);

// Splits on CR LF. The text must end exactly at a separator; a last line without CR LF is not
// returned and fails the check below.
std::vector<std::string> Lines(const std::string& csv) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // end is only declared here. The condition assigns it, and start then jumps past the two
  // separator bytes.
  for (std::size_t end; (end = csv.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(csv.substr(start, end - start));
  }
  EXPECT_EQ(start, csv.size()) << "every record ends with CR LF";
  return lines;
}

// One store holds a sparse flow day, six names picked to test quoting and formula escaping, and
// one sector row. The export is then checked byte for byte.
TEST_F(Export, OneCsvPerTable) {
  OpenResult opened = OpenStore(File("market.sqlite"));
  ASSERT_TRUE(opened.status.Ok());
  MarketStore& store = *opened.store;
  // Only mainNet and close are set, so every other numeric column must come out as an empty field,
  // not zero.
  live::FlowDay sparse;
  sparse.date = "2026-12-10";
  sparse.mainNet = -58234405.0;
  sparse.close = 8.41;
  ASSERT_TRUE(
      store.SaveFlowHistory("600000", {"\xC6\xD6\xB7\xA2\xD2\xF8\xD0\xD0", {sparse}}, kFetched)
          .Ok());
  const struct {
    const char* code;
    Text name;
  } names[] = {{"000001", "=HYPERLINK(\"x\")"},
               {"000002", "@SUM(A1)"},
               {"000003", "-5"},
               {"000004", "+1e3"},
               {"000005", "-a,b"},
               {"000006", "a\"b"}};
  for (const auto& name : names) {
    // An empty day list stores only the stock row. These codes appear in stocks.csv but add
    // nothing to flow_days.csv.
    ASSERT_TRUE(store.SaveFlowHistory(name.code, {name.name, {}}, kFetched).Ok());
  }
  live::SectorFlowRow board;
  board.boardCode = "BK0475";
  board.name = "\xD2\xF8\xD0\xD0";  // 银行
  board.changePercent = 1.5;
  board.time = kFetched;
  ASSERT_TRUE(store.SaveSectorRanking("2026-12-11", {board}, kFetched).Ok());

  // The export is given the file path and reads it on its own, not through the open MarketStore.
  const ExportResult exported = ExportStoreCsv(File("market.sqlite"), File("out/csv"));
  ASSERT_TRUE(exported.ok) << exported.problem;
  const std::vector<std::string>& written = exported.written;
  const std::string out = File("out/csv/");
  // One file per table, named after it, in this fixed order. Tables with no rows still get a file.
  EXPECT_EQ(written, (std::vector<std::string>{
                         out + "stocks.csv", out + "flow_days.csv", out + "holder_counts.csv",
                         out + "holder_classes.csv", out + "sector_rankings.csv"}));
  // umask can only be read by setting it, so it is set to 0 and at once restored. The old mask
  // then gives the mode a newly created file should have.
  const mode_t mask = umask(0);
  umask(mask);
  for (const std::string& file : written) {
    SCOPED_TRACE(file);
    // Each file starts with the UTF-8 byte order mark.
    EXPECT_EQ(ReadFileBytes(file).substr(0, 3), "\xEF\xBB\xBF");
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);  // as any file the user saves
  }

  // substr(3) skips the byte order mark before splitting into lines.
  const auto stocks = Lines(ReadFileBytes(out + "stocks.csv").substr(3));
  // Rows come out sorted by code even though 600000 was saved first, and the stored name bytes
  // appear as UTF-8 text. A leading = or @ gets an apostrophe. A leading - or + gets one only when
  // the text does not read as a number ("-5" and "+1e3" stay as they are, "-a,b" does not). A
  // field with a comma or a quote is then enclosed in quotes, with inner quotes doubled.
  EXPECT_EQ(stocks, (std::vector<std::string>{
                        "code,name,history_fetched_at",
                        "000001,\"'=HYPERLINK(\"\"x\"\")\",2026-12-11 16:00:05",
                        "000002,'@SUM(A1),2026-12-11 16:00:05",
                        "000003,-5,2026-12-11 16:00:05",
                        "000004,+1e3,2026-12-11 16:00:05",
                        "000005,\"'-a,b\",2026-12-11 16:00:05",
                        "000006,\"a\"\"b\",2026-12-11 16:00:05",
                        "600000,浦发银行,2026-12-11 16:00:05",
                    }));
  const auto days = Lines(ReadFileBytes(out + "flow_days.csv").substr(3));
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(days[0],
            "code,date,closed,main_net,small_net,medium_net,large_net,super_large_net,"
            "main_percent,small_percent,medium_percent,large_percent,super_large_percent,close,"
            "change_percent,fetched_at");
  // -58234405.0 is written without a fraction, and every unset column is an empty field between
  // commas.
  EXPECT_EQ(days[1], "600000,2026-12-10,1,-58234405,,,,,,,,,,8.41,,2026-12-11 16:00:05");
  const auto sectors = Lines(ReadFileBytes(out + "sector_rankings.csv").substr(3));
  ASSERT_EQ(sectors.size(), 2u);
  // Unset sector fields are empty. Both board.time and the fetch time are written as China-time
  // date strings.
  EXPECT_EQ(sectors[1],
            "2026-12-11,1,BK0475,银行,1.5,,,,,,,,,,,,,2026-12-11 16:00:05,2026-12-11 16:00:05");
  // holder_counts has no rows, yet its file holds the header line.
  EXPECT_EQ(Lines(ReadFileBytes(out + "holder_counts.csv").substr(3)).size(), 1u);
}

// The parent of the target folder is a plain file, so the folder cannot be created. The problem
// text must name that path.
TEST_F(Export, AFolderThatCannotBeMadeIsReported) {
  ASSERT_TRUE(OpenStore(File("market.sqlite")).status.Ok());
  WriteFileBytes(File("plain-file"), "x");
  const ExportResult exported = ExportStoreCsv(File("market.sqlite"), File("plain-file/csv"));
  EXPECT_FALSE(exported.ok);
  EXPECT_NE(exported.problem.find("plain-file"), std::string::npos) << exported.problem;
}

// Returns file names sorted. If the folder cannot be read it returns an empty list, because the
// error_code overload reports the error there instead of throwing.
std::vector<std::string> Listing(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The export reads a store of any version exactly as it lies: an old rollback-journal file is
// neither migrated nor switched to WAL, and no byte of either kind of file changes.
TEST_F(Export, ChangesNoByteOfTheStore) {
  // old is built by hand from the first schema step with user_version 1 and no WAL, so it has the
  // layout of a version-1 store.
  const std::string old = File("v1.sqlite");
  {
    RawConnection db(old);
    ASSERT_EQ(db.Execute(SchemaSteps()[0]), SQLITE_OK);
    ASSERT_EQ(db.Execute("PRAGMA user_version = 1;"
                         "INSERT INTO stocks VALUES ('600000', x'C6D6B7A2');"
                         "INSERT INTO flow_days (code, date, closed, main_net) "
                         "VALUES ('600000', '2026-12-09', 1, 12.5)"),
              SQLITE_OK);
  }
  // current is made by OpenStore, so it has the full schema and one saved day.
  const std::string current = File("current.sqlite");
  {
    OpenResult opened = OpenStore(current);
    ASSERT_TRUE(opened.status.Ok());
    ASSERT_TRUE(
        opened.store->SaveFlowHistory("600000", {"", {Day("2026-12-10", 1, 1)}}, kFetched).Ok());
  }
  // For each store, its bytes and the folder listing (without the out folders) are taken before
  // the export and compared after it.
  for (const std::string& path : {old, current}) {
    SCOPED_TRACE(path);
    const auto stores = [this] {
      std::vector<std::string> names = Listing(folder_);
      std::erase_if(names, [](const std::string& name) { return name.starts_with("out"); });
      return names;
    };
    const std::string before = ReadFileBytes(path);
    const std::vector<std::string> files = stores();
    // The last nine characters give distinct output folders, "outv1.sqlite" and "outnt.sqlite".
    // Both start with "out", so stores() leaves them out of the comparison.
    const ExportResult exported = ExportStoreCsv(path, File("out" + path.substr(path.size() - 9)));
    ASSERT_TRUE(exported.ok) << exported.problem;
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_EQ(stores(), files);  // no WAL, no shared-memory file, nothing moved aside
  }
  RawConnection db(old);
  // user_version still 1 shows the export did not migrate the old store.
  EXPECT_EQ(db.Integer("PRAGMA user_version"), 1);
  EXPECT_EQ(ReadFileBytes(old)[18], 1);  // the file format's rollback-journal mark, not WAL's 2
  const ExportResult v1 = ExportStoreCsv(old, File("v1-out"));
  // A version-1 store is exported with only the tables it has, stocks and flow_days.
  EXPECT_EQ(v1.written,
            (std::vector<std::string>{File("v1-out/stocks.csv"), File("v1-out/flow_days.csv")}));
}

// Each case must fail with a problem text that names the path and says why. The file's bytes and
// the folder listing must stay as they were.
TEST_F(Export, WhatIsNotAStoreIsSaidAndLeftAlone) {
  WriteFileBytes(File("notes.txt"), "my notes\n");
  // An empty file is reported like an absent one, as no market store, not as a file that is not
  // SQLite.
  WriteFileBytes(File("empty.sqlite"), "");
  {
    RawConnection other(File("other.sqlite"));
    // other.sqlite is a real SQLite database without the store's tables.
    ASSERT_EQ(other.Execute("CREATE TABLE t (x)"), SQLITE_OK);
  }
  const struct {
    const char* name;
    std::string path;
    const char* said;
  } cases[] = {
      {"a text file", File("notes.txt"), "not an SQLite database"},
      {"no file", File("absent.sqlite"), "no market store"},
      {"an empty file", File("empty.sqlite"), "no market store"},
      {"another program's database", File("other.sqlite"), "not a market store"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const std::vector<std::string> files = Listing(folder_);
    const std::string before = ReadFileBytes(row.path);
    const ExportResult exported = ExportStoreCsv(row.path, File("out"));
    EXPECT_FALSE(exported.ok);
    EXPECT_NE(exported.problem.find(row.path), std::string::npos) << exported.problem;
    EXPECT_NE(exported.problem.find(row.said), std::string::npos) << exported.problem;
    EXPECT_EQ(ReadFileBytes(row.path), before);
    EXPECT_EQ(Listing(folder_), files);  // nothing renamed, nothing made, not even the folder
  }
}

// A target that exists is never replaced, a link never followed; nothing is written then.
TEST_F(Export, WritesOnlyNewFilesAndNeverThroughALink) {
  // Opening creates market.sqlite with empty tables, so a successful export writes five files.
  ASSERT_TRUE(OpenStore(File("market.sqlite")).status.Ok());
  WriteFileBytes(File("outside.txt"), "keep me");
  const struct {
    const char* name;
    bool overwrite;
    std::function<void(const std::string& target)> place;  // puts something at flow_days.csv
    bool ok;
    const char* said;
  } cases[] = {
      {"a plain file", false, [](const std::string& target) { WriteFileBytes(target, "old"); },
       false, "exists"},
      {"a link to a file elsewhere", false,
       [this](const std::string& target) {
         std::filesystem::create_symlink(File("outside.txt"), target);
       },
       false, "symbolic link"},
      {"a link, even when replacing is allowed", true,
       [this](const std::string& target) {
         std::filesystem::create_symlink(File("outside.txt"), target);
       },
       false, "symbolic link"},
      {"a dangling link", false,
       [this](const std::string& target) {
         std::filesystem::create_symlink(File("nowhere.txt"), target);
       },
       false, "symbolic link"},
      {"a folder, even when replacing is allowed", true,
       [](const std::string& target) { std::filesystem::create_directory(target); }, false,
       "exists"},
      {"a plain file when replacing is allowed", true,
       [](const std::string& target) { WriteFileBytes(target, "old"); }, true, ""},
  };
  // Each case gets its own out<n> folder, so whatever one case leaves cannot affect the next.
  int n = 0;
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string out = File("out" + std::to_string(++n));
    std::filesystem::create_directory(out);
    const std::string target = out + "/flow_days.csv";
    row.place(target);
    // Replacing is allowed only through this option, and even then only a plain file is replaced;
    // links and folders are refused.
    const ExportResult exported = ExportStoreCsv(File("market.sqlite"), out, {row.overwrite});
    EXPECT_EQ(exported.ok, row.ok) << exported.problem;
    // In every case the link target outside.txt must keep its bytes.
    EXPECT_EQ(ReadFileBytes(File("outside.txt")), "keep me");
    if (row.ok) {
      EXPECT_EQ(Listing(out).size(), 5u);  // every table, and no temporary file left
      EXPECT_EQ(ReadFileBytes(target).substr(0, 3), "\xEF\xBB\xBF");
      continue;
    }
    EXPECT_NE(exported.problem.find(target), std::string::npos) << exported.problem;
    EXPECT_NE(exported.problem.find(row.said), std::string::npos) << exported.problem;
    // stocks.csv comes before flow_days.csv in the write order, yet it is not left in the folder
    // either. A refused target therefore leaves no other file behind.
    EXPECT_EQ(Listing(out), std::vector<std::string>{"flow_days.csv"});  // nothing else written
    EXPECT_TRUE(exported.written.empty());
  }
}

}  // namespace
}  // namespace zembrin::store
