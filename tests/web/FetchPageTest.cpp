// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/web/Exchange.h"
#include "tests/web/TestServers.h"
#include "web/FetchPage.h"

namespace zembrin {
namespace {

using namespace std::chrono_literals;
using test::RawServer;
using test::SiteServer;

// A fetch that works ends long before this; the default time-out is far beyond it.
constexpr auto kPromptly = 20s;
// A 25 ms timer ticks some 40 times in a second's wait that handles events and never in one
// that does not. A loaded test machine can stall the process for half a second, so a few ticks
// are enough to tell the two apart.
constexpr int kTicksOfAWaitThatHandlesEvents = 5;

FetchOptions WithTimeout(int seconds) {
  FetchOptions options;
  options.timeoutSeconds = seconds;
  return options;
}

TEST(FetchPage, ReturnsThePageByteForByteAndItsHeaders) {
  SiteServer site;
  Text headers;
  FetchOptions options;
  options.responseHeaders = &headers;
  EXPECT_TRUE(QCoro::waitFor(FetchPage(site.Url("/page"), options)) == SiteServer::Page());
  EXPECT_EQ(headers.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << headers;
  EXPECT_TRUE(QCoro::waitFor(FetchPage(site.Url("/big"))) == SiteServer::BigBody());
  EXPECT_EQ(QCoro::waitFor(FetchPage(site.Url("/missing"))), "no such page");
}

TEST(FetchPage, APageSourceAnswersInsteadOfTheSiteUntilItIsCleared) {
  SiteServer site;
  std::vector<Text> asked;
  SetPageSource([&asked](const Text& url) {
    asked.push_back(url);
    return Bytes("from memory\0with a zero", 23);
  });
  Text headers = "stale";
  FetchOptions options;
  options.responseHeaders = &headers;
  EXPECT_EQ(QCoro::waitFor(FetchPage(site.Url("/page"), options)),
            Bytes("from memory\0with a zero", 23));
  EXPECT_EQ(headers, "");
  EXPECT_EQ(asked, std::vector<Text>{site.Url("/page")});
  SetPageSource({});
  EXPECT_TRUE(QCoro::waitFor(FetchPage(site.Url("/page"))) == SiteServer::Page());
  EXPECT_EQ(asked.size(), 1u);
}

TEST(FetchPage, PassesTheRequestFieldsToTheExchange) {
  RawServer server;
  FetchOptions options;
  options.method = "post";
  options.headerLines = "X-Query: flow\r\n";
  options.body = "code=600000";
  EXPECT_EQ(QCoro::waitFor(FetchPage(server.Url("/form"), options)), RawServer::kAnswerBody);
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].requestLine, "post /form HTTP/1.1");
  EXPECT_EQ(requests[0].body, "code=600000");
  EXPECT_EQ(requests[0].headerLines[0].rfind("Host:", 0), 0u);
}

TEST(FetchPage, AFailedExchangeGivesAnEmptyBodyAtOnce) {
  SiteServer site;
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(QCoro::waitFor(FetchPage("http://no-such-host.invalid/history/600000/5/1.html")), "");
  FetchOptions refused;
  refused.method = "PUT";
  Text headers = "stale";
  refused.responseHeaders = &headers;
  EXPECT_EQ(QCoro::waitFor(FetchPage(site.Url("/page"), refused)), "");
  EXPECT_EQ(headers, "");
  EXPECT_LT(std::chrono::steady_clock::now() - started, kPromptly);
  EXPECT_EQ(site.Hits(), 0);
}

// Where FetchRead's reader ran, and what it was given.
struct ReadPlace {
  std::thread::id thread;
  Bytes body;
};

ReadPlace ReadWhere(std::string_view body) {
  return {std::this_thread::get_id(), Bytes(body)};
}

TEST(FetchRead, ReadsTheBodyOnTheWorkerAndAFailureAsEmpty) {
  SiteServer site;
  const ReadPlace page = QCoro::waitFor(FetchRead(site.Url("/page"), {}, &ReadWhere));
  EXPECT_TRUE(page.body == SiteServer::Page());
  EXPECT_NE(page.thread, std::this_thread::get_id()) << "the window's thread never parses";
  // An error page's body is read as FetchPage would give it.
  EXPECT_EQ(QCoro::waitFor(FetchRead(site.Url("/missing"), {}, &ReadWhere)).body, "no such page");
  const ReadPlace dead =
      QCoro::waitFor(FetchRead(Text("http://no-such-host.invalid/board.html"), {}, &ReadWhere));
  EXPECT_EQ(dead.body, "");
  // A fetch stopped before it started reads nothing that arrived.
  std::stop_source stop;
  stop.request_stop();
  FetchOptions stopped;
  stopped.stop = stop.get_token();
  EXPECT_EQ(QCoro::waitFor(FetchRead(site.Url("/page"), stopped, &ReadWhere)).body, "");
}

struct TimeoutRow {
  const char* name;
  int timeoutSeconds;
  bool ticking;  // a 25 ms timer runs during the wait, as the notice's does in the window
  bool bodyExpected;
};

// The server answers after 2 s. The time-out counts from the start of the fetch; the window's
// events are handled meanwhile and do not extend it.
TEST(FetchPage, TheTimeOutCountsFromTheStartWhateverEventsCome) {
  const TimeoutRow rows[] = {
      {"1 s and no event: given up", 1, false, false},
      {"1 s with a ticking timer: given up all the same", 1, true, false},
      {"0 means 90 s", 0, false, true},
      {"a negative time-out also means 90 s", -1, false, true},
      {"3 s: the answer comes first", 3, true, true},
  };
  SiteServer site;
  for (const TimeoutRow& row : rows) {
    SCOPED_TRACE(row.name);
    int ticks = 0;
    QTimer notice;
    notice.setInterval(25);
    QObject::connect(&notice, &QTimer::timeout, [&ticks] { ++ticks; });
    if (row.ticking) notice.start();
    const Bytes body =
        QCoro::waitFor(FetchPage(site.Url("/delay?ms=2000"), WithTimeout(row.timeoutSeconds)));
    EXPECT_EQ(body, row.bodyExpected ? "late body 2000" : "");
    // The window kept its events flowing for the whole wait.
    if (row.ticking) {
      EXPECT_GE(ticks, kTicksOfAWaitThatHandlesEvents);
    }
  }
}

// A byte every 100 ms passes every low-speed bound; before, each tick of the notice restarted
// the wait and the page was read to its end, 6 s later.
TEST(FetchPage, ADripFedPageEndsAtTheDeadlineWhileTheNoticeTicks) {
  SiteServer site;
  int ticks = 0;
  QTimer notice;
  notice.setInterval(25);
  QObject::connect(&notice, &QTimer::timeout, [&ticks] { ++ticks; });
  notice.start();
  Request request;
  request.url = site.Url("/drip?n=60");
  request.limits.deadline = 1s;
  const Reply reply = QCoro::waitFor(Fetch(request));
  EXPECT_EQ(reply.error, FetchError::kTimedOut);
  EXPECT_EQ(reply.body, "");
  EXPECT_GE(ticks, kTicksOfAWaitThatHandlesEvents);
}

TEST(FetchPage, ANestedFetchFinishesFirstAndBothGetTheirPages) {
  SiteServer site;
  std::vector<std::string> finished;
  Bytes inner;
  QTimer::singleShot(50, [&] {
    inner = QCoro::waitFor(FetchPage(site.Url("/delay?ms=600")));
    finished.push_back("inner");
  });
  const Bytes outer = QCoro::waitFor(FetchPage(site.Url("/delay?ms=200")));
  finished.push_back("outer");
  EXPECT_EQ(inner, "late body 600");
  EXPECT_EQ(outer, "late body 200");
  EXPECT_EQ(finished, (std::vector<std::string>{"inner", "outer"}));
}

// The outer worker ends while the inner fetch waits: that is no event for the inner wait,
// which times out on its own, and the outer fetch still returns its page.
TEST(FetchPage, ANestedFetchTimesOutOnItsOwn) {
  SiteServer site;
  Bytes inner = "unset";
  QTimer::singleShot(
      50, [&] { inner = QCoro::waitFor(FetchPage(site.Url("/delay?ms=2500"), WithTimeout(1))); });
  const Bytes outer = QCoro::waitFor(FetchPage(site.Url("/delay?ms=300"), WithTimeout(1)));
  EXPECT_EQ(inner, "");
  EXPECT_EQ(outer, "late body 300");
}

struct ErrorRow {
  const char* name;
  std::string path;  // on the site; "{closed}" stands for a port nobody listens on
  std::chrono::milliseconds deadline;
  std::size_t bodyCap;
  FetchError error;
  std::string body;
};

// Each failure reaches the caller as its own kind; the window's messages still see only bodies.
TEST(Fetch, TellsTheKindsOfFailureApart) {
  const ErrorRow rows[] = {
      {"a page", "/old", kFetchDeadline, kBodyCap, FetchError::kNone, "moved page"},
      {"nobody listens", "{closed}", kFetchDeadline, kBodyCap, FetchError::kDeadSite, ""},
      {"the deadline passes", "/delay?ms=1500", 500ms, kBodyCap, FetchError::kTimedOut, ""},
      {"the body passes its cap", "/big", kFetchDeadline, 1000, FetchError::kBodyTooLarge, ""},
      {"a redirect to ftp", "/to?where=ftp://127.0.0.1:21/x", kFetchDeadline, kBodyCap,
       FetchError::kRefused, ""},
      {"an error status keeps its page", "/missing", kFetchDeadline, kBodyCap,
       FetchError::kHttpStatus, "no such page"},
  };
  int closedPort = 0;
  {
    RawServer gone;
    closedPort = gone.Port();
  }
  SiteServer site;
  for (const ErrorRow& row : rows) {
    SCOPED_TRACE(row.name);
    Request request;
    request.url = row.path == "{closed}" ? "http://127.0.0.1:" + std::to_string(closedPort) + "/n"
                                         : site.Url(row.path);
    request.limits.deadline = row.deadline;
    request.limits.bodyCap = row.bodyCap;
    const Reply reply = QCoro::waitFor(Fetch(request));
    EXPECT_EQ(reply.error, row.error);
    EXPECT_EQ(reply.body, row.body);
  }
}

TEST(Fetch, AFetchAlreadySupersededStartsNoExchange) {
  SiteServer site;
  std::stop_source newerQuery;
  newerQuery.request_stop();
  FetchOptions options;
  options.stop = newerQuery.get_token();
  EXPECT_EQ(QCoro::waitFor(FetchPage(site.Url("/page"), options)), "");
  Request request;
  request.url = site.Url("/page");
  request.limits.stop = newerQuery.get_token();
  EXPECT_EQ(QCoro::waitFor(Fetch(request)).error, FetchError::kSuperseded);
  EXPECT_EQ(site.Hits(), 0);
}

// The silent server would hold the wait for the whole deadline; the worker is told to stop and
// closes its connection.
TEST(Fetch, SupersededEndsTheWaitAndStopsTheWorker) {
  RawServer silent(RawServer::Mode::kSilent);
  std::stop_source newerQuery;
  QTimer::singleShot(200, [&newerQuery] { newerQuery.request_stop(); });
  Request request;
  request.url = silent.Url("/n");
  request.limits.stop = newerQuery.get_token();
  const auto started = std::chrono::steady_clock::now();
  const Reply reply = QCoro::waitFor(Fetch(request));
  EXPECT_LT(std::chrono::steady_clock::now() - started, kPromptly);
  EXPECT_EQ(reply.error, FetchError::kSuperseded);
  EXPECT_EQ(reply.body, "");
  while (silent.ClosedByClient() == 0 && std::chrono::steady_clock::now() - started < kPromptly) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  EXPECT_EQ(silent.ClosedByClient(), 1);
}

// A newer fetch of the same kind starts inside the older one's wait, as a query started from
// the window does. The older answer arrives first, while the newer one still waits, and is
// dropped; a fetch of another kind, and the newer one, both get their pages.
TEST(Fetch, TheNewestOfAKindWinsAndOtherKindsComplete) {
  SiteServer site;
  std::stop_source flowKind;  // as QueryState keeps one a kind
  const auto flowFetch = [&flowKind, &site](const std::string& path) {
    flowKind.request_stop();
    flowKind = std::stop_source();
    FetchOptions options;
    options.stop = flowKind.get_token();
    return QCoro::waitFor(FetchPage(site.Url(path), options));
  };
  Bytes newer = "unset";
  Bytes otherKind = "unset";
  QTimer::singleShot(50, [&] {
    QTimer::singleShot(50,
                       [&] { otherKind = QCoro::waitFor(FetchPage(site.Url("/delay?ms=300"))); });
    newer = flowFetch("/delay?ms=600");
  });
  const Bytes older = flowFetch("/delay?ms=150");
  EXPECT_EQ(older, "");
  EXPECT_EQ(newer, "late body 600");
  EXPECT_EQ(otherKind, "late body 300");
  // The dropped fetch's worker is done with it; nothing of it arrives later.
  QEventLoop later;
  QTimer::singleShot(300, &later, &QEventLoop::quit);
  later.exec();
  EXPECT_TRUE(QCoro::waitFor(FetchPage(site.Url("/page"))) == SiteServer::Page());
}

// Ending the process with workers still running must neither crash nor hang it.
void ExitWhenEmpty(const Bytes& body, const char* what) {
  if (!body.empty()) {
    std::fprintf(stderr, "%s returned a body\n", what);
    std::exit(1);
  }
}

TEST(FetchPageDeathTest, AbandoningEndsEveryWaitAndEveryLaterFetch) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        RawServer silent(RawServer::Mode::kSilent);
        SiteServer site;
        Bytes inner = "unset";
        QTimer::singleShot(50, [&] {
          inner = QCoro::waitFor(FetchPage(silent.Url("/inner")));
          ExitWhenEmpty(QCoro::waitFor(FetchPage(site.Url("/page"))), "a fetch after abandoning");
        });
        QTimer::singleShot(300, [] { AbandonAllFetches(); });
        const auto started = std::chrono::steady_clock::now();
        ExitWhenEmpty(QCoro::waitFor(FetchPage(silent.Url("/outer"))), "the outer fetch");
        ExitWhenEmpty(inner, "the inner fetch");
        ExitWhenEmpty(QCoro::waitFor(FetchPage(site.Url("/page"))), "a later fetch");
        if (site.Hits() != 0 || std::chrono::steady_clock::now() - started > kPromptly) {
          std::exit(2);
        }
        std::fprintf(stderr, "all fetches ended\n");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "all fetches ended");
}

// The quit reaches the waits through the application's own event loop, as in the program.
TEST(FetchPageDeathTest, QuittingTheApplicationEndsTheWaits) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        RawServer silent(RawServer::Mode::kSilent);
        SiteServer site;
        Bytes inner = "unset";
        Bytes outer = "unset";
        QTimer::singleShot(0, [&] {
          QTimer::singleShot(50, [&] { inner = QCoro::waitFor(FetchPage(silent.Url("/inner"))); });
          QTimer::singleShot(300, [] { QCoreApplication::quit(); });
          outer = QCoro::waitFor(FetchPage(silent.Url("/outer")));
          ExitWhenEmpty(QCoro::waitFor(FetchPage(site.Url("/page"))), "a fetch after quitting");
        });
        QCoreApplication::exec();
        ExitWhenEmpty(outer, "the outer fetch");
        ExitWhenEmpty(inner, "the inner fetch");
        if (site.Hits() != 0) std::exit(2);
        std::fprintf(stderr, "all fetches ended\n");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "all fetches ended");
}

}  // namespace
}  // namespace zembrin
