// SPDX-License-Identifier: GPL-3.0-or-later
#include "queries/RankingPanel.h"

#include <QTimer>
#include <chrono>

#include "components/QtBridge.h"
#include "market/ChinaTime.h"
#include "text/Gbk.h"
#include "views/StatusLine.h"
#include "views/WatchModel.h"

namespace zembrin {
namespace {

// Formats `at` against `now` with the watchlist's WatchTimeText, then converts the Qt string back
// to Text.
Text TimeText(long long at, long long now) {
  return QStringToGbk(WatchTimeText(at, now));
}

// Counts the rows the answer actually holds, not the hundred that were asked for.
Text Rows(const live::StockRanking& ranking) {
  return JoinTexts(Gbk(u8"前 "), NumberToText(CountOf(ranking.rows)), Gbk(u8" 只"));
}

}  // namespace

Text RankingStatusText(const RankingOutcome& outcome) {
  const RankingAnswer& answer = outcome.answer;
  // An unknown board is reported before the origin is checked, naming the board code the question
  // asked about.
  if (answer.unknownBoard) {
    return JoinTexts(Gbk(u8"数据源不认识板块 "), outcome.question.scope.boardCode,
                     Gbk(u8", 没有它的个股; 保存的排行未改动"));
  }
  // Stored and offline answers both show the offline caption with the stored rows' count. Only a
  // fetched answer reaches the checks below.
  switch (answer.note.origin) {
    case StoreOrigin::kLinkFailed:
      return Gbk(u8"排行读取失败, 请稍后再试");
    case StoreOrigin::kOffline:
    case StoreOrigin::kStored:
      return JoinTexts(OfflineCaption(answer.note.mark), Gbk(u8"; 实时源无应答, 显示保存的排行; "),
                       Rows(answer.ranking));
    case StoreOrigin::kFetched:
      break;
  }
  if (answer.ranking.rows.empty()) return Gbk(u8"数据源没有这个范围的排行");
  const Text rows = Rows(answer.ranking);
  // While trading, the update time is now itself. After the close it is the newest row's time, and
  // without one only the closed state and the count are shown.
  if (outcome.sessionOpen) {
    return JoinTexts(Gbk(u8"交易中, 每 "), NumberToText(kRankingRefreshSeconds),
                     Gbk(u8" 秒刷新; 更新于 "), TimeText(outcome.now, outcome.now), "; ", rows);
  }
  if (outcome.newestTime <= 0) return JoinTexts(Gbk(u8"休市; "), rows);
  return JoinTexts(Gbk(u8"休市, 数据时间 "), TimeText(outcome.newestTime, outcome.now), "; ", rows);
}

// Both view events call Refresh without awaiting its task. The timer fires every
// kRankingRefreshSeconds from construction, and Tick decides whether a refresh is due.
RankingPanel::RankingPanel(RankingView& view, RankingPanelOptions options)
    : view_(view), options_(std::move(options)), timer_(std::make_unique<QTimer>()) {
  RankingView::Events events;
  events.refresh = [this] { Refresh(); };
  events.questionChanged = [this] { Refresh(); };
  view_.SetEvents(std::move(events));
  // timer_ is the connection's context object, so the slot stops firing once the timer is
  // destroyed along with the panel.
  QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] { Tick(); });
  timer_->start(std::chrono::seconds(kRankingRefreshSeconds));
}

RankingPanel::~RankingPanel() {
  // A refresh or board load still suspended in an await holds a token of life_. On resuming it
  // sees the stop and returns before touching any member.
  life_.request_stop();
  running_.request_stop();
}

long long RankingPanel::Now() const {
  // Uses options_.now when one was given, and the system clock otherwise.
  return options_.now ? options_.now() : UnixNow();
}

void RankingPanel::Show(const Text& caption) {
  // Once the window reports closed, nothing more is written to the view.
  if (options_.closed && options_.closed()) return;
  view_.ShowStatus(caption);
}

QCoro::Task<> RankingPanel::Refresh() {
  // Without the live source or a ranking service nothing is asked, and the status stays as it was.
  if (!Live() || !options_.ranking) co_return;
  // Counted before the older question is told to stop, so that it is dropped however soon it
  // answers.
  const std::uint64_t generation = ++generation_;
  // The older question's source is stopped and replaced, so each question has its own token and
  // stopping the old one does not stop this one.
  running_.request_stop();
  running_ = std::stop_source();
  const std::stop_token stop = running_.get_token();
  const std::stop_token life = life_.get_token();
  const RankingQuestion question = view_.Question();
  refreshing_ = true;
  Show(Gbk(u8"正在读取排行..."));
  // During this await, a newer Refresh or a Stop raises generation_, and the destructor stops
  // life_.
  RankingAnswer answer = co_await options_.ranking(question, stop);
  // The panel may be gone by now (the window closed): its life says so before anything is read.
  if (life.stop_requested() || generation != generation_) co_return;
  // Only the newest question clears refreshing_. A superseded one returned above and leaves the
  // flag to the newer one.
  refreshing_ = false;
  if (options_.closed && options_.closed()) co_return;
  if (stop.stop_requested()) {
    Show(Gbk(u8"刷新已停止"));
    co_return;
  }
  const long long now = Now();
  view_.ShowRanking(answer.ranking);
  RankingOutcome outcome{question, std::move(answer)};
  outcome.now = now;
  // Read after ShowRanking, so it is the newest time of the rows just put on screen.
  outcome.newestTime = view_.Model().NewestTime();
  // Only fetched rows with a positive time stamp update the day evidence. Stored rows, or rows
  // without a time, leave seen_ as it was for MarketOpen.
  if (outcome.answer.note.origin == StoreOrigin::kFetched && outcome.newestTime > 0) {
    seen_ = EvidenceAt(outcome.newestTime, now);
  }
  outcome.sessionOpen = MarketOpen(ChinaTimeAt(now), seen_);
  Show(RankingStatusText(outcome));
}

QCoro::Task<> RankingPanel::LoadBoards() {
  // The flag is set before the await, so a second Shown while the load is pending does not start
  // another load.
  if (boardsLoaded_ || !Live() || !options_.sectors) co_return;
  boardsLoaded_ = true;
  const std::stop_token life = life_.get_token();
  const Sourced<SectorTable> table = co_await options_.sectors(life);
  if (life.stop_requested()) co_return;
  const std::vector<RankingBoard> boards = RankingBoardsOf(table.value);
  if (boards.empty()) {
    boardsLoaded_ = false;  // asked again when the page is next shown
    co_return;
  }
  view_.SetBoards(boards);
}

void RankingPanel::Shown() {
  // Neither task is awaited: the refresh and the board load run side by side.
  Refresh();
  LoadBoards();
}

void RankingPanel::Stop() {
  // The token is stopped whether or not a question is running. The status changes only when one
  // was running.
  running_.request_stop();
  // A later answer of the stopped question is dropped: nothing runs until the next refresh.
  if (refreshing_) {
    ++generation_;
    refreshing_ = false;
    Show(Gbk(u8"刷新已停止"));
  }
}

void RankingPanel::Tick() {
  // A refresh still waiting, a hidden page or a closed market skips this tick. The next tick
  // checks again.
  if (refreshing_ || !view_.Visible() || !MarketOpen(ChinaTimeAt(Now()), seen_)) return;
  Refresh();
}

}  // namespace zembrin
