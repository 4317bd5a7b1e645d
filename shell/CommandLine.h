// SPDX-License-Identifier: GPL-3.0-or-later
// What the command line asks for, read before anything else so that --help, --version, the
// export and a mistyped option never need a window or a display.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shell/DataSource.h"

namespace zembrin {

struct CommandLine {
  std::optional<int> exitCode;  // end now with this code: 0 after help or version, 2 when refused
  std::string out;              // for stdout: the help or the version
  std::string error;            // for stderr: one line saying what was refused
  std::optional<DataSource> source;
  std::optional<std::string> exportFolder;
  bool overwrite = false;
  std::optional<std::string> recordFolder;  // every raw reply of the run is kept here
  std::optional<std::string> replayFolder;  // replies come from here instead of the network
};

// `arguments` as main receives them, the program's name first; the one reader of the command
// line. Options: -h/--help, -v/--version, --source classic|live, --export-store DIR,
// --overwrite (with --export-store), --record DIR or --replay DIR (not both, and neither with
// --export-store, nor --source with it). Each may be written with one dash or two, its value
// after '=' or as the next argument. A folder is kept as the argument's bytes. Anything else, a
// value no option takes, or an argument that is not an option is refused.
CommandLine ReadCommandLine(const std::vector<std::string>& arguments);

// Every option and every environment variable, one line each.
std::string HelpText();

}  // namespace zembrin
