// SPDX-License-Identifier: GPL-3.0-or-later
// The live fetch layer's pacing with a clock that only moves when the fetcher waits: what is
// sent when, which header lines go with it, and what the window's status is told.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <deque>
#include <vector>

#include "sources/LiveFetch.h"
#include "tests/support/SteppedClock.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

using live::LiveService;

// Canned replies for the transport to return. kAnswer is the only one with a JSON body. kEmpty is
// a 200 with nothing in it, which the fetcher still backs off for, as the countdown test shows.
const Reply kAnswer{200, {}, "{}", FetchError::kNone};
const Reply kEmpty{200, {}, "", FetchError::kNone};
const Reply kDeadSite{0, {}, "", FetchError::kDeadSite};
const Reply kTimedOut{0, {}, "", FetchError::kTimedOut};
const Reply kBanned{403, {}, "<html>denied</html>", FetchError::kHttpStatus};

// One request as the transport received it, stamped with the clock's time when it was handed over,
// so the gap between two stamps is exactly what the pacer made it wait.
struct Sent {
  Text url;
  Text headerLines;
  LiveMillis at;
  std::size_t bodyCap;
};

class PacedFetcher : public ::testing::Test {
 protected:
  // The transport records each request, then answers with the next queued reply, or with a 200
  // "{}" once the queue is empty, so a test that queues nothing sees every fetch succeed.
  PacedFetcher()
      : fetcher(Hosts(), testing::SteppedClock(now, [this](LiveMillis ms) { Waited(ms); }),
                [this](Request request, ReplyDigest digest) -> QCoro::Task<Reply> {
                  sent.push_back({request.url, request.headerLines, now, request.limits.bodyCap});
                  Reply reply{200, {}, "{}", FetchError::kNone};
                  if (!answers.empty()) {
                    reply = answers.front();
                    answers.pop_front();
                  }
                  // The digest, when the fetcher passes one, sees the reply before the fetcher
                  // gets it back.
                  if (digest) digest(reply);
                  co_return reply;
                }) {
    // A positive back-off left becomes the back-off text; zero means the host is readable again
    // and becomes the reading status, which is how a success ends a pause in the status list.
    fetcher.SetStatusSink([this](LiveMillis backOffLeft) {
      statuses.push_back(backOffLeft > 0 ? BackOffStatus(backOffLeft) : LiveReadingStatus());
    });
  }

  static live::LiveHosts Hosts() {
    live::LiveHosts hosts;
    hosts.history = "http://history.test";
    hosts.push = "http://push.test";
    return hosts;
  }

  // Each wait slice is logged, then the hook runs, so a test can stop or abandon a request in the
  // middle of its wait.
  void Waited(LiveMillis ms) {
    waits.push_back(ms);
    if (onWait) onWait();
  }

  Bytes History(std::stop_token stop = {}) {
    return QCoro::waitFor(
        fetcher.Fetch(LiveService::kFlowHistory, "http://history.test/d", std::move(stop)));
  }
  Bytes Push() {
    return QCoro::waitFor(fetcher.Fetch(LiveService::kSectorFlow, "http://push.test/s"));
  }

  std::vector<LiveMillis> SentTimes() const {
    std::vector<LiveMillis> times;
    for (const Sent& s : sent) times.push_back(s.at);
    return times;
  }

  // The clock starts here and moves only when the fetcher waits, so each sent time reads as 50000
  // plus the waits before it.
  LiveMillis now = 50000;
  std::vector<LiveMillis> waits;
  std::function<void()> onWait;
  std::deque<Reply> answers;
  std::vector<Sent> sent;
  std::vector<Text> statuses;
  // Declared last because members initialize in declaration order: now and the containers the
  // constructor's lambdas use must exist before the fetcher is built.
  LiveFetcher fetcher;
};

TEST_F(PacedFetcher, ASecondRequestToOneHostWaitsItsTurn) {
  EXPECT_EQ(History(), "{}");
  EXPECT_EQ(History(), "{}");
  // The first fetch goes at once; the second to the same host is held until 1000 ms after it.
  EXPECT_EQ(SentTimes(), (std::vector<LiveMillis>{50000, 51000}));
  // The wait is cut into slices so that a closed window is noticed while it lasts.
  LiveMillis waited = 0;
  for (const LiveMillis ms : waits) waited += ms;
  EXPECT_EQ(waited, 1000);
  // Spacing alone is no back-off, so the window is told nothing.
  EXPECT_TRUE(statuses.empty());
}

TEST_F(PacedFetcher, RequestsToDifferentHostsDoNotWaitForEachOther) {
  History();
  Push();
  EXPECT_EQ(SentTimes(), (std::vector<LiveMillis>{50000, 50000}));
  // Each host is paced on its own, so the push request goes at 50000 with no wait at all.
  EXPECT_TRUE(waits.empty());
}

TEST_F(PacedFetcher, AFailureBacksTheHostOffAndTheStatusSaysSo) {
  answers = {kDeadSite, kBanned, kAnswer};
  EXPECT_EQ(History(), "");
  EXPECT_EQ(statuses.back(), Gbk(u8"实时源 退避 2 秒"));
  // Sent 2 s after the failure; a ban's error page is no answer either: 4 s now.
  EXPECT_EQ(History(), "");
  EXPECT_EQ(statuses.back(), Gbk(u8"实时源 退避 4 秒"));
  EXPECT_EQ(History(), "{}");
  EXPECT_EQ(statuses.back(), LiveReadingStatus());
  History();  // after a success only the spacing is left
  // Traced: the dead site at 50000 pauses the host 2 s, so the ban goes at 52000 and doubles the
  // pause to 4 s. The success goes at 56000, and the last fetch keeps only the 1 s spacing, 57000.
  EXPECT_EQ(SentTimes(), (std::vector<LiveMillis>{50000, 52000, 56000, 57000}));
  // The other host was never paused.
  const LiveMillis before = now;
  Push();
  EXPECT_EQ(sent.back().at, before);
}

TEST_F(PacedFetcher, TheStatusCountsTheBackOffDownWhileARequestWaits) {
  answers = {kEmpty};
  History();
  History();
  // The failure reports 2 s, the waiting request reports 1 s as the countdown passes, and the
  // success after it reports reading again.
  EXPECT_EQ(statuses, (std::vector<Text>{Gbk(u8"实时源 退避 2 秒"), Gbk(u8"实时源 退避 1 秒"),
                                         LiveReadingStatus()}));
}

TEST_F(PacedFetcher, TheBackOffStopsGrowingAtAMinute) {
  // Error pages, not drops: three time-outs in a row would rest the host instead.
  answers = std::deque<Reply>(8, kBanned);
  for (int i = 0; i < 8; ++i) History();
  // The pause doubles 2, 4, 8, 16, 32 and would reach 64 at the sixth ban, which is held at 60;
  // the last two bans leave it there.
  EXPECT_EQ(statuses.back(), Gbk(u8"实时源 退避 60 秒"));
}

TEST_F(PacedFetcher, ARequestSupersededWhileItWaitsIsNeverSentAndGivesItsTurnBack) {
  History();
  std::stop_source newerQuery;
  onWait = [&] { newerQuery.request_stop(); };
  EXPECT_EQ(History(newerQuery.get_token()), "");
  // The stop arrives in the first wait slice, so the transport never sees the request.
  EXPECT_EQ(sent.size(), 1u);
  onWait = nullptr;
  // The superseded request waited 250 ms of its second; the next one takes its turn, not the
  // one after it.
  History();
  EXPECT_EQ(SentTimes(), (std::vector<LiveMillis>{50000, 51000}));
}

TEST_F(PacedFetcher, ASuccessBetweenFailuresStartsTheBackOffAgain) {
  answers = {kDeadSite, kTimedOut, kAnswer, kDeadSite};
  for (int i = 0; i < 4; ++i) History();
  // Dead site gives 2 s, time-out 4 s, the success resets the count, and the next dead site starts
  // over at 2 s rather than 8 s.
  EXPECT_EQ(statuses.back(), Gbk(u8"实时源 退避 2 秒"));
}

TEST_F(PacedFetcher, ABodyThatIsNoReplyOfTheServicePausesTheHostAndNoDataDoesNot) {
  const struct {
    const char* name;
    const char* body;
    bool paused;
  } rows[] = {
      {"a maintenance page", "<html>maintenance</html>", true},
      {"a cut reply", "{\"data\":{\"klines\":[", true},
      {"a reply without data", "{\"rc\":0,\"data\":null}", false},
  };
  // A reader that never finds data; the unary plus turns the captureless lambda into a plain
  // function pointer for Read.
  const auto noData = [](std::string_view) -> std::optional<int> { return std::nullopt; };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    statuses.clear();
    // The row's body answers the Read; kAnswer is kept for the History call that ends the row.
    answers = {Reply{200, {}, row.body, FetchError::kNone}, kAnswer};
    const LiveAnswer<int> answer = QCoro::waitFor(
        fetcher.Read<int>(LiveService::kFlowHistory, Text("http://history.test/d"), {}, +noData));
    EXPECT_TRUE(answer.arrived);
    EXPECT_FALSE(answer.value);
    // Paused rows report exactly one 2 s back-off; the reply without data reports nothing at all.
    EXPECT_EQ(statuses == std::vector<Text>{Gbk(u8"实时源 退避 2 秒")}, row.paused);
    History();  // a success ends any pause before the next row
  }
}

TEST_F(PacedFetcher, AFetchCutShortByTheCallerDoesNotPauseTheHost) {
  answers = {Reply{0, {}, "", FetchError::kSuperseded}, Reply{0, {}, "", FetchError::kAbandoned}};
  EXPECT_EQ(History(), "");
  EXPECT_EQ(History(), "");
  EXPECT_TRUE(statuses.empty());
  // Neither error pauses the host, yet the second fetch still keeps the 1000 ms spacing after the
  // first.
  EXPECT_EQ(SentTimes(), (std::vector<LiveMillis>{50000, 51000}));
}

TEST_F(PacedFetcher, AnAbandonedFetcherEndsItsWaitAndSendsNothing) {
  History();
  onWait = [&] { fetcher.Abandon(); };
  EXPECT_EQ(History(), "");
  // Abandoning ends the wait after its first slice, and the request is never sent.
  EXPECT_EQ(waits.size(), 1u);
  onWait = nullptr;
  // The abandoned fetcher refuses the other host too, though no wait was pending there.
  EXPECT_EQ(Push(), "");
  EXPECT_EQ(sent.size(), 1u);
}

TEST_F(PacedFetcher, EachServiceSendsItsOwnHeaderLinesAndTakesARepliesWorth) {
  constexpr std::size_t kQuoteLine = 64 * 1024;
  constexpr std::size_t kJson = 1024 * 1024;
  const struct {
    const char* name;
    LiveService service;
    bool referer;
    std::size_t bodyCap;
  } rows[] = {
      {"daily flow", LiveService::kFlowHistory, false, kJson},
      {"quote station 1", LiveService::kQuoteStation1, false, kQuoteLine},
      {"quote station 2", LiveService::kQuoteStation2, true, kQuoteLine},
      {"holder classes", LiveService::kHolderClasses, false, kJson},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    QCoro::waitFor(fetcher.Fetch(row.service, "http://x.test/"));
    const Text& lines = sent.back().headerLines;
    EXPECT_NE(lines.find("User-Agent: Mozilla/5.0"), Text::npos);
    // Only quote station 2's requests carry the Referer line, while every service sends the
    // User-Agent.
    EXPECT_EQ(lines.find("Referer: https://finance.sina.com.cn/") != Text::npos, row.referer);
    // Quote stations are capped at 64 KiB a reply, the JSON services at 1 MiB.
    EXPECT_EQ(sent.back().bodyCap, row.bodyCap);
  }
}

}  // namespace
}  // namespace zembrin

namespace zembrin {
namespace {

TEST(LiveBaseOf, MovesAServiceWhereTheSettingSays) {
  const struct {
    const char* value;
    std::optional<Text> base;
  } rows[] = {
      {"127.0.0.1:8650", "http://127.0.0.1:8650"},
      {"quotes.example", "http://quotes.example"},
      {"https://push2.example", "https://push2.example"},
      {"http://[::1]:8650", "http://[::1]:8650"},
      {"[::1]:8650", "http://[::1]:8650"},
      {"host:abc", std::nullopt},
      {"host:8650/path", std::nullopt},
      {"ftp://host", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.value);
    EXPECT_EQ(LiveBaseOf(row.value), row.base);
  }
}

}  // namespace
}  // namespace zembrin
