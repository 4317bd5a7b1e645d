// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/AlertStorage.h"

#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "alerts/RulesText.h"
#include "alerts/Threshold.h"
#include "components/QtBridge.h"
#include "market/Exchange.h"
#include "shell/Settings.h"
#include "sources/WindowStore.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

store::StoredAlertRule Stored(const alerts::AlertRule& rule) {
  // Kinds are kept as their position, which KindAt maps back on load.
  return {rule.id,        rule.code,    alerts::PositionOf(rule.kind),
          rule.threshold, rule.enabled, rule.lastFired};
}

store::StoredAlertEvent Stored(const AlertLogRow& row) {
  const alerts::AlertEvent& event = row.event;
  return {row.firedAt,     event.at,    event.rule,
          event.code,      event.name,  alerts::PositionOf(event.kind),
          event.threshold, event.figure};
}

std::optional<AlertLogRow> RowOf(const store::StoredAlertEvent& stored) {
  const std::optional<alerts::AlertKind> kind = alerts::KindAt(stored.kind);
  // An event whose kind position no longer maps to a kind is left out of the log.
  if (!kind) return std::nullopt;
  return AlertLogRow{
      {stored.rule, stored.code, stored.name, *kind, stored.threshold, stored.figure, stored.at},
      stored.firedAt};
}

AlertStorage StoreStorage(WindowStore* store) {
  AlertStorage storage;
  storage.loadRules = [store] {
    std::vector<alerts::AlertRule> rules;
    const auto read = store->Reader()->LoadAlertRules();
    for (const store::StoredAlertRule& kept : read.value) {
      const auto kind = alerts::KindAt(kept.kind);
      // Stored rules with an unknown kind or a threshold IsSaneThreshold rejects are skipped, not
      // repaired.
      if (kind && alerts::IsSaneThreshold(*kind, kept.threshold)) {
        rules.push_back({kept.id, kept.code, *kind, kept.threshold, kept.enabled, kept.lastFired});
      }
    }
    return rules;
  };
  storage.saveRule = [store](const alerts::AlertRule& rule) {
    // The rule is converted when the call is made, so the posted edit carries its own copy.
    store->PostEdit([kept = Stored(rule)](store::MarketStore& s) { return s.SaveAlertRule(kept); });
  };
  storage.removeRule = [store](alerts::AlertId id) {
    store->PostEdit([id](store::MarketStore& s) { return s.RemoveAlertRule(id); });
  };
  storage.loadLog = [store](long long since) {
    std::vector<AlertLogRow> rows;
    // What this window sent last must be in what it reads.
    store->Flush();
    for (const store::StoredAlertEvent& kept : store->Reader()->LoadAlertLog(since).value) {
      if (std::optional<AlertLogRow> row = RowOf(kept)) rows.push_back(std::move(*row));
    }
    return rows;
  };
  storage.addLog = [store](std::vector<AlertLogRow> rows, long long keepFrom) {
    std::vector<store::StoredAlertEvent> events;
    for (const AlertLogRow& row : rows) events.push_back(Stored(row));
    // All rows just fired go as one edit, together with the cut-off for old events.
    store->PostEdit([events = std::move(events), keepFrom](store::MarketStore& s) {
      return s.AddAlertEvents(events, keepFrom);
    });
  };
  return storage;
}

std::vector<alerts::AlertRule> SettingsRules(Settings& settings) {
  return alerts::ReadRulesText(settings.AlertRulesText().value_or(std::string()));
}

void KeepSettingsRules(Settings& settings, const std::vector<alerts::AlertRule>& rules) {
  settings.KeepAlertRulesText(alerts::RulesText(rules));
}

template <typename Number>
std::optional<Number> NumberOf(const QString& text) {
  // The whole text must parse: "12x" and "" give nullopt, as from_chars stops early or fails.
  const std::string bytes = text.toStdString();
  Number value{};
  const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
  if (error != std::errc() || end != bytes.data() + bytes.size()) return std::nullopt;
  return value;
}

std::string Shortest(double value) {
  char text[32];
  // to_chars without a precision writes the shortest text that reads back to the same double, such
  // as "10.5"; 32 characters hold any double.
  return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

// `firedAt,at,rule,code,kind,threshold,figure,name`, the name last so that a comma in it stays
// its own; a line that does not read is dropped.
QString LogLine(const AlertLogRow& row) {
  const alerts::AlertEvent& event = row.event;
  // Seven fields each followed by a comma, then the name, which may itself hold commas.
  return QStringLiteral("%1,%2,%3,%4,%5,%6,%7,")
             .arg(row.firedAt)
             .arg(event.at)
             .arg(event.rule)
             .arg(QString::fromLatin1(event.code.c_str()))
             .arg(alerts::PositionOf(event.kind))
             .arg(QString::fromStdString(Shortest(event.threshold)),
                  QString::fromStdString(Shortest(event.figure))) +
         GbkToQString(event.name);
}

std::optional<AlertLogRow> ReadLogLine(const QString& line) {
  const QStringList fields = line.split(QLatin1Char(','));
  // Fewer than eight fields cannot hold every number plus a name.
  if (fields.size() < 8) return std::nullopt;
  const auto firedAt = NumberOf<long long>(fields[0]);
  const auto at = NumberOf<long long>(fields[1]);
  const auto rule = NumberOf<long long>(fields[2]);
  const Text code = fields[3].toStdString();
  const auto kindAt = NumberOf<int>(fields[4]);
  const auto threshold = NumberOf<double>(fields[5]);
  const auto figure = NumberOf<double>(fields[6]);
  const auto kind = kindAt ? alerts::KindAt(*kindAt) : std::nullopt;
  // Every number must parse, the code must be six digits, the kind known, and the threshold and
  // figure finite; otherwise the line is dropped.
  if (!firedAt || !at || !rule || !IsSixDigits(code) || !kind || !threshold || !figure ||
      !std::isfinite(*threshold) || !std::isfinite(*figure)) {
    return std::nullopt;
  }
  // Fields from the eighth on are rejoined: a name "A,B" split into fields 7 and 8 comes back as
  // "A,B".
  const QString name = fields.mid(7).join(QLatin1Char(','));
  return AlertLogRow{{*rule, code, QStringToGbk(name), *kind, *threshold, *figure, *at}, *firedAt};
}

std::vector<AlertLogRow> SettingsLog(Settings& settings, long long since) {
  std::vector<AlertLogRow> rows;
  for (const QString& line : settings.AlertLogLines()) {
    std::optional<AlertLogRow> row = ReadLogLine(line);
    if (row && row->firedAt >= since) rows.push_back(std::move(*row));
  }
  return rows;
}

AlertStorage SettingsStorage(Settings* settings) {
  AlertStorage storage;
  storage.loadRules = [settings] { return SettingsRules(*settings); };
  // Each save reads all rules from the settings, changes one and writes all back; a new id is
  // added only while below kMaxAlertRules.
  storage.saveRule = [settings](const alerts::AlertRule& rule) {
    std::vector<alerts::AlertRule> rules = SettingsRules(*settings);
    const auto kept = std::find_if(rules.begin(), rules.end(),
                                   [&](const alerts::AlertRule& r) { return r.id == rule.id; });
    if (kept != rules.end()) {
      *kept = rule;
    } else if (rules.size() < alerts::kMaxAlertRules) {
      rules.push_back(rule);
    }
    KeepSettingsRules(*settings, rules);
  };
  storage.removeRule = [settings](alerts::AlertId id) {
    std::vector<alerts::AlertRule> rules = SettingsRules(*settings);
    std::erase_if(rules, [id](const alerts::AlertRule& rule) { return rule.id == id; });
    KeepSettingsRules(*settings, rules);
  };
  storage.loadLog = [settings](long long since) { return SettingsLog(*settings, since); };
  storage.addLog = [settings](std::vector<AlertLogRow> rows, long long keepFrom) {
    // Keeps events from keepFrom on, appends the new ones and trims from the front: 4998 kept plus
    // 5 new is 5003, so the oldest 3 go.
    std::vector<AlertLogRow> kept = SettingsLog(*settings, keepFrom);
    kept.insert(kept.end(), rows.begin(), rows.end());
    if (kept.size() > kMaxSettingsLogEvents) {
      kept.erase(kept.begin(), kept.end() - static_cast<std::ptrdiff_t>(kMaxSettingsLogEvents));
    }
    QStringList lines;
    for (const AlertLogRow& row : kept) lines << LogLine(row);
    settings->KeepAlertLogLines(lines);
  };
  // Without the store the page shows other rules than the store keeps: it says so.
  storage.note = Gbk(u8"设置中的预警");
  return storage;
}

}  // namespace

AlertStorage AlertStorageOf(WindowStore* store, Settings& settings) {
  // The store is used only when it exists and is writable; otherwise the settings keep everything.
  if (store != nullptr && store->Writable()) return StoreStorage(store);
  return SettingsStorage(&settings);
}

bool KeepsRulesOn(WindowStore* store, Settings& settings) {
  // A storage is built only to read the rules; any one enabled is enough.
  const std::vector<alerts::AlertRule> rules = AlertStorageOf(store, settings).loadRules();
  return std::any_of(rules.begin(), rules.end(),
                     [](const alerts::AlertRule& rule) { return rule.enabled; });
}

}  // namespace zembrin
