// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/KlinePage.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>
#include <stop_token>

#include "components/ExportActions.h"
#include "components/LiveSourceNeeded.h"
#include "components/QtBridge.h"
#include "drawing/KlinePainter.h"
#include "market/ChinaTime.h"
#include "market/Session.h"
#include "pages/KlineDays.h"
#include "queries/QueryFollowers.h"
#include "shell/Settings.h"
#include "shell/ShownFilter.h"
#include "shell/SourceSwitch.h"
#include "text/Gbk.h"
#include "views/WatchView.h"

namespace zembrin {
namespace {

// The day count used when no settings are given, none is kept, or the kept count is no longer an
// item; it must itself be one of kKlineDayChoices, or findData gives -1 and the combo box starts
// with no item chosen.
constexpr int kDefaultDays = 120;

// A fetch of one kind under way: a newer one stops it and its answer is dropped.
struct Asking {
  std::stop_source stop;
  unsigned generation = 0;
  // Starts a new fetch of this kind: it stops the previous one through the old stop source, makes
  // a fresh source whose token the new fetch passes on, and returns the new generation. For
  // example, two quick starts give 1 and then 2, so the first answer, arriving when generation is
  // already 2, is dropped even if its fetch ignored the stop.
  unsigned Start() {
    stop.request_stop();
    stop = std::stop_source();
    return ++generation;
  }
};

}  // namespace

// Held through a shared_ptr by the page and by each running LoadDays or LoadMinutes, so a fetch
// that resumes after the page is gone still reads valid fields and learns from `gone` to drop its
// answer.
struct KlinePage::Parts {
  Parts(MainForm& onForm, QueryFollowers& told, WindowActions& bound, SourceSwitch& chosen)
      : form(onForm), followers(told), actions(bound), source(chosen) {}

  // Asked only while the page lives: the page goes with the window, after this object's page.
  bool Visible() const { return !gone && page->isVisible(); }

  MainForm& form;
  QueryFollowers& followers;
  WindowActions& actions;
  SourceSwitch& source;  // serves the window's sources, which outlive the page
  std::function<long long()> now;
  QWidget* page = nullptr;
  KlineChartWidget* chart = nullptr;
  QComboBox* dayChoice = nullptr;
  QComboBox* adjustChoice = nullptr;
  QRadioButton* daysChoice = nullptr;
  QRadioButton* minutesChoice = nullptr;
  QLabel* info = nullptr;
  LiveSourceNeeded* notice = nullptr;
  QTimer* minuteTimer = nullptr;
  QPointer<QObject> shownFilter;
  Text code;       // the main window's last query
  Text shownCode;  // whose days the chart holds
  // True while the notice stands in for the chart; ShowInfo then empties the label and
  // FollowSession keeps the minute timer off.
  bool needsLive = false;
  std::optional<DayEvidence> minutesSeen;  // the last minutes' own day, for the session rule
  // One per kind, so starting a minutes fetch never stops a days fetch, or the other way round.
  Asking days, minutes;
  bool gone = false;
  // The tokens Follow returned, handed back in the destructor.
  int queryFollower = -1, sourceFollower = -1;
};

namespace {

using PartsPtr = std::shared_ptr<KlinePage::Parts>;

// Free of the page object: the parts outlive a fetch that is still under way when the page goes.
void ShowInfo(KlinePage::Parts& p) {
  Text text;
  // The first match wins: empty under the notice, the minutes' summary while minutes are shown,
  // the day the chart tells, a no-data line once a code's days came but no day is told, and empty
  // before any load.
  if (p.needsLive) {
    text = {};
  } else if (p.chart->MinutesShown()) {
    text = MinuteInfoText(p.chart->Minutes());
  } else if (const std::optional<int> day = p.chart->ToldDay()) {
    // The told day indexes both Days and Marks.
    const auto at = static_cast<std::size_t>(*day);
    text = KlineInfoText(p.chart->Days()[at], p.chart->Marks()[at]);
  } else if (!p.shownCode.empty()) {
    text = Gbk(u8"暂无K线数据");
  }
  p.info->setText(GbkToQString(text));
}

// Swaps the chart and the notice, then rewrites the label, which depends on needsLive.
void ShowNeedsLive(KlinePage::Parts& p, bool needsLive) {
  p.needsLive = needsLive;
  p.notice->setVisible(needsLive);
  p.chart->setVisible(!needsLive);
  ShowInfo(p);
}

// The source the window reads as a fetch starts, when it has charts: only the live one does,
// and under the other the page says that it needs it.
MarketSource* ChartSource(KlinePage::Parts& p) {
  MarketSource& source = p.source.Chosen();
  if (p.source.IsLive(source)) return &source;
  // Said before any fetch, so under a source that is not live the notice goes up and nothing is
  // asked.
  ShowNeedsLive(p, true);
  return nullptr;
}

// Only the 不复权 item's value turns adjustment off; anything else gives kForward.
live::PriceAdjust AdjustOf(const KlinePage::Parts& p) {
  return p.adjustChoice->currentData().toInt() == static_cast<int>(live::PriceAdjust::kNone)
             ? live::PriceAdjust::kNone
             : live::PriceAdjust::kForward;
}

// Start runs before the source is read, so even a call that stops at ChartSource makes an older
// days fetch's answer stale. The code is copied because p->code can change during the co_await.
QCoro::Task<> LoadDays(PartsPtr p) {
  if (p->code.empty()) co_return;
  const unsigned generation = p->days.Start();
  const Text code = p->code;
  MarketSource* source = ChartSource(*p);
  if (source == nullptr) co_return;
  std::optional<Sourced<KlineChart>> answer =
      co_await source->Kline(code, AdjustOf(*p), p->days.stop.get_token());
  // After the wait the page may be gone or a newer days fetch may have started; either way this
  // answer is not shown.
  if (p->gone || generation != p->days.generation) co_return;
  // No answer raises the live-source notice and hides the chart.
  if (!answer) {
    ShowNeedsLive(*p, true);
    co_return;
  }
  // shownCode changes only on success, so after a failure the handlers that compare it with code
  // still see a mismatch and ask again.
  p->shownCode = code;
  p->chart->SetDays(std::move(answer->value.days));
  ShowNeedsLive(*p, false);
}

// The same order as LoadDays, with its own Asking; it never sets shownCode, which stays about the
// days.
QCoro::Task<> LoadMinutes(PartsPtr p) {
  if (p->code.empty()) co_return;
  const unsigned generation = p->minutes.Start();
  const Text code = p->code;
  MarketSource* source = ChartSource(*p);
  if (source == nullptr) co_return;
  std::optional<Sourced<IntradayChart>> answer =
      co_await source->Intraday(code, p->minutes.stop.get_token());
  if (p->gone || generation != p->minutes.generation) co_return;
  if (!answer) {
    ShowNeedsLive(*p, true);
    co_return;
  }
  // The answer's own day, paired with when it came, is the evidence MarketOpen weighs in
  // FollowSession.
  const long long now = p->now ? p->now() : UnixNow();
  p->minutesSeen = DayEvidence{answer->value.day, now};
  p->chart->SetMinutes(std::move(answer->value));
  ShowNeedsLive(*p, false);
}

long long NowOf(const KlinePage::Parts& p) {
  return p.now ? p.now() : UnixNow();
}

// The watchlist's rule: refreshed at its interval while visible and the market trades; outside
// the session the one fetch on showing is all.
void FollowSession(const PartsPtr& p) {
  const bool refresh = p->Visible() && p->chart->MinutesShown() && !p->needsLive &&
                       MarketOpen(ChinaTimeAt(NowOf(*p)), p->minutesSeen);
  // start() is called only while the timer is idle, since starting an active QTimer again would
  // push its next timeout back.
  if (refresh && !p->minuteTimer->isActive()) p->minuteTimer->start();
  if (!refresh) p->minuteTimer->stop();
}

// A hidden page fetches nothing. Each load gets its own PartsPtr copy, which keeps the parts alive
// until it ends, and FollowSession runs as the fetch starts, so it judges with the previous
// minutes' day.
void Refresh(const PartsPtr& p) {
  if (!p->Visible()) return;
  if (p->chart->MinutesShown()) {
    LoadMinutes(p);
  } else {
    LoadDays(p);
  }
  FollowSession(p);
}

}  // namespace

KlinePage::KlinePage(QWidget* page, MainForm& form, QueryFollowers& followers,
                     WindowActions& actions, SourceSwitch& source, Settings* settings,
                     std::function<long long()> now)
    : parts_(std::make_shared<Parts>(form, followers, actions, source)) {
  Parts* p = parts_.get();
  p->now = std::move(now);
  p->page = page;
  // The timer, follower and filter callbacks lock this on each call, so they neither keep the
  // parts alive nor use them once freed.
  const std::weak_ptr<Parts> weak = parts_;

  auto* column = new QVBoxLayout(page);
  p->notice = new LiveSourceNeeded(page, [p] {
    // The notice's button switches only when the live source is not already chosen.
    if (!p->source.Live()) p->actions.ToggleSource();
  });
  column->addWidget(p->notice);

  auto* row = new QHBoxLayout();
  p->dayChoice = new QComboBox(page);
  p->dayChoice->setObjectName(QStringLiteral("组合框_K线天数"));
  p->dayChoice->setAccessibleDescription(p->dayChoice->objectName());
  for (const int days : kKlineDayChoices) {
    p->dayChoice->addItem(Utf8ToQString(u8"%1日").arg(days), days);
  }
  const int kept =
      settings != nullptr ? settings->KlineDays().value_or(kDefaultDays) : kDefaultDays;
  const int keptAt = p->dayChoice->findData(kept);
  p->dayChoice->setCurrentIndex(keptAt >= 0 ? keptAt : p->dayChoice->findData(kDefaultDays));
  // Forward-adjusted by default: the newest close is the real one, and a dividend does not show
  // as a fall. A kept value that is neither item leaves the default.
  p->adjustChoice = new QComboBox(page);
  p->adjustChoice->setObjectName(QStringLiteral("组合框_复权"));
  p->adjustChoice->setAccessibleDescription(p->adjustChoice->objectName());
  p->adjustChoice->addItem(Utf8ToQString(u8"前复权"),
                           static_cast<int>(live::PriceAdjust::kForward));
  p->adjustChoice->addItem(Utf8ToQString(u8"不复权"), static_cast<int>(live::PriceAdjust::kNone));
  if (const std::optional<int> adjust =
          settings != nullptr ? settings->KlineAdjust() : std::nullopt) {
    const int keptAdjust = p->adjustChoice->findData(*adjust);
    if (keptAdjust >= 0) p->adjustChoice->setCurrentIndex(keptAdjust);
  }
  p->daysChoice = new QRadioButton(Utf8ToQString(u8"日K"), page);
  p->daysChoice->setObjectName(QStringLiteral("单选框_日K"));
  p->daysChoice->setAccessibleDescription(p->daysChoice->objectName());
  p->daysChoice->setChecked(true);
  p->minutesChoice = new QRadioButton(Utf8ToQString(u8"分时"), page);
  p->minutesChoice->setObjectName(QStringLiteral("单选框_分时"));
  p->minutesChoice->setAccessibleDescription(p->minutesChoice->objectName());
  p->info = new QLabel(page);
  p->info->setObjectName(QStringLiteral("标签_K线信息"));
  p->info->setAccessibleDescription(p->info->objectName());
  p->info->setTextInteractionFlags(Qt::TextSelectableByMouse);
  row->addWidget(p->dayChoice);
  row->addWidget(p->adjustChoice);
  row->addWidget(p->daysChoice);
  row->addWidget(p->minutesChoice);
  row->addWidget(p->info, 1);
  column->addLayout(row);

  p->chart = new KlineChartWidget(page);
  p->chart->setObjectName(QStringLiteral("图表_K线资金"));
  p->chart->setAccessibleDescription(p->chart->objectName());
  p->chart->setMinimumSize(320, 240);
  // The chart starts with the restored day count, matching the combo box.
  p->chart->SetShownCount(p->dayChoice->currentData().toInt());
  column->addWidget(p->chart, 1);
  // Each change of the chart rewrites the label from the chart's current state.
  p->chart->OnChanged([p] { ShowInfo(*p); });
  InstallChartExportActions(p->chart, form.Dialogs(), [p] {
    CellRows rows;
    // Only the days on screen are exported, ShownCount days from FirstShown, each cell turned from
    // GBK to UTF-8.
    const auto first = static_cast<std::size_t>(p->chart->FirstShown());
    const auto count = static_cast<std::size_t>(p->chart->ShownCount());
    const std::span<const KlineDay> days(p->chart->Days().data() + first, count);
    const std::span<const Divergence> marks(p->chart->Marks().data() + first, count);
    for (const std::vector<Text>& cells : KlineCsvRows(days, marks)) {
      std::vector<std::string>& out = rows.emplace_back();
      for (const Text& cell : cells) out.push_back(GbkToUtf8(cell));
    }
    return rows;
  });

  p->minuteTimer = new QTimer(page);
  // kDefaultWatchInterval counts seconds, and QTimer takes milliseconds.
  p->minuteTimer->setInterval(kDefaultWatchInterval * 1000);
  QObject::connect(p->minuteTimer, &QTimer::timeout, page, [weak] {
    if (const PartsPtr parts = weak.lock()) Refresh(parts);
  });

  // A new count only changes how many of the days already held are shown. Checking daysChoice goes
  // through its toggled handler, which leaves the minutes and fetches only if the chart holds
  // another code.
  QObject::connect(p->dayChoice, &QComboBox::activated, page, [p, settings](int index) {
    const int days = p->dayChoice->itemData(index).toInt();
    if (settings != nullptr) settings->KeepKlineDays(days);
    p->daysChoice->setChecked(true);
    p->chart->SetShownCount(days);
  });
  // The adjustment changes every price, so the days are fetched again; checking daysChoice first
  // makes Refresh fetch days, not minutes.
  QObject::connect(p->adjustChoice, &QComboBox::activated, page, [weak, settings](int index) {
    const PartsPtr parts = weak.lock();
    if (parts == nullptr) return;
    if (settings != nullptr)
      settings->KeepKlineAdjust(parts->adjustChoice->itemData(index).toInt());
    parts->daysChoice->setChecked(true);  // the days, if the minutes were shown
    Refresh(parts);
  });
  // toggled fires for the button that is unchecked too; only the checked one acts.
  QObject::connect(p->daysChoice, &QRadioButton::toggled, page, [weak](bool checked) {
    const PartsPtr parts = weak.lock();
    if (parts == nullptr || !checked) return;
    parts->chart->ShowMinutes(false);
    // Days are fetched again only when they belong to another code, and FollowSession then stops
    // the minute timer, since minutes are no longer shown.
    if (parts->shownCode != parts->code) Refresh(parts);
    FollowSession(parts);
  });
  QObject::connect(p->minutesChoice, &QRadioButton::toggled, page, [weak](bool checked) {
    const PartsPtr parts = weak.lock();
    if (parts == nullptr || !checked) return;
    parts->chart->ShowMinutes(true);
    // Minutes are always fetched anew, and Refresh starts the minute timer when the market trades.
    Refresh(parts);
  });

  // Only a six-character entry in the code box is taken as the current stock before any query.
  const Text shown = TrimSpaces(form.编辑框_股票代码.Content());
  if (shown.size() == 6) p->code = shown;
  // Each new query's code replaces code and refreshes; the same code again is ignored, so
  // repeating a query does not fetch again.
  p->queryFollower = followers.Follow([weak](const Text& code) {
    const PartsPtr parts = weak.lock();
    if (parts == nullptr || code == parts->code) return;
    parts->code = code;
    Refresh(parts);
  });
  // Clearing shownCode makes every later check see the days as stale, so the new source is asked
  // now if the page is visible, or when it next shows.
  p->sourceFollower = source.Follow([weak](DataSource) {
    const PartsPtr parts = weak.lock();
    if (parts == nullptr) return;
    parts->shownCode.clear();
    Refresh(parts);
  });
  // The first callback fetches when minutes are shown or the days belong to another code; the
  // second only stops the minute timer.
  p->shownFilter = new ShownFilter(
      page,
      [weak] {
        const PartsPtr parts = weak.lock();
        if (parts == nullptr) return;
        if (parts->chart->MinutesShown() || parts->shownCode != parts->code) Refresh(parts);
      },
      [weak] {
        if (const PartsPtr parts = weak.lock()) parts->minuteTimer->stop();
      });
  page->installEventFilter(p->shownFilter);
  // Only the notice is set here; the first fetch comes from a query, a source switch or a showing.
  ShowNeedsLive(*p, !source.Live());
}

// gone is set first, so a fetch that resumes drops its answer. Both stops are asked, and the
// followers, filter and timer are let go, so nothing calls in again. Parts lives on while a fetch
// still holds it.
KlinePage::~KlinePage() {
  Parts& p = *parts_;
  p.gone = true;
  p.days.stop.request_stop();
  p.minutes.stop.request_stop();
  p.followers.Unfollow(p.queryFollower);
  p.source.Unfollow(p.sourceFollower);
  // QPointer is null if page already deleted the filter, and deleting null does nothing.
  delete p.shownFilter.data();
  p.minuteTimer->stop();
}

// These give the controls that page owns, valid as long as page lives.
const Text& KlinePage::Code() const {
  return parts_->code;
}

KlineChartWidget& KlinePage::Chart() {
  return *parts_->chart;
}

QComboBox* KlinePage::AdjustChoice() const {
  return parts_->adjustChoice;
}

QComboBox* KlinePage::DayChoice() const {
  return parts_->dayChoice;
}

QRadioButton* KlinePage::DaysChoice() const {
  return parts_->daysChoice;
}

QRadioButton* KlinePage::MinutesChoice() const {
  return parts_->minutesChoice;
}

QLabel* KlinePage::Info() const {
  return parts_->info;
}

LiveSourceNeeded* KlinePage::Notice() const {
  return parts_->notice;
}

}  // namespace zembrin
