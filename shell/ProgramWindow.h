// SPDX-License-Identifier: GPL-3.0-or-later
// The program's window and one of everything it works with: the settings kept between runs and
// those read at start, the one fetcher of the live services, the source switch and the two
// sources it chooses between, the views, the query state, the store, the securities the code box
// suggests, the workspace and the bundled simulator. It offers what the window does: query a code,
// show a page, switch the source, abandon every fetch.
#pragma once

#include <qcoro/qcorotask.h>

#include <optional>

#include "components/CodeCompleter.h"
#include "components/MainForm.h"
#include "queries/QueryState.h"
#include "shell/BundledSimulator.h"
#include "shell/BusyCursor.h"
#include "shell/CloseOnSignal.h"
#include "shell/CommandLine.h"
#include "shell/Environment.h"
#include "shell/KeyboardHabits.h"
#include "shell/ProgramSetup.h"
#include "shell/SecurityList.h"
#include "shell/Settings.h"
#include "shell/SourceSwitch.h"
#include "shell/WindowPages.h"
#include "shell/Workspace.h"
#include "sources/LiveFetch.h"
#include "sources/WindowStore.h"
#include "store/StorePath.h"

namespace zembrin {

class ProgramWindow {
 public:
  // Made once the application object is, after StartWithoutWindow: a full record folder is told
  // through `recordFull`. The store is opened here, so that the first query finds it; the
  // environment is read here, and not kept.
  ProgramWindow(const CommandLine& command, const Environment& environment,
                RecordFullNotice recordFull);
  ~ProgramWindow();
  ProgramWindow(const ProgramWindow&) = delete;
  ProgramWindow& operator=(const ProgramWindow&) = delete;

  // Shown; once it is up, what the start and the store have to say, and the securities loaded.
  void Show();

  // The code in the code box, on the first page and the page shown (the query button).
  QCoro::Task<> Query();
  // `page` of the tab control shown, and its query run.
  QCoro::Task<> ShowPage(int page);
  // The classic sites <-> the live services, for the next query and the next start.
  void ToggleSource();
  // Every waiting fetch ends at once, empty: the window is going away.
  void AbandonFetches();

  MainForm& Form() { return form_; }

 private:
  void FollowSource();
  void LoadSecurities();
  void TellStoreNews();

  RecordFullNotice recordFull_;
  // The user's settings, which the source switch, the board choice and the workspace keep their
  // choices in.
  Settings settings_;
  StartSettings start_;
  LiveFetcher fetcher_;
  SourceSwitch source_;
  // A scratch store outlives the store opened in it.
  std::optional<store::ScratchStore> scratchStore_;
  WindowStore store_;
  // Outlives every fetch of the window, which may be reading it.
  BundledSimulator simulator_;
  SecurityList securities_;  // outlives the completer, which looks up in it
  QueryState state_;         // what the queries found, beside the controls that show it
  MainForm form_;
  // The window's actions, which the form's events and the workspace call: the pages', with the
  // window's own switch of the source and keeping of the board choice.
  class Pages final : public WindowPages {
   public:
    Pages(ProgramWindow& window, WindowStore* store);
    void ToggleSource() override;
    void KeepBoardChoice() override;

   private:
    ProgramWindow& window_;
  };
  Pages pages_;
  // Built when first opened; until then only its ways in are bound on the main window.
  Workspace workspace_;
  KeyboardHabits keyboard_;
  CodeCompleter completer_;
  BusyCursor busyCursor_;
  CloseOnSignal closeOnSignal_;
};

}  // namespace zembrin
