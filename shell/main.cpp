// SPDX-License-Identifier: GPL-3.0-or-later
// Zembrin: the capital net flow and more of a Shanghai or Shenzhen stock, in one window.
#include <QApplication>
#include <string>
#include <vector>

#include "shell/CommandLine.h"
#include "shell/Environment.h"
#include "shell/ProgramSetup.h"
#include "shell/ProgramWindow.h"

int main(int argc, char** argv) {
  const zembrin::CommandLine command =
      zembrin::ReadCommandLine(std::vector<std::string>(argv, argv + argc));
  const zembrin::Environment environment = zembrin::Environment::Process();
  const zembrin::WindowlessStart start = zembrin::StartWithoutWindow(command, environment);
  if (start.exitCode) return *start.exitCode;
  QApplication app(argc, argv);
  zembrin::ProgramWindow window(command, environment, start.recordFull);
  window.Show();
  QApplication::exec();
  return 0;
}
