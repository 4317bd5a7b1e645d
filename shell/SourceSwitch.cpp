// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SourceSwitch.h"

#include <string>

#include "sources/LiveFetch.h"
#include "text/Gbk.h"
#include "views/FlowView.h"
#include "views/SectorView.h"
#include "views/StatusLine.h"

namespace zembrin {

// The command line's choice is turned into its name, so all three layers reach ChooseDataSource as
// names. A layer that is absent leaves its field of the choices unset rather than empty, which
// lets ChooseDataSource pass over it and try the next one.
DataSource StartupSource(std::optional<DataSource> commandLine, const Environment& environment,
                         const Settings& settings) {
  const std::optional<std::string> fromEnvironment = environment.Source();
  const std::optional<std::string> saved = settings.SavedSource();
  DataSourceChoices choices;
  if (commandLine) choices.commandLine = DataSourceName(*commandLine);
  if (fromEnvironment) choices.environment = *fromEnvironment;
  if (saved) choices.saved = *saved;
  return ChooseDataSource(choices);
}

void SaveBoardChoice(MainForm& form, Settings& settings) {
  settings.KeepBoardChoice(SectorView(form).Choice());
}

void RestoreBoardChoice(MainForm& form, const Settings& settings) {
  // A value out of range (an edited file) reads as the first item, which the boxes show anyway.
  SectorView(form).SetChoice(settings.BoardChoice());
}

const Text& SourceCaption(DataSource source) {
  return source == DataSource::kLive ? Gbk(u8"数据源: 实时") : Gbk(u8"数据源: 经典");
}

// The order matters: the choice is flipped and saved before the form and followers hear of it, so
// every follower already reads the new Current() and a session that ends mid-round still keeps it.
void SourceSwitch::Toggle(MainForm& form, StatusLine& status) {
  current_ = Live() ? DataSource::kClassic : DataSource::kLive;
  if (save_) save_(current_);
  Show(form, status);
  // A copy: a follower may unfollow while being told.
  const auto followers = followers_;
  for (const auto& [id, follower] : followers) {
    // Iterating over the copy keeps the loop valid when a follower unfollows; the contains check
    // skips any follower that an earlier one removed during this same round.
    if (followers_.contains(id)) follower(current_);
  }
}

void SourceSwitch::Serve(MarketSource& classic, MarketSource& live) {
  classic_ = &classic;
  live_ = &live;
}

MarketSource& SourceSwitch::Chosen() const {
  return Live() ? *live_ : *classic_;
}

int SourceSwitch::Follow(Follower follower) {
  // Ids start at 0, only grow and are never reused, so Unfollow with an id already dropped, or
  // with -1, erases nothing.
  const int id = nextFollower_++;
  followers_.emplace(id, std::move(follower));
  return id;
}

void SourceSwitch::Unfollow(int id) {
  followers_.erase(id);
}

void SourceSwitch::Show(MainForm& form, StatusLine& status) const {
  StatusView(form).ShowSource(SourceCaption(current_));
  // The whole line is replaced: the pause left goes to 0 and the rest end is cleared, so nothing
  // from the previous source stays shown.
  status = StatusLine{Live() ? LiveReadingStatus() : Text(), std::nullopt, 0, std::nullopt};
  StatusView(form).Show(status);
  FlowView(form).ShowDayRanges(Live());
  SectorView(form).ShowBoardChoice(Live());
}

}  // namespace zembrin
