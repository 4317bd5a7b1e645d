// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/SimulatedProgram.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include "shell/EventBinding.h"
#include "shell/Handlers.h"
#include "tests/support/SettleQueries.h"
#include "text/Gbk.h"

namespace zembrin::bench {

SimulatedProgram::SimulatedProgram(std::string_view code)
    : simulator(sim::SimOptions{"2026-12-11", "15:30"}) {
  // The simulator is started before the site settings are read from its host and port. It is
  // declared first, so it is built before every other member.
  simulator.Start();
  sites = SiteSettings::AllAt(simulator.HostPort());
  form.SetDialogs(&dialogs);
  // The handlers are connected before the window-created step and Show, so that whatever those two
  // send is already handled.
  ConnectHandlers(form, state, pages);
  OnMainWindowCreated(form, pages);
  form.Show();
  form.编辑框_股票代码.SetContent(code);
  // Marking the board as loaded keeps its fetch out of the measured queries.
  state.account.boardPending = false;
}

SimulatedProgram::~SimulatedProgram() {
  // Nothing the form still sends reaches the pages, which go before it.
  form.SetEvents({});
  form.SetDialogs(nullptr);
}

void SimulatedProgram::PressEnter() {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // The key press is delivered synchronously to the code box's widget, as a typed Enter would be.
  QCoreApplication::sendEvent(form.编辑框_股票代码.Widget(), &press);
  testing::SettleQueries();
}

}  // namespace zembrin::bench
