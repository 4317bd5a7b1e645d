// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/FetchPage.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <algorithm>
#include <chrono>
#include <climits>
#include <memory>
#include <utility>

#include "web/AsyncWait.h"
#include "web/FetchJob.h"

Q_LOGGING_CATEGORY(lcWeb, "zembrin.web")

namespace zembrin {
namespace {

using std::chrono::milliseconds;

PageSource& CurrentPageSource() {
  static PageSource source;
  return source;
}

FetchWaitObserver& CurrentWaitObserver() {
  static FetchWaitObserver observer;
  return observer;
}

milliseconds DeadlineOf(const RequestLimits& limits) {
  const milliseconds deadline =
      limits.deadline > milliseconds::zero() ? limits.deadline : kFetchDeadline;
  return std::min(deadline, milliseconds(INT_MAX));
}

bool IsSuperseded(const RequestLimits& limits) {
  return limits.stop.stop_requested();
}

// The wait of one fetch for its worker, reported from before the worker starts (so that the
// reported wait holds the whole exchange) to its end. The observer is copied, so that replacing
// it meanwhile cannot leave a begin without its end.
class WorkerWait : public AsyncWait {
 public:
  explicit WorkerWait(std::shared_ptr<FetchJob> job)
      : job_(std::move(job)), observer_(CurrentWaitObserver()) {
    if (observer_.waitBegins) observer_.waitBegins();
  }
  ~WorkerWait() override {
    job_->ClearWake();
    if (!reportedEnd_ && observer_.waitEnds) observer_.waitEnds();  // the worker never started
  }
  WorkerWait(const WorkerWait&) = delete;
  WorkerWait& operator=(const WorkerWait&) = delete;

  void Begin(std::coroutine_handle<> handle, const RequestLimits& limits) {
    Suspend(handle, DeadlineOf(limits), limits.stop);
    if (Ended()) return;
    // The worker's end is told on its own thread; the wait ends on the window's.
    const bool finished = job_->SetWakeUnlessFinished([this, alive = alive_] {
      QMetaObject::invokeMethod(
          &wakeContext_,
          [this, alive] {
            if (*alive) End(WaitEnd::kDone);
          },
          Qt::QueuedConnection);
    });
    if (finished) End(WaitEnd::kDone);
  }

 protected:
  void OnEnd(WaitEnd how) override {
    *alive_ = false;
    // The deadline may come in the same turn as the answer: a finished job is done.
    if (how == WaitEnd::kDeadline && job_->Finished()) how = WaitEnd::kDone;
    outcome_ = how;
    if (how != WaitEnd::kDone) job_->Stop();
    reportedEnd_ = true;
    if (observer_.waitEnds) observer_.waitEnds();
  }

 public:
  WaitEnd Outcome() const { return outcome_; }

 private:
  std::shared_ptr<FetchJob> job_;
  const FetchWaitObserver observer_;
  QObject wakeContext_;  // the worker's message is delivered only while this wait lives
  // Read and written on the window's thread only; the worker's message looks at it there.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  WaitEnd outcome_ = WaitEnd::kAbandoned;
  bool reportedEnd_ = false;
};

// Points and owns nothing: GCC 12 copies a co_await's awaiter and destroys the copies too.
struct WorkerAwaiter {
  WorkerWait* wait;
  const RequestLimits* limits;

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> handle) const { wait->Begin(handle, *limits); }
  WaitEnd await_resume() const noexcept { return wait->Outcome(); }
};

Reply Failed(FetchError error) {
  Reply reply;
  reply.error = error;
  return reply;
}

Reply ReplyOf(WaitEnd outcome, FetchJob& job, const RequestLimits& limits) {
  switch (outcome) {
    case WaitEnd::kDone:
      // An answer that came while a newer query started is as stale as one that came later.
      if (IsSuperseded(limits)) return Failed(FetchError::kSuperseded);
      return job.TakeReply();
    case WaitEnd::kDeadline:
      return Failed(FetchError::kTimedOut);
    case WaitEnd::kStopped:
      return Failed(FetchError::kSuperseded);
    case WaitEnd::kAbandoned:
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
    case FetchError::kUnreadable:
      break;
  }
  qCWarning(lcWeb).noquote() << "fetch of" << Printable(request.url) << "failed:" << error;
}

QCoro::Task<Reply> FetchFromWorker(const Request& request, ReplyDigest digest) {
  if (AsyncWait::Abandoned()) co_return Failed(FetchError::kAbandoned);
  if (IsSuperseded(request.limits)) co_return Failed(FetchError::kSuperseded);
  auto job = std::make_shared<FetchJob>(request, std::move(digest));
  WorkerWait wait(job);
  if (!FetchJob::Start(job)) {
    qCWarning(lcWeb) << "no worker thread could be started";
    co_return Failed(FetchError::kDeadSite);
  }
  const WaitEnd outcome = co_await WorkerAwaiter{&wait, &request.limits};
  co_return ReplyOf(outcome, *job, request.limits);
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
  request.limits.stop = options.stop;
  return request;
}

}  // namespace

QCoro::Task<Reply> Fetch(Request request, ReplyDigest digest) {
  if (!AsyncWait::Abandoned()) {
    if (const PageSource& source = CurrentPageSource()) {
      Reply reply{200, {}, source(request.url), FetchError::kNone};
      if (digest) digest(reply);
      co_return reply;
    }
  }
  Reply reply = co_await FetchFromWorker(request, std::move(digest));
  Log(request, reply);
  co_return reply;
}

QCoro::Task<Bytes> FetchPage(Text url, FetchOptions options, ReplyDigest digest) {
  if (options.responseHeaders != nullptr) options.responseHeaders->clear();
  Reply reply = co_await Fetch(RequestOf(url, options), std::move(digest));
  if (options.responseHeaders != nullptr) *options.responseHeaders = std::move(reply.headers);
  co_return std::move(reply.body);
}

void SetPageSource(PageSource source) {
  CurrentPageSource() = std::move(source);
}

void SetFetchWaitObserver(FetchWaitObserver observer) {
  CurrentWaitObserver() = std::move(observer);
}

void AbandonAllFetches() {
  AsyncWait::AbandonAll();
}

bool FetchesAbandoned() {
  return AsyncWait::Abandoned();
}

}  // namespace zembrin
