// SPDX-License-Identifier: GPL-3.0-or-later
// Which data the window reads, shown on 标签_数据源, switched by pressing it and remembered for
// the next start. A query reads the source once when it starts, so a switch takes effect with
// the next query and never in the middle of one.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string_view>

#include "components/MainForm.h"
#include "queries/QueryState.h"
#include "shell/DataSource.h"
#include "shell/Environment.h"
#include "shell/Settings.h"
#include "sources/MarketSource.h"
#include "text/Text.h"

namespace zembrin {

// The source a start reads: the command line's --source (as ReadCommandLine read it), else
// ZEMBRIN_SOURCE, else the choice saved from the window, else live.
DataSource StartupSource(std::optional<DataSource> commandLine, const Environment& environment,
                         const Settings& settings);

// The live sector page's board choice, kept for the next start like the source.
void SaveBoardChoice(MainForm& form, Settings& settings);
void RestoreBoardChoice(MainForm& form, const Settings& settings);

// "数据源: 经典" or "数据源: 实时".
const Text& SourceCaption(DataSource source);

class SourceSwitch {
 public:
  using Save = std::function<void(DataSource)>;
  SourceSwitch(DataSource initial, Save save) : current_(initial), save_(std::move(save)) {}

  DataSource Current() const { return current_; }
  bool Live() const { return current_ == DataSource::kLive; }

  // The window's one classic and one live source, which the switch chooses between from now on
  // until Serve is called again; both outlive the choosing.
  void Serve(MarketSource& classic, MarketSource& live);
  // The source a query reads, read once as it starts, so that a switch takes effect with the
  // next query and never in the middle of one. Only once the sources are served.
  MarketSource& Chosen() const;
  // Whether `source` is the live one served: what a finished refresh asks of the source it read,
  // since the choice may have changed since it started.
  bool IsLive(const MarketSource& source) const { return &source == live_; }

  // The other source, saved as the choice for the next start and shown on the form; then every
  // follower is told.
  void Toggle(MainForm& form, StatusLine& status);
  // The workspace's pages follow the choice made on the main window. A follower is dropped with
  // Unfollow before what it calls goes.
  using Follower = std::function<void(DataSource)>;
  int Follow(Follower follower);
  void Unfollow(int id);
  // The label as the current source has it; the status line starts over, naming the live
  // source while it is the one read.
  void Show(MainForm& form, StatusLine& status) const;

 private:
  DataSource current_;
  Save save_;
  MarketSource* classic_ = nullptr;
  MarketSource* live_ = nullptr;
  std::map<int, Follower> followers_;
  int nextFollower_ = 0;
};

}  // namespace zembrin
