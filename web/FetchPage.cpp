#include "web/FetchPage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <climits>
#include <memory>
#include <utility>
#include <vector>

#include "web/FetchJob.h"
#include "web/HttpRequest.h"

namespace zembrin {
namespace {

using std::chrono::milliseconds;

constexpr int kDefaultTimeoutSeconds = 90;

class FetchWait;

// Waits of the UI thread, innermost last; only the innermost one can time out.
std::vector<FetchWait*>& ActiveWaits() {
  static std::vector<FetchWait*> waits;
  return waits;
}

bool fetchesAbandoned = false;

PageSource& CurrentPageSource() {
  static PageSource source;
  return source;
}

FetchWaitObserver& CurrentWaitObserver() {
  static FetchWaitObserver observer;
  return observer;
}

// Reports one wait to the observer; the end is reported however the wait ends. The observer is
// copied so that replacing it meanwhile cannot leave a begin without its end.
class ReportedWait {
 public:
  ReportedWait() : observer_(CurrentWaitObserver()) {
    if (observer_.waitBegins) observer_.waitBegins();
  }
  ~ReportedWait() {
    if (observer_.waitEnds) observer_.waitEnds();
  }
  ReportedWait(const ReportedWait&) = delete;
  ReportedWait& operator=(const ReportedWait&) = delete;

 private:
  const FetchWaitObserver observer_;
};

QEvent::Type WakeEventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

// One waiting FetchPage: a nested event loop that ends when the worker does, or when the
// time-out passes without a single event for the window. The idle timer starts again with
// every event that is not part of a fetch's own waiting.
class FetchWait : public QObject {
 public:
  enum class Outcome { kWaiting, kFinished, kTimedOut, kAbandoned };

  FetchWait(std::shared_ptr<FetchJob> job, milliseconds timeout) : job_(std::move(job)) {
    idle_.setSingleShot(true);
    idle_.setInterval(timeout);
    QObject::connect(&idle_, &QTimer::timeout, this, [this] { OnIdle(); });
    QCoreApplication::instance()->installEventFilter(this);
    ActiveWaits().push_back(this);
  }

  ~FetchWait() override {
    job_->ClearWake();
    QCoreApplication::instance()->removeEventFilter(this);
    auto& waits = ActiveWaits();
    waits.erase(std::remove(waits.begin(), waits.end(), this), waits.end());
    // The wait this one interrupted was not waiting meanwhile: its stretch starts afresh.
    if (!waits.empty() && waits.back()->outcome_ == Outcome::kWaiting) waits.back()->idle_.start();
  }

  FetchWait(const FetchWait&) = delete;
  FetchWait& operator=(const FetchWait&) = delete;

  Outcome Run() {
    const bool alreadyFinished = job_->SetWakeUnlessFinished(
        [this] { QCoreApplication::postEvent(this, new QEvent(WakeEventType())); });
    if (alreadyFinished) return Outcome::kFinished;
    idle_.start();
    loop_.exec();
    // Only the application's exit ends the loop without a decision of ours.
    if (outcome_ == Outcome::kWaiting) AbandonAllFetches();
    return outcome_;
  }

  void Abandon() { End(Outcome::kAbandoned); }

  bool IsOwnMachinery(const QObject* object) const { return object == this || object == &idle_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!IsFetchMachinery(watched)) idle_.start();
    return QObject::eventFilter(watched, event);
  }

  void customEvent(QEvent* event) override {
    if (event->type() == WakeEventType() && job_->Finished()) End(Outcome::kFinished);
  }

 private:
  static bool IsFetchMachinery(const QObject* object) {
    const auto& waits = ActiveWaits();
    return std::any_of(waits.begin(), waits.end(),
                       [object](const FetchWait* wait) { return wait->IsOwnMachinery(object); });
  }

  void OnIdle() {
    if (job_->Finished()) {
      End(Outcome::kFinished);
    } else if (ActiveWaits().back() == this) {
      End(Outcome::kTimedOut);
    }
  }

  void End(Outcome outcome) {
    if (outcome_ != Outcome::kWaiting) return;
    outcome_ = outcome;
    idle_.stop();
    if (outcome != Outcome::kFinished) job_->Stop();
    loop_.exit();
  }

  std::shared_ptr<FetchJob> job_;
  QEventLoop loop_;
  QTimer idle_;
  Outcome outcome_ = Outcome::kWaiting;
};

milliseconds TimeoutOf(const FetchOptions& options) {
  const int seconds = options.timeoutSeconds > 0 ? options.timeoutSeconds : kDefaultTimeoutSeconds;
  return milliseconds(std::min<long long>(seconds * 1000LL, INT_MAX));
}

void WriteRequest(WorkerParams& record, const Text& url, const FetchOptions& options) {
  record.WriteText(kRequestMarker);
  for (const Text* field : {&url, &options.method, &options.proxy, &options.userName,
                            &options.password, &options.headerLines, &options.body}) {
    record.WriteText(*field);
  }
}

// Without an application there is no window whose events could keep the wait alive.
bool WaitWithoutWindow(FetchJob& job, milliseconds timeout) {
  if (job.WaitFinished(timeout)) return true;
  job.Stop();
  return false;
}

bool WaitForWorker(const std::shared_ptr<FetchJob>& job, milliseconds timeout) {
  const ReportedWait reported;
  if (QCoreApplication::instance() == nullptr) return WaitWithoutWindow(*job, timeout);
  FetchWait wait(job, timeout);
  return wait.Run() == FetchWait::Outcome::kFinished;
}

}  // namespace

Bytes FetchPage(const Text& url, const FetchOptions& options) {
  if (options.responseHeaders != nullptr) options.responseHeaders->clear();
  if (fetchesAbandoned) return {};
  if (const PageSource& source = CurrentPageSource()) return source(url);
  auto job = std::make_shared<FetchJob>();
  WriteRequest(job->Record(), url, options);
  if (!FetchJob::Start(job)) return {};
  if (!WaitForWorker(job, TimeoutOf(options))) return {};

  WorkerParams& record = job->Record();
  record.Rewind();
  const Text marker = record.ReadText();
  const Text headers = record.ReadText();
  Bytes body = record.ReadBytes();
  if (options.responseHeaders != nullptr) *options.responseHeaders = headers;
  if (marker != kReplyMarker) return {};
  return body;
}

void SetPageSource(PageSource source) {
  CurrentPageSource() = std::move(source);
}

void SetFetchWaitObserver(FetchWaitObserver observer) {
  CurrentWaitObserver() = std::move(observer);
}

void AbandonAllFetches() {
  fetchesAbandoned = true;
  // Copied: each ended wait leaves the list once its loop has unwound.
  const std::vector<FetchWait*> waits = ActiveWaits();
  for (FetchWait* wait : waits) wait->Abandon();
}

}  // namespace zembrin
