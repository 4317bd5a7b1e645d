// SPDX-License-Identifier: GPL-3.0-or-later
#include "queries/WatchPanel.h"

#include <QTimer>
#include <algorithm>
#include <chrono>

#include "components/QtBridge.h"
#include "market/ChinaTime.h"
#include "market/Session.h"
#include "sources/LiveFetch.h"
#include "sources/MarketSource.h"
#include "sources/WatchSource.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

Text Number(std::size_t count) {
  return NumberToText(static_cast<int>(count));
}

Text TimeText(long long at, long long now) {
  return QStringToGbk(WatchTimeText(at, now));
}

}  // namespace

// Cases are tried in order: stopped, then a total failure (failed without partial), then an open
// session, then closed. Suffixes follow. The stale count is left off only for a total failure that
// was not stopped, whose own text already says every row keeps its last data. For example, open
// session, interval 10, stale 2 gives "交易中, 每 10 秒刷新; 更新于 <now>; 2 只未更新".
Text WatchStatusText(const WatchOutcome& outcome) {
  Text text;
  if (outcome.stopped) {
    text = Gbk(u8"刷新已停止");
  } else if (outcome.failed && !outcome.partial) {
    text = Gbk(u8"刷新失败, 各行保留上次数据");
  } else if (outcome.sessionOpen) {
    text = JoinTexts(Gbk(u8"交易中, 每 "), NumberToText(outcome.intervalSeconds),
                     Gbk(u8" 秒刷新; 更新于 "), TimeText(outcome.now, outcome.now));
  } else {
    // A newestTime of 0 means no row has a data time, so only "休市" is shown.
    text = outcome.newestTime > 0
               ? JoinTexts(Gbk(u8"休市, 数据时间 "), TimeText(outcome.newestTime, outcome.now))
               : Gbk(u8"休市");
  }
  if (outcome.partial && !outcome.stopped) text = JoinTexts(text, Gbk(u8"; 部分请求失败"));
  if (outcome.stale > 0 && (outcome.stopped || !(outcome.failed && !outcome.partial))) {
    text = JoinTexts(text, "; ", NumberToText(outcome.stale), Gbk(u8" 只未更新"));
  }
  // The back-off left is reported only after a failure, even if the host is paused at other times.
  if (outcome.failed && outcome.backOffLeft > 0) {
    text = JoinTexts(text, "; ", BackOffStatus(outcome.backOffLeft));
  }
  return text;
}

// The list is loaded before SetCodes so the view starts with the stored codes. SetInterval starts
// the timer from the view's interval and saves it back. The handlers capture this; the timer is
// owned here, so its connection ends with the panel.
WatchPanel::WatchPanel(WatchView& view, WatchPanelOptions options)
    : view_(view), options_(std::move(options)), timer_(std::make_unique<QTimer>()) {
  if (options_.storage.load) list_.Replace(options_.storage.load());
  view_.Model().SetCodes(list_.Codes());
  view_.Model().SetMoveHandler(
      [this](std::vector<std::size_t> rows, std::size_t before) { Move(std::move(rows), before); });
  WatchView::Events events;
  events.remove = [this] { RemoveSelected(); };
  events.refresh = [this] { Refresh(); };
  events.intervalChosen = [this](int seconds) { SetInterval(seconds); };
  view_.SetEvents(std::move(events));
  QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] { Tick(); });
  SetInterval(view_.IntervalSeconds());
  // With a non-empty list the caption is empty, so Show displays only the storage note, if there
  // is one.
  Show(list_.Size() == 0 ? Gbk(u8"自选股为空: 在资金查询页按 Ctrl+D 加入所查代码") : Text());
}

// life_ is checked first when a suspended Refresh resumes, so it returns before touching any
// member. refresh_ asks the source to end its current request.
WatchPanel::~WatchPanel() {
  life_.request_stop();
  refresh_.request_stop();
}

long long WatchPanel::Now() const {
  return options_.now ? options_.now() : UnixNow();
}

void WatchPanel::Reload() {
  const WatchStorage& storage = options_.storage;
  // While this window's edits are settling, a load would not contain them, and replacing the list
  // with it would drop them from the view.
  if (!storage.load || (storage.settling && storage.settling())) return;
  std::vector<Text> kept = storage.load();
  // The model is left alone when the stored list is unchanged.
  if (kept == list_.Codes()) return;
  list_.Replace(kept);
  view_.Model().SetCodes(list_.Codes());
}

void WatchPanel::Show(const Text& caption) {
  // Once the window has closed, nothing is shown at all.
  if (options_.closed && options_.closed()) return;
  const Text& note = options_.storage.note;
  if (note.empty()) {
    view_.ShowStatus(caption);
  } else {
    view_.ShowStatus(caption.empty() ? note : JoinTexts(note, "; ", caption));
  }
}

void WatchPanel::Add(std::string_view code) {
  // normal is dereferenced only in the kAdded, kPresent and kFull cases, never for kBadCode.
  // Storage is sent the normalised code, not the text as typed.
  const std::optional<Text> normal = NormalWatchCode(code);
  switch (list_.Add(code)) {
    case WatchList::Added::kAdded:
      view_.Model().SetCodes(list_.Codes());
      if (options_.storage.add) options_.storage.add({*normal});
      Show(JoinTexts(Gbk(u8"已加入自选股: "), *normal));
      if (view_.Visible()) Refresh();
      return;
    case WatchList::Added::kPresent:
      Show(JoinTexts(*normal, Gbk(u8" 已在自选股中")));
      return;
    case WatchList::Added::kFull:
      Show(JoinTexts(Gbk(u8"自选股已满 "), Number(kMaxWatchedCodes),
                     Gbk(u8" 只, 请先删除一些再加入 "), *normal));
      return;
    case WatchList::Added::kBadCode:
      Show(Gbk(u8"没有可加入的股票代码: 请先输入六位代码"));
      return;
  }
}

void WatchPanel::RemoveSelected() {
  const std::vector<std::size_t> rows = view_.SelectedRows();
  std::vector<Text> gone;
  for (const std::size_t row : rows) {
    // Codes are collected before RemoveAt, which shifts positions. Rows past the end are ignored,
    // and if none remain nothing is changed or sent.
    if (row < list_.Size()) gone.push_back(list_.Codes()[row]);
  }
  if (gone.empty()) return;
  list_.RemoveAt(rows);
  view_.Model().SetCodes(list_.Codes());
  if (options_.storage.remove) options_.storage.remove(gone);
  Show(JoinTexts(Gbk(u8"已删除 "), Number(gone.size()), Gbk(u8" 只")));
}

void WatchPanel::Move(std::vector<std::size_t> rows, std::size_t before) {
  // Named by code for the storage: another window's list has other positions. The codes go,
  // in the list's order, before the first code from `before` on that is not moved.
  std::sort(rows.begin(), rows.end());
  // binary_search below needs rows sorted and without duplicates. For list A B C D E, rows {1,3}
  // and before 1: position 1 is moved and 2 is not, so the anchor is C. Storage gets [B, D] before
  // C; an empty anchor means the end.
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  std::vector<Text> moved;
  for (const std::size_t row : rows) {
    if (row < list_.Size()) moved.push_back(list_.Codes()[row]);
  }
  if (moved.empty()) return;
  Text anchor;
  for (std::size_t at = before; at < list_.Size(); ++at) {
    if (!std::binary_search(rows.begin(), rows.end(), at)) {
      anchor = list_.Codes()[at];
      break;
    }
  }
  list_.Move(rows, before);
  // The dropped order is the list's own: a sorted column would hide it.
  view_.ClearSort();
  view_.Model().SetCodes(list_.Codes());
  if (options_.storage.move) options_.storage.move(std::move(moved), std::move(anchor));
}

void WatchPanel::Import(std::string_view fileText) {
  // The size is checked before any parsing, so an oversized file adds nothing.
  if (fileText.size() > kMaxWatchFileBytes) {
    Show(JoinTexts(Gbk(u8"文件太大, 不是代码列表 (最多 "), Number(kMaxWatchFileBytes / 1024),
                   Gbk(u8" KB)")));
    return;
  }
  const WatchImport import = ReadWatchFile(fileText);
  std::vector<Text> added;
  bool full = false;
  for (const Text& code : import.codes) {
    // Codes are added one by one, so once the list fills, each later code reports kFull. Only the
    // ones actually added are sent to storage, in one call.
    const WatchList::Added result = list_.Add(code);
    if (result == WatchList::Added::kAdded) added.push_back(code);
    if (result == WatchList::Added::kFull) full = true;
  }
  if (!added.empty()) {
    view_.Model().SetCodes(list_.Codes());
    if (options_.storage.add) options_.storage.add(added);
  }
  Text caption = JoinTexts(Gbk(u8"导入 "), Number(added.size()), Gbk(u8" 只"));
  if (full) {
    caption =
        JoinTexts(caption, Gbk(u8"; 已满 "), Number(kMaxWatchedCodes), Gbk(u8" 只, 其余未导入"));
  }
  // A firstBadLine of 0 means every line was a code.
  if (import.firstBadLine > 0) {
    caption = JoinTexts(caption, Gbk(u8"; 第 "), NumberToText(import.firstBadLine),
                        Gbk(u8" 行不是股票代码: "), import.firstBadText);
  }
  Show(caption);
  if (!added.empty() && view_.Visible()) Refresh();
}

Text WatchPanel::ExportText() const {
  return WatchFileText(list_.Codes());
}

QCoro::Task<> WatchPanel::Refresh() {
  // The refreshing_ guard makes a second call return at once while one is awaiting.
  if (refreshing_ || !options_.source) co_return;
  Reload();
  if (list_.Size() == 0) {
    Show(Gbk(u8"自选股为空: 在资金查询页按 Ctrl+D 加入所查代码"));
    co_return;
  }
  refreshing_ = true;
  // asked is a copy, since the list may be edited while the source is awaited, and Apply must
  // match the answer to the codes actually asked.
  const std::vector<Text> asked = list_.Codes();
  // Each refresh gets a fresh stop_source, so a stop requested on an earlier one does not end this
  // one.
  refresh_ = std::stop_source();
  const std::stop_token stop = refresh_.get_token();
  const std::stop_token life = life_.get_token();
  Show(JoinTexts(Gbk(u8"正在刷新 "), Number(asked.size()), Gbk(u8" 只...")));
  MarketSource& source = options_.source();
  // asking_ lets Tick see that the window has switched source while this refresh is still waiting.
  asking_ = &source;
  WatchBatch batch = co_await source.Watch(asked, stop);
  // The panel may be gone by now (the window closed): its life says so before anything is read.
  if (life.stop_requested()) co_return;
  refreshing_ = false;
  asking_ = nullptr;
  // The flags are reset before the closed check, so a closed window still leaves the panel idle.
  if (options_.closed && options_.closed()) co_return;
  const bool stopped = stop.stop_requested();
  // What a stopped refresh did not reach says nothing new of its codes: their rows go stale.
  if (stopped) batch.failed = true;
  const long long now = Now();
  // A failure with no quotes is not applied, leaving every row as it was.
  if (!(batch.failed && batch.quotes.empty())) view_.Model().Apply(batch, asked, now);
  // This callback is told of failed and stopped refreshes as well.
  if (options_.applied) options_.applied(batch, asked, now, source);
  ShowOutcome(batch, stopped, now);
}

void WatchPanel::ShowOutcome(const WatchBatch& batch, bool stopped, long long now) {
  WatchOutcome outcome;
  outcome.failed = batch.failed;
  // partial means some requests answered: failed set while quotes still arrived.
  outcome.partial = batch.failed && !batch.quotes.empty();
  outcome.stopped = stopped;
  for (const WatchRow& row : view_.Model().Rows()) {
    if (row.state == WatchRow::State::kStale) ++outcome.stale;
  }
  // seen_ changes only when quotes arrived, so a failed refresh keeps the previous evidence for
  // the session test.
  if (!batch.quotes.empty()) seen_ = WatchEvidence(batch.quotes, now);
  outcome.sessionOpen = MarketOpen(ChinaTimeAt(now), seen_);
  outcome.intervalSeconds = view_.IntervalSeconds();
  outcome.newestTime = view_.Model().NewestTime();
  outcome.now = now;
  outcome.backOffLeft = options_.backOffLeft ? options_.backOffLeft() : 0;
  Show(WatchStatusText(outcome));
}

void WatchPanel::Stop() {
  // This does nothing when no refresh is running.
  if (refreshing_) refresh_.request_stop();
}

void WatchPanel::Shown() {
  Refresh();
}

void WatchPanel::Tick() {
  // If the stopped refresh has not finished by the time of the Refresh call below, that call
  // returns at its guard, and a later tick asks the new source.
  if (refreshing_ && options_.source && asking_ != &options_.source()) Stop();
  const bool wanted = view_.Visible() || (options_.background && options_.background());
  // Nothing happens when the page is hidden without background readers, or when the market is
  // judged closed from the clock and seen_.
  if (!wanted || !MarketOpen(ChinaTimeAt(Now()), seen_)) return;
  Refresh();
}

void WatchPanel::SetInterval(int seconds) {
  view_.SetIntervalSeconds(seconds);
  // The timer and the saved setting use the value the view holds after setting, not the argument.
  // Restarting the timer also restarts its countdown.
  const int chosen = view_.IntervalSeconds();
  timer_->start(std::chrono::seconds(chosen));
  if (options_.saveInterval) options_.saveInterval(chosen);
}

}  // namespace zembrin
