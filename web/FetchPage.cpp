// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/FetchPage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <climits>
#include <memory>
#include <utility>
#include <vector>

#include "web/FetchJob.h"

Q_LOGGING_CATEGORY(lcWeb, "zembrin.web")

namespace zembrin {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// How often a wait asks whether its answer is still wanted when nothing else wakes it.
constexpr milliseconds kSupersededPoll{100};

class FetchWait;

// Waits of the UI thread, innermost last.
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

enum class Outcome { kWaiting, kFinished, kTimedOut, kAbandoned, kSuperseded };

milliseconds DeadlineOf(const RequestLimits& limits) {
  const milliseconds deadline =
      limits.deadline > milliseconds::zero() ? limits.deadline : kFetchDeadline;
  return std::min(deadline, milliseconds(INT_MAX));
}

bool IsSuperseded(const RequestLimits& limits) {
  return limits.superseded && limits.superseded();
}

// One waiting fetch: a nested event loop that ends when the worker does, at the deadline
// counted from the start, or when the answer is no longer wanted. Window events are handled
// meanwhile and change none of that. An outer wait whose end comes while a handler runs a
// nested one ends as soon as that nested wait returns.
class FetchWait : public QObject {
 public:
  FetchWait(std::shared_ptr<FetchJob> job, const RequestLimits& limits)
      : job_(std::move(job)), limits_(limits) {
    deadline_.setSingleShot(true);
    deadline_.setTimerType(Qt::PreciseTimer);
    deadline_.setInterval(DeadlineOf(limits));
    QObject::connect(&deadline_, &QTimer::timeout, this, [this] { OnDeadline(); });
    if (limits.superseded) {
      poll_.setInterval(kSupersededPoll);
      QObject::connect(&poll_, &QTimer::timeout, this, [this] { CheckSuperseded(); });
    }
    ActiveWaits().push_back(this);
  }

  ~FetchWait() override {
    job_->ClearWake();
    auto& waits = ActiveWaits();
    waits.erase(std::remove(waits.begin(), waits.end(), this), waits.end());
    // A nested query may have made the interrupted wait's answer stale: it looks at once.
    if (!waits.empty()) waits.back()->CheckSuperseded();
  }

  FetchWait(const FetchWait&) = delete;
  FetchWait& operator=(const FetchWait&) = delete;

  Outcome Run() {
    const bool alreadyFinished = job_->SetWakeUnlessFinished(
        [this] { QCoreApplication::postEvent(this, new QEvent(WakeEventType())); });
    if (alreadyFinished) return IsSuperseded(limits_) ? Outcome::kSuperseded : Outcome::kFinished;
    deadline_.start();
    if (limits_.superseded) poll_.start();
    loop_.exec();
    // Only the application's exit ends the loop without a decision of ours.
    if (outcome_ == Outcome::kWaiting) AbandonAllFetches();
    // An answer that came while a nested query ran may have gone stale before the loop unwound.
    if (outcome_ == Outcome::kFinished && IsSuperseded(limits_)) return Outcome::kSuperseded;
    return outcome_;
  }

  void Abandon() { End(Outcome::kAbandoned); }

 protected:
  void customEvent(QEvent* event) override {
    if (event->type() != WakeEventType() || !job_->Finished()) return;
    End(IsSuperseded(limits_) ? Outcome::kSuperseded : Outcome::kFinished);
  }

 private:
  void OnDeadline() {
    if (IsSuperseded(limits_)) {
      End(Outcome::kSuperseded);
    } else {
      End(job_->Finished() ? Outcome::kFinished : Outcome::kTimedOut);
    }
  }

  void CheckSuperseded() {
    if (outcome_ == Outcome::kWaiting && IsSuperseded(limits_)) End(Outcome::kSuperseded);
  }

  void End(Outcome outcome) {
    if (outcome_ != Outcome::kWaiting) return;
    outcome_ = outcome;
    deadline_.stop();
    poll_.stop();
    if (outcome != Outcome::kFinished) job_->Stop();
    loop_.exit();
  }

  std::shared_ptr<FetchJob> job_;
  const RequestLimits& limits_;
  QEventLoop loop_;
  QTimer deadline_;
  QTimer poll_;
  Outcome outcome_ = Outcome::kWaiting;
};

// Without an application there is no window to keep alive: the thread blocks, looking up now
// and then whether the answer is still wanted.
Outcome WaitWithoutWindow(FetchJob& job, const RequestLimits& limits) {
  const auto deadline = Clock::now() + DeadlineOf(limits);
  for (;;) {
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    const bool finished = job.WaitFinished(std::clamp(left, milliseconds::zero(), kSupersededPoll));
    if (IsSuperseded(limits)) return Outcome::kSuperseded;
    if (finished) return Outcome::kFinished;
    if (Clock::now() >= deadline) return Outcome::kTimedOut;
  }
}

Outcome WaitForWorker(const std::shared_ptr<FetchJob>& job, const RequestLimits& limits) {
  const ReportedWait reported;
  if (QCoreApplication::instance() == nullptr) {
    const Outcome outcome = WaitWithoutWindow(*job, limits);
    if (outcome != Outcome::kFinished) job->Stop();
    return outcome;
  }
  FetchWait wait(job, limits);
  return wait.Run();
}

Reply Failed(FetchError error) {
  Reply reply;
  reply.error = error;
  return reply;
}

Reply ReplyOf(Outcome outcome, FetchJob& job) {
  switch (outcome) {
    case Outcome::kFinished:
      return job.TakeReply();
    case Outcome::kTimedOut:
      return Failed(FetchError::kTimedOut);
    case Outcome::kSuperseded:
      return Failed(FetchError::kSuperseded);
    case Outcome::kWaiting:
    case Outcome::kAbandoned:
      break;
  }
  return Failed(FetchError::kAbandoned);
}

QString Printable(const Text& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

void Log(const Request& request, const Reply& reply) {
  const QString error = QString::fromLatin1(FetchErrorName(reply.error));
  switch (reply.error) {
    case FetchError::kNone:
      return;
    case FetchError::kHttpStatus:
      qCInfo(lcWeb).noquote() << "fetch of" << Printable(request.url) << "answered with status"
                              << reply.status;
      return;
    case FetchError::kSuperseded:
    case FetchError::kAbandoned:
      qCInfo(lcWeb).noquote() << "fetch of" << Printable(request.url) << "ended:" << error;
      return;
    case FetchError::kDeadSite:
    case FetchError::kTimedOut:
    case FetchError::kBodyTooLarge:
    case FetchError::kRefused:
      break;
  }
  qCWarning(lcWeb).noquote() << "fetch of" << Printable(request.url) << "failed:" << error;
}

Reply FetchFromWorker(const Request& request) {
  if (fetchesAbandoned) return Failed(FetchError::kAbandoned);
  if (IsSuperseded(request.limits)) return Failed(FetchError::kSuperseded);
  auto job = std::make_shared<FetchJob>(request);
  if (!FetchJob::Start(job)) {
    qCWarning(lcWeb) << "no worker thread could be started";
    return Failed(FetchError::kDeadSite);
  }
  return ReplyOf(WaitForWorker(job, request.limits), *job);
}

Request RequestOf(const Text& url, const FetchOptions& options) {
  Request request;
  request.url = url;
  request.verb = options.method;
  request.headerLines = options.headerLines;
  request.body = options.body;
  request.proxy = options.proxy;
  request.userName = options.userName;
  request.password = options.password;
  const int seconds = options.timeoutSeconds > 0 ? options.timeoutSeconds : kDefaultTimeoutSeconds;
  request.limits.deadline = milliseconds(std::min<long long>(seconds * 1000LL, INT_MAX));
  request.limits.superseded = options.superseded;
  return request;
}

}  // namespace

Reply Fetch(const Request& request) {
  if (!fetchesAbandoned) {
    if (const PageSource& source = CurrentPageSource()) {
      return Reply{200, {}, source(request.url), FetchError::kNone};
    }
  }
  Reply reply = FetchFromWorker(request);
  Log(request, reply);
  return reply;
}

Bytes FetchPage(const Text& url, const FetchOptions& options) {
  if (options.responseHeaders != nullptr) options.responseHeaders->clear();
  Reply reply = Fetch(RequestOf(url, options));
  if (options.responseHeaders != nullptr) *options.responseHeaders = std::move(reply.headers);
  return std::move(reply.body);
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
