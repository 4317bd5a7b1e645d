// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/AlertPage.h"

#include <QTableView>
#include <algorithm>

#include "alerts/AlertText.h"
#include "components/QtBridge.h"
#include "market/ChinaTime.h"
#include "notify/DesktopNotifier.h"
#include "pages/WatchList.h"
#include "queries/WatchPanel.h"
#include "shell/Handlers.h"
#include "shell/Settings.h"
#include "shell/SourceSwitch.h"
#include "shell/WatchPage.h"
#include "sources/WindowStore.h"
#include "text/Gbk.h"
#include "views/WatchView.h"

namespace zembrin {
namespace {

// Unix seconds of the China midnight that began `now`'s day.
long long DayStart(long long now) {
  // Subtracting the seconds already past since China midnight gives that midnight; every time
  // within one China day maps to the same value.
  return now - SecondOfDay(ChinaTimeAt(now));
}

// The stored listing, to name a rule's code before any quote does and to say which codes no
// listing knows; empty without a store or before a listing was kept.
std::unordered_map<Text, Text> ListedNames(WindowStore* store) {
  std::unordered_map<Text, Text> names;
  // A missing reader and a failed load both give an empty map, so rules are then named only from
  // quotes.
  if (store == nullptr || store->Reader() == nullptr) return names;
  const auto read = store->Reader()->LoadSecurityList();
  if (!read.status.Ok()) return names;
  names.reserve(read.value.securities.size());
  for (const live::Security& security : read.value.securities) {
    names.emplace(security.code, security.name);
  }
  return names;
}

}  // namespace

AlertPage::AlertPage(QWidget* page, WatchPage& watch, MainForm& form, QueryState& state,
                     WindowActions& actions, SourceSwitch& source, WindowStore* store,
                     Settings& settings, AlertPageOptions options)
    : form_(form),
      state_(state),
      actions_(actions),
      watch_(watch),
      source_(source),
      settings_(settings),
      options_(std::move(options)),
      view_(page),
      storage_(AlertStorageOf(store, settings)),
      names_(ListedNames(store)) {
  alerts::AlertSettings bookSettings;
  bookSettings.coolDownSeconds = settings.AlertCoolDownSeconds();
  bookSettings.session = options_.session.value_or(alerts::MarketSessionRule());
  // With no listing, `listed` is left as the settings default rather than a test that would find
  // no code.
  if (!names_.empty()) {
    // A copy: the listing names more codes than the rules' own names, which grow with quotes.
    auto listed = std::make_shared<std::unordered_set<Text>>();
    for (const auto& [code, name] : names_) listed->insert(code);
    bookSettings.listed = [listed](std::string_view code) { return listed->contains(Text(code)); };
  }
  // The book takes its settings before the stored rules are added to it.
  book_ = alerts::AlertBook(std::move(bookSettings));
  if (storage_.loadRules) {
    for (alerts::AlertRule& rule : storage_.loadRules()) book_.Add(std::move(rule));
  }

  NotifierOptions notify;
  notify.activated = [this](const Text& code) { Open(code); };
  // A highlight marks the code and redraws the rules with the last time shown, as no new time is
  // at hand.
  notify.highlight = [this](const Text& code) {
    marked_.insert(code);
    ShowRules(lastNow_);
  };
  // tray_ is declared before notifier_, so it is destroyed after it and the raw pointer in
  // notify.tray stays valid for the notifier's whole life.
  tray_ = std::make_unique<TrayMessages>([this](const Text& code) { Open(code); });
  notify.tray = [tray = tray_.get()](const QString& title, const QString& body, const Text& code) {
    return tray->Show(title, body, code);
  };
  notifier_ = std::make_unique<DesktopNotifier>(
      options_.bus.value_or(QDBusConnection::sessionBus()), std::move(notify));
  // The same setting goes to the notifier and the view so the view's switch starts in step with
  // what is heard.
  const bool sound = settings.AlertSound();
  notifier_->SetSound(sound);
  view_.SetSound(sound);

  AlertView::Events events;
  events.open = [this](Text code) { Open(code); };
  events.add = [this, page] { OpenNewRule(page, TrimSpaces(form_.编辑框_股票代码.Content())); };
  events.edit = [this](alerts::AlertId id) { Edit(id); };
  events.toggle = [this](std::vector<alerts::AlertId> ids) { Toggle(ids); };
  events.remove = [this](std::vector<alerts::AlertId> ids) { Remove(ids); };
  events.sound = [this](bool on) {
    notifier_->SetSound(on);
    settings_.KeepAlertSound(on);
  };
  view_.SetEvents(std::move(events));

  WatchView& watchView = watch.View();
  // Taking the events and setting them back keeps the watch view's other handlers and replaces
  // only setAlert.
  WatchView::Events watchEvents = watchView.TakeEvents();
  watchEvents.setAlert = [this, grid = watchView.高级表格_自选](Text code) {
    OpenNewRule(grid, code);
  };
  watchView.SetEvents(std::move(watchEvents));
  watch.FollowBatches([this](const WatchBatch& batch, const std::vector<Text>& asked, long long now,
                             bool live) { Check(batch, asked, now, live); });
  // A rule that watches needs its figures whichever page is shown.
  watch.RefreshInBackground([this] {
    const std::vector<alerts::AlertRule> rules = book_.Rules();
    return std::any_of(rules.begin(), rules.end(),
                       [](const alerts::AlertRule& rule) { return rule.enabled; });
  });
  // Flow rules say at once that the classic source cannot check them, and back.
  sourceFollower_ = source.Follow([this](DataSource) { ShowRules(Now(UnixNow())); });

  const long long now = Now(UnixNow());
  ShowTodaysLog(now);
  ShowRules(now);
  // An empty caption shows only the storage note, if there is one.
  Tell({});
}

// Unhooks every callback that captured this from the source switch and the watch page, which
// outlive the page.
AlertPage::~AlertPage() {
  source_.Unfollow(sourceFollower_);
  watch_.FollowBatches({});
  watch_.RefreshInBackground({});
}

long long AlertPage::Now(long long fallback) const {
  // The option overrides the clock; without it the caller's time is used.
  return options_.now ? options_.now() : fallback;
}

alerts::AlertSource AlertPage::Source() const {
  return source_.Live() ? alerts::AlertSource::kLive : alerts::AlertSource::kClassic;
}

Text AlertPage::NameOf(const Text& code) const {
  const auto found = names_.find(code);
  return found == names_.end() ? Text() : found->second;
}

void AlertPage::Tell(const Text& caption) {
  const Text& note = storage_.note;
  if (note.empty()) {
    view_.ShowStatus(caption);
  } else {
    // The note comes first: note "N" and caption "C" show "N; C", an empty caption shows "N".
    view_.ShowStatus(caption.empty() ? note : JoinTexts(note, "; ", caption));
  }
}

void AlertPage::ShowRules(long long now) {
  // Kept so redraws from highlights and Open can reuse the time of the last check.
  lastNow_ = now;
  std::vector<AlertRuleRow> rows;
  for (const alerts::AlertRule& rule : book_.Rules()) {
    rows.push_back({rule, NameOf(rule.code), book_.StateOf(rule.id, now, Source()),
                    marked_.contains(rule.code)});
  }
  view_.Rules().SetRows(std::move(rows), now);
}

void AlertPage::ShowTodaysLog(long long now) {
  // logDay_ is what Check compares to reload the log once the China day changes.
  logDay_ = DayStart(now);
  view_.Log().SetRows(storage_.loadLog ? storage_.loadLog(logDay_) : std::vector<AlertLogRow>{});
}

AlertRuleDialog* AlertPage::OpenNewRule(QWidget* parent, std::string_view code) {
  const std::optional<Text> normal = NormalWatchCode(code);
  if (!normal) {
    Tell(Gbk(u8"没有可设置预警的代码: 请先在主窗口输入六位代码, 或在自选股的行上右键"));
    return nullptr;
  }
  return OpenAlertRuleDialog(
      parent, *normal, NameOf(*normal), std::nullopt,
      [this, code = *normal](const AlertRuleDraft& draft) { AddRule(code, draft); });
}

void AlertPage::AddRule(const Text& code, const AlertRuleDraft& draft) {
  // The rule is saved as the book holds it after Add, found through the id Add returned.
  const alerts::AlertId id = book_.Add({0, code, draft.kind, draft.threshold, true, 0});
  if (storage_.saveRule) storage_.saveRule(*book_.Find(id));
  // A rule checks what the watchlist refreshes: an unwatched code is watched from now on.
  const WatchList& watched = watch_.Panel().List();
  if (std::find(watched.Codes().begin(), watched.Codes().end(), code) == watched.Codes().end()) {
    watch_.Panel().Add(code);
  }
  ShowRules(Now(UnixNow()));
  Tell(JoinTexts(Gbk(u8"已设置预警: "), code, " ", alerts::RuleText(draft.kind, draft.threshold)));
}

void AlertPage::EditRule(alerts::AlertId id, const AlertRuleDraft& draft) {
  const alerts::AlertRule* kept = book_.Find(id);
  if (kept == nullptr) return;
  // A copy with only kind and threshold changed: id, code, enabled state and lastFired carry over.
  alerts::AlertRule rule = *kept;
  rule.kind = draft.kind;
  rule.threshold = draft.threshold;
  book_.Replace(rule);
  if (storage_.saveRule) storage_.saveRule(*book_.Find(id));
  ShowRules(Now(UnixNow()));
  Tell(JoinTexts(Gbk(u8"已修改预警: "), rule.code, " ",
                 alerts::RuleText(rule.kind, rule.threshold)));
}

void AlertPage::Edit(alerts::AlertId id) {
  const alerts::AlertRule* rule = book_.Find(id);
  if (rule == nullptr) return;
  OpenAlertRuleDialog(view_.高级表格_预警, rule->code, NameOf(rule->code),
                      AlertRuleDraft{rule->kind, rule->threshold},
                      [this, id](const AlertRuleDraft& draft) { EditRule(id, draft); });
}

void AlertPage::Toggle(const std::vector<alerts::AlertId>& ids) {
  // Back on only when every one chosen is off, as a mixed choice is meant to be quietened.
  const bool on = std::all_of(ids.begin(), ids.end(), [this](alerts::AlertId id) {
    const alerts::AlertRule* rule = book_.Find(id);
    return rule == nullptr || !rule->enabled;
  });
  for (const alerts::AlertId id : ids) {
    // Rules the book does not change are not saved again.
    if (!book_.SetEnabled(id, on)) continue;
    if (storage_.saveRule) storage_.saveRule(*book_.Find(id));
  }
  ShowRules(Now(UnixNow()));
  // The count told is the number chosen, not the number whose state changed.
  Tell(JoinTexts(on ? Gbk(u8"已启用 ") : Gbk(u8"已停用 "),
                 NumberToText(static_cast<int>(ids.size())), Gbk(u8" 条预警")));
}

void AlertPage::Remove(const std::vector<alerts::AlertId>& ids) {
  int removed = 0;
  for (const alerts::AlertId id : ids) {
    // Only rules the book held are counted and removed from storage.
    if (!book_.Remove(id)) continue;
    ++removed;
    if (storage_.removeRule) storage_.removeRule(id);
  }
  ShowRules(Now(UnixNow()));
  Tell(JoinTexts(Gbk(u8"已删除 "), NumberToText(removed), Gbk(u8" 条预警")));
}

void AlertPage::Open(const Text& code) {
  // The rules are redrawn only when a mark was actually cleared.
  if (marked_.erase(code) > 0) ShowRules(lastNow_);
  MakeCurrent(form_, state_, actions_, code);
}

void AlertPage::Check(const WatchBatch& batch, const std::vector<Text>& asked, long long now,
                      bool live) {
  now = Now(now);
  for (const WatchQuote& quote : batch.quotes) {
    // A quote's name replaces the listed one; empty names leave what is known.
    if (!quote.name.empty()) names_[quote.code] = quote.name;
  }
  // Reloading on a new China day keeps the log grid to the current day's events.
  if (DayStart(now) != logDay_) ShowTodaysLog(now);
  std::vector<alerts::AlertEvent> events = book_.Check(
      batch, asked, now, live ? alerts::AlertSource::kLive : alerts::AlertSource::kClassic);
  if (!events.empty()) Fired(std::move(events), now);
  // Drawn even when nothing fired, as rule states change with every refresh.
  ShowRules(now);
}

void AlertPage::Fired(std::vector<alerts::AlertEvent> events, long long now) {
  std::vector<AlertLogRow> rows;
  for (const alerts::AlertEvent& event : events) {
    rows.push_back({event, now});
    if (const alerts::AlertRule* rule = book_.Find(event.rule); rule && storage_.saveRule) {
      storage_.saveRule(*rule);  // its lastFired, which the cool-down counts from
    }
  }
  // Events older than thirty days before now are dropped as the new ones are added.
  if (storage_.addLog) storage_.addLog(rows, now - kAlertLogSeconds);
  view_.Log().Append(rows);
  // The status line tells only the last event, while each event gets its own notification.
  const alerts::AlertEvent& last = events.back();
  Tell(JoinTexts(Gbk(u8"预警: "), alerts::AlertTitle(last), " ", alerts::AlertBody(last)));
  for (const alerts::AlertEvent& event : events) notifier_->Notify(event);
}

}  // namespace zembrin
