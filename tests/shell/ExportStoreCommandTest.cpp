// SPDX-License-Identifier: GPL-3.0-or-later
// The store export from the command line: what it writes or says for each state the store can
// be in. Which arguments ask for it is CommandLineTest's.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "shell/CommandLine.h"
#include "shell/ExportStoreCommand.h"
#include "tests/store/StoreFixture.h"

namespace zembrin {
namespace {

// Fixture over store::TempFolder. File(name) gives a path inside the fixture's folder, and folder_
// is that folder itself, so the listing in the last test sees exactly what the tests made there.
class ExportStoreRun : public store::TempFolder {
 protected:
  // The lambda copies the map, so the returned lookup stays valid after the argument is gone. A
  // name missing from the map reads as std::nullopt, never as an empty value.
  store::Environment With(std::map<std::string, std::string> variables) const {
    return [variables](const std::string& name) -> std::optional<std::string> {
      const auto found = variables.find(name);
      if (found == variables.end()) return std::nullopt;
      return found->second;
    };
  }
  // One line, ending the message.
  static void ExpectOneLine(const std::string& errors) {
    // This must come first: for an empty string find returns npos and size() - 1 wraps to npos as
    // well, so the equality below would pass.
    ASSERT_FALSE(errors.empty());
    // The first newline must be the last byte: "x\n" gives 1 == 2 - 1, while a message with an
    // inner newline or with none fails.
    EXPECT_EQ(errors.find('\n'), errors.size() - 1) << errors;
  }
};

TEST_F(ExportStoreRun, WritesOneCsvPerTableOfTheStoreTheEnvironmentNames) {
  const std::string path = File("market.sqlite");
  {
    store::OpenResult opened = store::OpenStore(path);
    ASSERT_TRUE(opened.status.Ok());
    live::FlowDay day;
    day.date = "2026-12-10";
    day.mainNet = 1234.0;
    ASSERT_TRUE(
        opened.store
            ->SaveFlowHistory("600000", {"", {day}}, store::ChinaSeconds(2026, 12, 11, 16, 0))
            .Ok());
  }
  std::ostringstream errors;
  // Exit code 0 with nothing on the error stream is success; "out" does not exist yet, so the
  // export has to create it.
  ASSERT_EQ(ExportStore(With({{"ZEMBRIN_STORE", path}}), File("out"), errors), 0);
  EXPECT_EQ(errors.str(), "");
  int files = 0;
  bool dayWritten = false;
  // Each entry must be a .csv. The day is looked for in the raw bytes of every file, so any table
  // that carries it counts.
  for (const auto& entry : std::filesystem::directory_iterator(File("out"))) {
    EXPECT_EQ(entry.path().extension(), ".csv");
    ++files;
    dayWritten |=
        store::ReadFileBytes(entry.path().string()).find("2026-12-10") != std::string::npos;
  }
  // A lower bound, so a table added to the store does not break this test.
  EXPECT_GE(files, 4);  // flow days, holder counts, holder classes, sector rankings at least
  EXPECT_TRUE(dayWritten);
}

TEST_F(ExportStoreRun, FailsWithOneLineWhenThereIsNothingToExportOrNowhereToWrite) {
  const std::string stored = File("market.sqlite");
  // OpenStore creates the store that the cases after the first two export.
  ASSERT_TRUE(store::OpenStore(stored).status.Ok());
  // Fixtures: a plain file whose child cannot be a folder, a text file that is no database, and a
  // folder already holding flow_days.csv.
  store::WriteFileBytes(File("plain-file"), "not a folder");
  store::WriteFileBytes(File("notes.txt"), "my notes\n");
  std::filesystem::create_directory(File("taken"));
  store::WriteFileBytes(File("taken/flow_days.csv"), "mine");
  const struct {
    const char* name;
    std::map<std::string, std::string> environment;
    std::string folder;
    const char* said;  // a part of the line
  } cases[] = {
      {"the store is off", {{"ZEMBRIN_STORE", "off"}}, File("out"), "ZEMBRIN_STORE=off"},
      {"no store file yet",
       {{"ZEMBRIN_STORE", File("absent.sqlite")}},
       File("out"),
       "absent.sqlite"},
      {"no folder given", {{"ZEMBRIN_STORE", stored}}, "", "folder"},
      {"the folder is a file's child",
       {{"ZEMBRIN_STORE", stored}},
       File("plain-file") + "/out",
       "plain-file"},
      {"a file that is not a database",
       {{"ZEMBRIN_STORE", File("notes.txt")}},
       File("out"),
       "notes.txt is not an SQLite database"},
      {"a target that exists", {{"ZEMBRIN_STORE", stored}}, File("taken"), "flow_days.csv exists"},
  };
  // Each row gets its own stream, so one row's message cannot satisfy the next row's checks.
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    std::ostringstream errors;
    EXPECT_EQ(ExportStore(With(row.environment), row.folder, errors), 1);
    ExpectOneLine(errors.str());
    EXPECT_NE(errors.str().find(row.said), std::string::npos) << errors.str();
  }
  // No failed export created or changed a file.
  EXPECT_FALSE(std::filesystem::exists(File("absent.sqlite")));  // an export makes no store
  EXPECT_EQ(store::ReadFileBytes(File("notes.txt")), "my notes\n");
  EXPECT_EQ(store::ReadFileBytes(File("taken/flow_days.csv")), "mine");
}

// A folder name that is no UTF-8 (a GBK name, stray bytes) reaches the export as the same bytes.
TEST_F(ExportStoreRun, WritesIntoTheFolderTheCommandLineNamedByteForByte) {
  const std::string stored = File("market.sqlite");
  ASSERT_TRUE(store::OpenStore(stored).status.Ok());
  // Names given as raw bytes, compared only byte for byte.
  for (const char* name : {"\xc2\xbc\xd6\xc6", "\xff\xfe-\x80out"}) {
    SCOPED_TRACE(name);
    // Routed through ReadCommandLine, so the folder reaches ExportStore as the parser hands it on.
    const CommandLine line = ReadCommandLine({"zembrin", "--export-store", File(name)});
    // A set exitCode would mean parsing ended the run; its error is printed then.
    ASSERT_FALSE(line.exitCode) << line.error;
    ASSERT_TRUE(line.exportFolder);
    std::ostringstream errors;
    EXPECT_EQ(ExportStore(With({{"ZEMBRIN_STORE", stored}}), *line.exportFolder, errors), 0)
        << errors.str();
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(File(name))));
  }
  // Sorted, because directory iteration has no fixed order; three names mean neither folder was
  // created under re-encoded bytes.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names,
            (std::vector<std::string>{"market.sqlite", "\xc2\xbc\xd6\xc6", "\xff\xfe-\x80out"}));
}

}  // namespace
}  // namespace zembrin
