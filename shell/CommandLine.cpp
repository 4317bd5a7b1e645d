// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/CommandLine.h"

#include <array>
#include <string_view>
#include <utility>

#include "zembrin/Version.h"

namespace zembrin {
namespace {

// An argument as a refusal shows it: control bytes would break the one line.
std::string Shown(std::string_view argument) {
  // Each control byte below 0x20 and DEL becomes '?', one byte at a time; bytes from 0x80 up are
  // kept, so a UTF-8 name shows as typed. Example: "a\tb" becomes "a?b".
  std::string shown(argument);
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return shown;
}

// Every refusal ends the run with exit code 2 and one stderr line that names the program and
// points to --help, leaving out empty.
CommandLine Refused(const std::string& why) {
  CommandLine line;
  line.exitCode = 2;
  line.error = "zembrin: " + why + " (zembrin --help lists the options)\n";
  return line;
}

constexpr std::string_view kHelp = R"(Usage: zembrin [OPTION]...
The capital net flow, quote, sector flow and holders of a Shanghai or Shenzhen stock, in one window.

Options:
  -h, --help                show this help and exit
  -v, --version             print the version and exit
  --source classic|live     read the classic sites or today's live services in this run
  --export-store DIR        write the local market store as CSV files into DIR and exit
  --overwrite               with --export-store: replace CSV files already in DIR
  --record DIR              keep every raw reply of this run in DIR, one file each (no cookies)
  --replay DIR              answer every fetch from the replies kept in DIR, without pacing

Environment:
  ZEMBRIN_SOURCE            classic or live, when --source is not given
  ZEMBRIN_STORE             the market store's file, or off (default $XDG_DATA_HOME/zembrin/market.sqlite)
  XDG_DATA_HOME             where the store lives unless ZEMBRIN_STORE says (default ~/.local/share)
  ZEMBRIN_SITE_A            data site A: flow history, real-time flow, sector board (host[:port])
  ZEMBRIN_SITE_B            data site B: stock clinic
  ZEMBRIN_SITE_C            data site C: holder statistics
  ZEMBRIN_QUOTE_1           quote station 1
  ZEMBRIN_QUOTE_2           quote station 2
  ZEMBRIN_BLOG              the bulletin blog: notice, update check, trading account
  ZEMBRIN_FORUM             the forum page that carries the trading account when the blog fails
  ZEMBRIN_LIVE_HISTORY      live daily flow by order size (default https://push2his.eastmoney.com)
  ZEMBRIN_LIVE_PUSH         live intraday flow and sector ranking (https://push2.eastmoney.com)
  ZEMBRIN_LIVE_REPORTS      live holder counts and stock scores (https://datacenter-web.eastmoney.com)
  ZEMBRIN_LIVE_F10          live holder classes (https://datacenter.eastmoney.com)
  ZEMBRIN_LIVE_QUOTE_1      live quote service 1 (https://qt.gtimg.cn)
  ZEMBRIN_LIVE_QUOTE_2      live quote service 2 (https://hq.sinajs.cn)
  ZEMBRIN_LIVE_MIRROR       asked once when the history or push host sends no data (push2delay)
  ZEMBRIN_LIVE_ALL          every live service at once; a service's own variable wins
  ZEMBRIN_LIVE_COOKIE_FILE  cookies for the live hosts, HOST VALUE a line, mode 600
                            (default $XDG_CONFIG_HOME/zembrin/cookies)
  http_proxy, https_proxy   proxies for the live services
  no_proxy                  hosts the live services reach without a proxy
  QT_QPA_PLATFORM           Qt's window system, for example offscreen

Every site defaults to the bundled simulator, zembrin-sim, at 127.0.0.1:8650. A host may carry
http:// or https:// in front. A run with --record or --replay keeps a store of its own, removed
at exit, unless ZEMBRIN_STORE names one. See zembrin(1) for the store, the export and the live
services.
)";

}  // namespace

// Returns a copy of the fixed text; it reads nothing given, so it can be printed before anything
// else is set up.
std::string HelpText() {
  return std::string(kHelp);
}

namespace {

enum class Option { kShowHelp, kShowVersion, kSource, kExportStore, kOverwrite, kRecord, kReplay };

struct OptionName {
  std::string_view name;  // without its dashes
  Option option;
  bool takesValue;
};

// A short and a long spelling share one Option value, and the number of dashes is not tied to the
// name's length, so "-h", "--h", "-help" and "--help" all ask for help.
constexpr std::array<OptionName, 9> kOptions{{
    {"h", Option::kShowHelp, false},
    {"help", Option::kShowHelp, false},
    {"v", Option::kShowVersion, false},
    {"version", Option::kShowVersion, false},
    {"source", Option::kSource, true},
    {"export-store", Option::kExportStore, true},
    {"overwrite", Option::kOverwrite, false},
    {"record", Option::kRecord, true},
    {"replay", Option::kReplay, true},
}};

// Exact match only: an abbreviation such as "hel" finds no entry and is refused as unknown.
const OptionName* Find(std::string_view name) {
  for (const OptionName& known : kOptions) {
    if (known.name == name) return &known;
  }
  return nullptr;
}

// Each option as given, its value as the bytes of the argument (a folder's name in any
// encoding stays the same name); the last of an option given twice wins.
struct Given {
  bool help = false;
  bool version = false;
  bool overwrite = false;
  std::optional<std::string> source, exportFolder, recordFolder, replayFolder;
};

// Reached only for options that take a value; kSource and any other option land in the source
// slot.
std::optional<std::string>& ValueOf(Given& given, Option option) {
  switch (option) {
    case Option::kExportStore:
      return given.exportFolder;
    case Option::kRecord:
      return given.recordFolder;
    case Option::kReplay:
      return given.replayFolder;
    case Option::kSource:
    default:
      return given.source;
  }
}

// Reads "-name", "--name", "-name value", "--name value" and "--name=value"; an empty string
// when every argument was taken, else the refusal.
std::string ReadArguments(const std::vector<std::string>& arguments, Given& given) {
  bool optionsEnd = false;
  // Starts at 1 because arguments[0] is the program's name. Every argument must be an option: a
  // bare word, a lone "-", or anything after "--" is refused as unexpected, because no operands
  // are taken.
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (optionsEnd || argument.size() < 2 || argument.front() != '-') {
      return "unexpected argument '" + Shown(argument) + "'";
    }
    if (argument == "--") {
      optionsEnd = true;
      continue;
    }
    std::string_view name(argument);
    // One or two dashes are stripped, never more: "---help" leaves "-help", which matches no
    // entry.
    name.remove_prefix(name.starts_with("--") ? 2 : 1);
    std::optional<std::string> joined;
    // Only the first '=' splits, so "--record=a=b" keeps the folder "a=b"; "--source=" keeps an
    // empty value, which the later checks refuse.
    if (const std::size_t equals = name.find('='); equals != std::string_view::npos) {
      joined = std::string(name.substr(equals + 1));
      name = name.substr(0, equals);
    }
    const OptionName* known = Find(name);
    if (known == nullptr) return "unknown option '" + Shown(name) + "'";
    // Messages show the matched name, without any '=' part, behind two dashes: "-v=x" is refused
    // as "--v takes no value".
    const std::string dashed = "--" + std::string(known->name);
    if (!known->takesValue) {
      if (joined) return dashed + " takes no value";
      if (known->option == Option::kShowHelp) given.help = true;
      if (known->option == Option::kShowVersion) given.version = true;
      if (known->option == Option::kOverwrite) given.overwrite = true;
      continue;
    }
    if (!joined) {
      // An option in the place of the value is a value forgotten; a folder named like an
      // option is given as --record=-name or --record ./-name.
      if (i + 1 == arguments.size() ||
          (arguments[i + 1].size() > 1 && arguments[i + 1][0] == '-')) {
        return dashed + " needs a value";
      }
      // The value is consumed with ++i so the loop does not read it again as an option.
      joined = arguments[++i];
    }
    ValueOf(given, known->option) = std::move(*joined);
  }
  return {};
}

}  // namespace

CommandLine ReadCommandLine(const std::vector<std::string>& arguments) {
  Given given;
  // A malformed argument is refused before help or version is looked at, so "--help --bogus" exits
  // with 2, not 0.
  if (const std::string refused = ReadArguments(arguments, given); !refused.empty()) {
    return Refused(refused);
  }
  CommandLine line;
  // Help wins over version and over every later check: "--help --record a --replay b" still prints
  // the help with code 0.
  if (given.help) {
    line.exitCode = 0;
    line.out = HelpText();
    return line;
  }
  if (given.version) {
    line.exitCode = 0;
    // The tag's first character is dropped before it is printed after the program's name.
    line.out = "zembrin " + std::string(kVersionTag.substr(1)) + "\n";
    return line;
  }
  if (given.source) {
    // Parsed only here, after reading, so only the last --source given has to name a source.
    line.source = ParseDataSource(*given.source);
    if (!line.source)
      return Refused("--source takes classic or live, not '" + Shown(*given.source) + "'");
  }
  const std::pair<const char*, std::optional<std::string>*> folders[] = {
      {"--export-store", &given.exportFolder},
      {"--record", &given.recordFolder},
      {"--replay", &given.replayFolder}};
  for (const auto& [option, folder] : folders) {
    // An empty value comes only from "--option=" or an empty next argument, such as "" from a
    // shell.
    if (*folder && (*folder)->empty()) return Refused(std::string(option) + " needs a folder");
  }
  line.exportFolder = std::move(given.exportFolder);
  line.recordFolder = std::move(given.recordFolder);
  line.replayFolder = std::move(given.replayFolder);
  line.overwrite = given.overwrite;
  // Checked after the empty-folder test, so "--record= --replay x" is refused for the empty folder
  // first.
  if (line.recordFolder && line.replayFolder) {
    return Refused("--record and --replay exclude each other");
  }
  // The export reads the store and ends: it fetches nothing and opens no window, so an option
  // for the window's run beside it would be silently ignored.
  if (line.exportFolder) {
    // Each pair holds whether that option was set; the first set one, in this order, is the one
    // named in the refusal.
    for (const auto& [option, set] : {std::pair{"--record", line.recordFolder.has_value()},
                                      std::pair{"--replay", line.replayFolder.has_value()},
                                      std::pair{"--source", line.source.has_value()}}) {
      if (set) return Refused(std::string("--export-store and ") + option + " exclude each other");
    }
  }
  // The overwrite flag acts only on the export, so given alone it is refused rather than ignored.
  if (line.overwrite && !line.exportFolder) return Refused("--overwrite goes with --export-store");
  return line;
}

}  // namespace zembrin
