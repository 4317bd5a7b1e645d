// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SourceSwitch.h"

#include <QSettings>
#include <QString>
#include <cstdlib>
#include <string>

#include "queries/LiveFetch.h"
#include "queries/LiveSource.h"
#include "queries/StatusLine.h"
#include "queries/StoredLive.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

QSettings& Settings() {
  static QSettings settings(QStringLiteral("Zembrin"), QStringLiteral("zembrin"));
  return settings;
}

QCoro::Task<> NoQuery() {
  co_return;
}

const QString& SourceKey() {
  static const QString kKey = QStringLiteral("source");
  return kKey;
}

}  // namespace

std::optional<std::string_view> SourceArgument(std::span<char* const> arguments) {
  constexpr std::string_view kOption = "--source";
  std::optional<std::string_view> value;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == nullptr) break;
    const std::string_view argument = arguments[i];
    if (argument == kOption && i + 1 < arguments.size() && arguments[i + 1] != nullptr) {
      value = arguments[++i];
    } else if (argument.starts_with(kOption) && argument.size() > kOption.size() &&
               argument[kOption.size()] == '=') {
      value = argument.substr(kOption.size() + 1);
    }
  }
  return value;
}

DataSource StartupSource(std::span<char* const> arguments) {
  const char* environment = std::getenv("ZEMBRIN_SOURCE");
  const std::string saved = Settings().value(SourceKey()).toString().toStdString();
  DataSourceChoices choices;
  choices.commandLine = SourceArgument(arguments);
  if (environment != nullptr) choices.environment = environment;
  if (!saved.empty()) choices.saved = saved;
  return ChooseDataSource(choices);
}

void SaveSourceChoice(DataSource source) {
  const std::string_view name = DataSourceName(source);
  Settings().setValue(SourceKey(),
                      QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
}

const Text& SourceCaption(DataSource source) {
  return source == DataSource::kLive ? Gbk(u8"数据源: 实时") : Gbk(u8"数据源: 经典");
}

void SourceSwitch::Toggle(MainForm& form, StatusLine& status) {
  current_ = Live() ? DataSource::kClassic : DataSource::kLive;
  if (save_) save_(current_);
  Show(form, status);
}

void SourceSwitch::Show(MainForm& form, StatusLine& status) const {
  form.标签_数据源.SetCaption(SourceCaption(current_));
  status = StatusLine{Live() ? LiveReadingStatus() : Text(), std::nullopt, 0};
  ShowStatus(form, status);
  ShowDayRanges(form, Live());
}

void BindLiveSource(EntryPoints& entries, MainForm& form, QueryState& state,
                    const SourceSwitch& source, LiveFetcher& fetcher, WindowStore* store) {
  const auto either = [&source](QueryEntry classic, QueryEntry live) -> QueryEntry {
    return [&source, classic = std::move(classic), live = std::move(live)]() -> QCoro::Task<> {
      if (source.Live()) return live();
      if (classic) return classic();
      return NoQuery();
    };
  };
  MainForm* f = &form;
  QueryState* q = &state;
  LiveFetcher* l = &fetcher;
  fetcher.SetStatusSink([f, q](LiveMillis backOffLeft) {
    q->status.backOffLeft = backOffLeft;
    ShowStatus(*f, q->status);
  });
  entries.QueryCapitalFlow = either(entries.QueryCapitalFlow, [f, q, l, store] {
    return QueryLiveCapitalFlow(*f, *q, *l, store);
  });
  entries.QuerySectorFlow = either(
      entries.QuerySectorFlow, [f, q, l, store] { return QueryLiveSectorFlow(*f, *q, *l, store); });
  entries.QueryStockClinic =
      either(entries.QueryStockClinic, [f, q, l] { return QueryLiveStockClinic(*f, *q, *l); });
  entries.QueryHolderDetail = either(entries.QueryHolderDetail, [f, q, l, store] {
    return QueryLiveHolderDetail(*f, *q, *l, store);
  });
  entries.QueryRetailTrend = either(entries.QueryRetailTrend, [f, q, l, store] {
    return QueryLiveRetailTrend(*f, *q, *l, store);
  });
}

}  // namespace zembrin
