// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: what each argument list asks for, and that a refusal is one line and code 2.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "live/CookieFile.h"
#include "live/LiveHosts.h"
#include "shell/CommandLine.h"

namespace zembrin {
namespace {

// Each row holds the arguments after the program's name and the source, export folder and
// overwrite flag they should give. Every row here is accepted. The rows cover the spaced and the
// "=" forms, a single dash read like two, a later repetition replacing an earlier one, and a
// joined value that starts with a dash being taken as the folder and not as an option.
TEST(ReadCommandLine, WhatEachArgumentListAsksFor) {
  const struct {
    const char* name;
    std::vector<std::string> arguments;  // after the program's name
    // std::nullopt means the line names no source at all.
    std::optional<DataSource> source;
    std::optional<std::string> folder;
    bool overwrite;
  } cases[] = {
      {"nothing: the window", {}, std::nullopt, std::nullopt, false},
      {"a source", {"--source", "live"}, DataSource::kLive, std::nullopt, false},
      {"a joined source", {"--source=classic"}, DataSource::kClassic, std::nullopt, false},
      {"the last source wins",
       {"--source=live", "--source", "classic"},
       DataSource::kClassic,
       std::nullopt,
       false},
      {"an export", {"--export-store", "/tmp/out"}, std::nullopt, "/tmp/out", false},
      {"a joined export with overwrite",
       {"--overwrite", "--export-store=/tmp/o u t"},
       std::nullopt,
       "/tmp/o u t",
       true},
      {"one dash", {"-source", "live"}, DataSource::kLive, std::nullopt, false},
      {"one dash, joined", {"-source=live"}, DataSource::kLive, std::nullopt, false},
      {"an export folder that starts with a dash, joined",
       {"--export-store=-out"},
       std::nullopt,
       "-out",
       false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // The reader takes the whole list as argv has it, program name first, so each row is put
    // behind that name here.
    std::vector<std::string> arguments{"zembrin"};
    arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
    const CommandLine line = ReadCommandLine(arguments);
    // An accepted line leaves exitCode empty; streaming error shows the refusal if a row is
    // wrongly turned away.
    EXPECT_FALSE(line.exitCode.has_value()) << line.error;
    EXPECT_EQ(line.source, row.source);
    EXPECT_EQ(line.exportFolder, row.folder);
    EXPECT_EQ(line.overwrite, row.overwrite);
  }
}

// --help, -h, --version and -v each end the run with code 0, printed text and no error. The last
// row shows that -h still wins when a valid source follows it.
TEST(ReadCommandLine, HelpAndVersionEndAtOnce) {
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    // Only a prefix is compared, so the full help text can change without this table changing.
    std::string out;  // the start of what is printed
  } cases[] = {
      {"--version", {"zembrin", "--version"}, "zembrin 1.26\n"},
      {"-v", {"zembrin", "-v"}, "zembrin 1.26\n"},
      {"--help", {"zembrin", "--help"}, "Usage: zembrin"},
      {"-h before anything else", {"zembrin", "-h", "--source", "live"}, "Usage: zembrin"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const CommandLine line = ReadCommandLine(row.arguments);
    EXPECT_EQ(line.exitCode, 0);
    EXPECT_TRUE(line.out.starts_with(row.out)) << line.out;
    EXPECT_EQ(line.error, "");
  }
  // Unlike the rows, which check only the start, this compares the version output whole, so
  // nothing may follow its one line.
  EXPECT_EQ(ReadCommandLine({"zembrin", "--version"}).out, "zembrin 1.26\n");
}

// --record and --replay each take a folder, spaced or joined. A replay may stand beside a source,
// and a later --record replaces an earlier one.
TEST(ReadCommandLine, RecordAndReplayNameTheirFolders) {
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    std::optional<std::string> record, replay;
  } cases[] = {
      {"neither", {"zembrin"}, std::nullopt, std::nullopt},
      {"a record", {"zembrin", "--record", "/tmp/run 1"}, "/tmp/run 1", std::nullopt},
      {"a joined replay beside a source",
       {"zembrin", "--source=live", "--replay=sent/by/user"},
       std::nullopt,
       "sent/by/user"},
      // Folder names are bytes: one that is no UTF-8 names the same folder.
      {"a record folder in GBK",
       {"zembrin", "--record", "/tmp/\xc2\xbc\xd6\xc6"},
       "/tmp/\xc2\xbc\xd6\xc6",
       std::nullopt},
      {"a replay folder of stray bytes",
       {"zembrin", "--replay=\xff\xfe/\x80run"},
       std::nullopt,
       "\xff\xfe/\x80run"},
      {"the last record wins", {"zembrin", "--record", "a", "--record=b"}, "b", std::nullopt},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const CommandLine line = ReadCommandLine(row.arguments);
    // All these rows are accepted, so a failure prints the refusal text.
    EXPECT_FALSE(line.exitCode.has_value()) << line.error;
    EXPECT_EQ(line.recordFolder, row.record);
    EXPECT_EQ(line.replayFolder, row.replay);
  }
}

// Every refusal gives code 2, prints nothing on out, and puts exactly one line on error, starting
// with the program's name. The rows cover unknown options, missing or empty values, an option
// where a folder belongs, a value on a flag, arguments after "--", options that exclude each
// other, and --overwrite without --export-store.
TEST(ReadCommandLine, ARefusalIsOneLineAndCodeTwo) {
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    // The message must contain this fragment, often the offending value in quotes. The newline row
    // expects that value shown as 'li?ve', so the message stays on one line.
    const char* said;  // a part of the line
  } cases[] = {
      {"an unknown option", {"--frobnicate"}, "frobnicate"},
      {"a source in capitals", {"--source", "Live"}, "'Live'"},
      {"an unknown source", {"--source=web"}, "'web'"},
      {"a source without its value", {"--source"}, "source"},
      {"an export without a folder", {"--export-store"}, "export-store"},
      {"an export with an empty folder", {"--export-store="}, "folder"},
      {"overwrite alone", {"--overwrite"}, "--export-store"},
      {"a record without a folder", {"--record"}, "record"},
      {"a replay with an empty folder", {"--replay="}, "--replay needs a folder"},
      {"record and replay at once", {"--record", "a", "--replay", "b"}, "exclude"},
      {"a stray argument", {"600000"}, "'600000'"},
      {"a Qt option", {"-platform", "offscreen"}, "platform"},
      {"a source in one dash without its value", {"-source"}, "--source needs a value"},
      {"an option where a folder belongs", {"--record", "--source", "live"}, "--record needs"},
      {"a value for an option that takes none", {"--overwrite=yes"}, "takes no value"},
      {"an argument after the options end", {"--", "--source"}, "'--source'"},
      {"a bare dash", {"-"}, "'-'"},
      {"a newline in an argument", {"--source=li\nve"}, "'li?ve'"},
      {"an export beside a record", {"--export-store", "out", "--record", "r"}, "--record"},
      {"an export beside a replay", {"--replay=r", "--export-store=out"}, "--replay"},
      {"an export beside a source", {"--source", "live", "--export-store", "out"}, "--source"},
      {"an export beside a source in one dash",
       {"-source", "classic", "-export-store", "o"},
       "exclude"},
      {"overwrite with a record", {"--overwrite", "--record", "r"}, "--export-store"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> arguments{"zembrin"};
    arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
    const CommandLine line = ReadCommandLine(arguments);
    EXPECT_EQ(line.exitCode, 2);
    EXPECT_EQ(line.out, "");
    ASSERT_TRUE(line.error.starts_with("zembrin: ")) << line.error;
    // The first newline must be the last character, which means one terminated line. The assertion
    // above makes error non-empty, so size() - 1 cannot wrap.
    EXPECT_EQ(line.error.find('\n'), line.error.size() - 1) << line.error;
    EXPECT_NE(line.error.find(row.said), std::string::npos) << line.error;
  }
}

// Every variable the program reads has a line of its own in the help.
TEST(HelpText, NamesEveryOptionAndVariableOnALineOfItsOwn) {
  // These are the fixed options and variables. The live host variables and the variables named by
  // live::kLiveAllVariable and live::kCookieFileVariable are added below, so a host variable added
  // to that list also has to reach the help.
  std::vector<std::string> names = {
      "--help",         "--version",      "--source",       "--export-store",  "--overwrite",
      "--record",       "--replay",       "ZEMBRIN_SOURCE", "ZEMBRIN_STORE",   "XDG_DATA_HOME",
      "ZEMBRIN_SITE_A", "ZEMBRIN_SITE_B", "ZEMBRIN_SITE_C", "ZEMBRIN_QUOTE_1", "ZEMBRIN_QUOTE_2",
      "ZEMBRIN_BLOG",   "ZEMBRIN_FORUM",  "http_proxy",     "https_proxy",     "no_proxy"};
  for (const live::HostVariable& variable : live::kHostVariables) {
    names.emplace_back(variable.name);
  }
  names.emplace_back(live::kLiveAllVariable);
  names.emplace_back(live::kCookieFileVariable);
  const std::string help = HelpText();
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // Exactly one matching line is wanted, so a missing entry and a repeated entry both fail. The
    // match is a substring search within the first 28 characters, so a name contained in another
    // name's entry would count twice.
    int lines = 0;
    std::istringstream in(help);
    for (std::string line; std::getline(in, line);) {
      // The name column: the options' and variables' own lines, not a mention in a description.
      if (line.starts_with("  ") && line.substr(0, 28).find(name) != std::string::npos) ++lines;
      // Every help line is also held to 110 characters; the check repeats for each name as the
      // text is read again.
      EXPECT_LE(line.size(), 110u) << line;
    }
    EXPECT_EQ(lines, 1);
  }
}

}  // namespace
}  // namespace zembrin
