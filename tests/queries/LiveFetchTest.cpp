// SPDX-License-Identifier: GPL-3.0-or-later
// The live fetch layer's pacing with a clock that only moves when the fetcher waits: what is
// sent when, which header lines go with it, and what the window's status is told.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "queries/LiveFetch.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

using live::LiveService;

// Replies the queued send hands back in order. Only a 200 with a body counts as an answer: kEmpty
// and kBanned pause the host like the transport errors do.
const Reply kAnswer{200, {}, "{}", FetchError::kNone};
const Reply kEmpty{200, {}, "", FetchError::kNone};
const Reply kDeadSite{0, {}, "", FetchError::kDeadSite};
const Reply kTimedOut{0, {}, "", FetchError::kTimedOut};
const Reply kBanned{403, {}, "<html>denied</html>", FetchError::kHttpStatus};

// One request as the send function saw it, stamped with the fake clock's time when it went out.
struct Sent {
  Text url;
  Text headerLines;
  LiveMillis at;
};

class PacedFetcher : public ::testing::Test {
 protected:
  // The fetcher reads `now` and waits through Wait, so time passes only while it waits. The send
  // hands back the next queued answer, or "{}" once the queue is empty. `fetcher` is declared last
  // so that every member these lambdas touch is already built.
  PacedFetcher()
      : fetcher(Hosts(), LiveClock{[this] { return now; }, [this](LiveMillis ms) { Wait(ms); }},
                [this](const Request& request) {
                  sent.push_back({request.url, request.headerLines, now});
                  Reply reply{200, {}, "{}", FetchError::kNone};
                  if (!answers.empty()) {
                    reply = answers.front();
                    answers.pop_front();
                  }
                  return reply;
                }) {
    fetcher.SetStatusSink([this](const Text& status) { statuses.push_back(status); });
  }

  static live::LiveHosts Hosts() {
    live::LiveHosts hosts;
    hosts.history = "http://history.test";
    hosts.push = "http://push.test";
    return hosts;
  }

  // onWait runs after the clock has moved, so a test can supersede or abandon a fetch partway
  // through a wait.
  void Wait(LiveMillis ms) {
    waits.push_back(ms);
    now += ms;
    if (onWait) onWait();
  }

  Bytes History() { return fetcher.Fetch(LiveService::kFlowHistory, "http://history.test/d"); }
  Bytes Push() { return fetcher.Fetch(LiveService::kSectorFlow, "http://push.test/s"); }

  std::vector<LiveMillis> SentTimes() const {
    std::vector<LiveMillis> times;
    for (const Sent& s : sent) times.push_back(s.at);
    return times;
  }

  // Starting at 50000 makes sent times read as offsets. For example, 51000 means one second after
  // the first request.
  LiveMillis now = 50000;
  std::vector<LiveMillis> waits;
  std::function<void()> onWait;
  std::deque<Reply> answers;
  std::vector<Sent> sent;
  std::vector<Text> statuses;
  LiveFetcher fetcher;
};

TEST_F(PacedFetcher, ASecondRequestToOneHostWaitsItsTurn) {
  EXPECT_EQ(History(), "{}");
  EXPECT_EQ(History(), "{}");
  EXPECT_EQ(SentTimes(), (std::vector<LiveMillis>{50000, 51000}));
  // The wait is cut into slices so that a closed window is noticed while it lasts.
  LiveMillis waited = 0;
  for (const LiveMillis ms : waits) waited += ms;
  EXPECT_EQ(waited, 1000);
  // Plain spacing between requests posts no status; only a back-off does.
  EXPECT_TRUE(statuses.empty());
}

TEST_F(PacedFetcher, RequestsToDifferentHostsDoNotWaitForEachOther) {
  History();
  Push();
  EXPECT_EQ(SentTimes(), (std::vector<LiveMillis>{50000, 50000}));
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
  // 50000 dead site, back off 2 s; 52000 ban, doubled to 4 s; 56000 answer, back-off cleared;
  // 57000 only the 1 s spacing.
  EXPECT_EQ(SentTimes(), (std::vector<LiveMillis>{50000, 52000, 56000, 57000}));
  // The other host was never paused.
  const LiveMillis before = now;
  Push();
  // The push host's pacer is separate, so it sends at once with no wait.
  EXPECT_EQ(sent.back().at, before);
}

TEST_F(PacedFetcher, TheStatusCountsTheBackOffDownWhileARequestWaits) {
  answers = {kEmpty};
  History();
  History();
  // The empty reply sets a 2 s back-off. During the second request's wait the status is told again
  // with 1 s left, then told it is reading once the wait is over.
  EXPECT_EQ(statuses, (std::vector<Text>{Gbk(u8"实时源 退避 2 秒"), Gbk(u8"实时源 退避 1 秒"),
                                         LiveReadingStatus()}));
}

TEST_F(PacedFetcher, TheBackOffStopsGrowingAtAMinute) {
  answers = std::deque<Reply>(8, kTimedOut);
  for (int i = 0; i < 8; ++i) History();
  // The back-off doubles each failure (2, 4, 8, ...), so eight timeouts would reach 256 s
  // uncapped. The status shows the 60 s ceiling instead.
  EXPECT_EQ(statuses.back(), Gbk(u8"实时源 退避 60 秒"));
}

TEST_F(PacedFetcher, ARequestSupersededWhileItWaitsIsNeverSent) {
  History();
  bool newerQuery = false;
  // The first slice of the wait flips the predicate that is passed as Fetch's third argument, so
  // the fetch gives up before sending.
  onWait = [&] { newerQuery = true; };
  EXPECT_EQ(
      fetcher.Fetch(LiveService::kFlowHistory, "http://history.test/d", [&] { return newerQuery; }),
      "");
  EXPECT_EQ(sent.size(), 1u);
}

TEST_F(PacedFetcher, AFetchCutShortByTheCallerDoesNotPauseTheHost) {
  // Errors the caller caused are not the site's fault: no status, and the second request keeps
  // plain 1 s spacing.
  answers = {Reply{0, {}, "", FetchError::kSuperseded}, Reply{0, {}, "", FetchError::kAbandoned}};
  EXPECT_EQ(History(), "");
  EXPECT_EQ(History(), "");
  EXPECT_TRUE(statuses.empty());
  EXPECT_EQ(SentTimes(), (std::vector<LiveMillis>{50000, 51000}));
}

TEST_F(PacedFetcher, AnAbandonedFetcherEndsItsWaitAndSendsNothing) {
  History();
  onWait = [&] { fetcher.Abandon(); };
  EXPECT_EQ(History(), "");
  // Abandoning ends the wait after its first slice.
  EXPECT_EQ(waits.size(), 1u);
  onWait = nullptr;
  // Abandonment lasts: even another host's fetch, which would not wait, returns nothing and sends
  // nothing.
  EXPECT_EQ(Push(), "");
  EXPECT_EQ(sent.size(), 1u);
}

TEST_F(PacedFetcher, EachServiceSendsItsOwnHeaderLines) {
  const struct {
    const char* name;
    LiveService service;
    bool referer;
  } rows[] = {
      {"daily flow", LiveService::kFlowHistory, false},
      {"quote station 1", LiveService::kQuoteStation1, false},
      {"quote station 2", LiveService::kQuoteStation2, true},
      {"holder classes", LiveService::kHolderClasses, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    fetcher.Fetch(row.service, "http://x.test/");
    const Text& lines = sent.back().headerLines;
    EXPECT_NE(lines.find("User-Agent: Mozilla/5.0"), Text::npos);
    // Every service sends a browser User-Agent, and of these four only quote station 2 adds the
    // Referer.
    EXPECT_EQ(lines.find("Referer: https://finance.sina.com.cn/") != Text::npos, row.referer);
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
