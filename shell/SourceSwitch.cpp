// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SourceSwitch.h"

#include <QSettings>
#include <QString>
#include <cstdlib>
#include <string>

#include "sources/LiveFetch.h"
#include "text/Gbk.h"
#include "views/FlowView.h"
#include "views/SectorView.h"
#include "views/StatusLine.h"

namespace zembrin {
namespace {

QSettings& Settings() {
  static QSettings settings(QStringLiteral("Zembrin"), QStringLiteral("zembrin"));
  return settings;
}

const QString& SourceKey() {
  static const QString kKey = QStringLiteral("source");
  return kKey;
}

}  // namespace

DataSource StartupSource(std::optional<DataSource> commandLine) {
  const char* environment = std::getenv("ZEMBRIN_SOURCE");
  const std::string saved = Settings().value(SourceKey()).toString().toStdString();
  DataSourceChoices choices;
  if (commandLine) choices.commandLine = DataSourceName(*commandLine);
  if (environment != nullptr) choices.environment = environment;
  if (!saved.empty()) choices.saved = saved;
  return ChooseDataSource(choices);
}

void SaveSourceChoice(DataSource source) {
  const std::string_view name = DataSourceName(source);
  Settings().setValue(SourceKey(),
                      QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
  // Written at once: a session that ends without closing the window still keeps the choice.
  Settings().sync();
}

namespace {

const QString& BoardKindKey() {
  static const QString kKey = QStringLiteral("sectorBoards");
  return kKey;
}
const QString& BoardPeriodKey() {
  static const QString kKey = QStringLiteral("sectorDays");
  return kKey;
}

}  // namespace

void SaveBoardChoice(MainForm& form) {
  const SectorChoice choice = SectorView(form).Choice();
  Settings().setValue(BoardKindKey(), static_cast<int>(choice.kind));
  Settings().setValue(BoardPeriodKey(), static_cast<int>(choice.period));
}

void RestoreBoardChoice(MainForm& form) {
  // A value out of range (an edited file) selects nothing new: the boxes keep the first item.
  SectorChoice choice;
  choice.kind = static_cast<live::BoardKind>(Settings().value(BoardKindKey(), 0).toInt());
  choice.period = static_cast<live::FlowPeriod>(Settings().value(BoardPeriodKey(), 0).toInt());
  SectorView(form).SetChoice(choice);
}

const Text& SourceCaption(DataSource source) {
  return source == DataSource::kLive ? Gbk(u8"数据源: 实时") : Gbk(u8"数据源: 经典");
}

void SourceSwitch::Toggle(MainForm& form, StatusLine& status) {
  current_ = Live() ? DataSource::kClassic : DataSource::kLive;
  if (save_) save_(current_);
  Show(form, status);
  // A copy: a follower may unfollow while being told.
  const auto followers = followers_;
  for (const auto& [id, follower] : followers) {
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
  const int id = nextFollower_++;
  followers_.emplace(id, std::move(follower));
  return id;
}

void SourceSwitch::Unfollow(int id) {
  followers_.erase(id);
}

void SourceSwitch::Show(MainForm& form, StatusLine& status) const {
  StatusView(form).ShowSource(SourceCaption(current_));
  status = StatusLine{Live() ? LiveReadingStatus() : Text(), std::nullopt, 0, std::nullopt};
  StatusView(form).Show(status);
  FlowView(form).ShowDayRanges(Live());
  SectorView(form).ShowBoardChoice(Live());
}

}  // namespace zembrin
