// SPDX-License-Identifier: GPL-3.0-or-later
// The live fetcher's defences against the services' own: an answer without data taken to the
// mirror once, a host that keeps dropping the connection rested, a little chance in every gap,
// and the user's cookie sent to its own host alone. First against a stand-in transport and a
// clock that moves only when the fetcher waits, then end to end against the in-process simulator.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "live/Readers.h"
#include "live/ServiceUrls.h"
#include "sim/SimServer.h"
#include "sources/LiveFetch.h"
#include "tests/support/FormFixture.h"
#include "tests/support/LiveHostsAt.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/SteppedClock.h"
#include "text/Gbk.h"
#include "web/ReplyTape.h"
#include "web/SplitUrl.h"

namespace zembrin {
namespace {

using live::LiveService;

constexpr LiveMillis kStart = 50000;
// 2026-12-11 10:00:00 in China, when kStart is read.
constexpr long long kStartUnix = 1796954400;

const char* const kHistory = "http://history.test";
const char* const kPush = "http://push.test";
const char* const kMirror = "http://mirror.test";

live::LiveHosts Hosts() {
  live::LiveHosts hosts;
  hosts.history = kHistory;
  hosts.push = kPush;
  hosts.mirror = kMirror;
  hosts.reports = "http://reports.test";
  hosts.quote1 = "http://q1.test";
  return hosts;
}

Reply Json(std::string body) {
  return Reply{200, {}, std::move(body), FetchError::kNone};
}
const Reply kDays =
    Json(R"({"rc":0,"data":{"name":"X","klines":["2026-12-10,1,2,3,4,5,6,7,8,9,10,11,12"]}})");
const Reply kOtherDays =
    Json(R"({"rc":0,"data":{"name":"X","klines":["2026-12-09,1,2,3,4,5,6,7,8,9,10,11,12",)"
         R"("2026-12-10,1,2,3,4,5,6,7,8,9,10,11,12"]}})");
const Reply kNullData = Json(R"({"rc":0,"data":null})");
const Reply kRefused = Json(R"({"rc":102,"data":null})");
const Reply kNoRows = Json(R"({"rc":0,"data":{"name":"X","klines":[]}})");
const Reply kRefusedWithRows =
    Json(R"({"rc":3,"data":{"name":"X","klines":["2026-12-08,1,2,3,4,5,6,7,8,9,10,11,12"]}})");
const Reply kGarbage = Json("<html>busy</html>");
Reply Dropped() {
  Reply reply{0, {}, {}, FetchError::kDeadSite};
  reply.connected = true;
  return reply;
}
const Reply kRefusedConnection{0, {}, {}, FetchError::kDeadSite};
const Reply kTimedOut{0, {}, {}, FetchError::kTimedOut};

struct Sent {
  Text host;  // scheme and host, as the bases are written
  Text url;
  Text headerLines;
  LiveMillis at;
};

class DefendedFetcher : public ::testing::Test {
 protected:
  DefendedFetcher() { Make({}); }

  void Make(std::function<double()> random) {
    LiveClock clock{[this] { return now; },
                    [this](LiveMillis ms, std::stop_token) -> QCoro::Task<bool> {
                      now += ms;
                      co_return true;
                    },
                    [this] { return kStartUnix + (now - kStart) / 1000; }, std::move(random)};
    fetcher.emplace(Hosts(), std::move(clock),
                    [this](Request request, ReplyDigest digest) -> QCoro::Task<Reply> {
                      const Text host = JoinTexts("http://", UrlHost(request.url, true));
                      sent.push_back({host, request.url, request.headerLines, now});
                      std::deque<Reply>& queue = answers[host];
                      Reply reply = kDays;
                      if (!queue.empty()) {
                        reply = queue.front();
                        queue.pop_front();
                      }
                      if (digest) digest(reply);
                      co_return reply;
                    });
    fetcher->SetStatusSink([this](LiveMillis backOffLeft) {
      statuses.push_back(backOffLeft > 0 ? BackOffStatus(backOffLeft) : LiveReadingStatus());
    });
    fetcher->SetRestSink([this](std::optional<long long> until) {
      statuses.push_back(until ? RestStatus(*until) : Text("rest over"));
    });
  }

  LiveAnswer<live::FlowHistory> History() {
    return QCoro::waitFor(fetcher->Read(LiveService::kFlowHistory,
                                        JoinTexts(kHistory, "/api/qt/stock/fflow/daykline/get"), {},
                                        &live::ReadFlowHistory));
  }
  std::vector<Text> SentHosts() const {
    std::vector<Text> hosts;
    for (const Sent& s : sent) hosts.push_back(s.host);
    return hosts;
  }

  LiveMillis now = kStart;
  std::map<Text, std::deque<Reply>> answers;
  std::vector<Sent> sent;
  std::vector<Text> statuses;
  std::optional<LiveFetcher> fetcher;
};

TEST_F(DefendedFetcher, AnAnswerWithoutDataIsTakenToTheMirrorOnce) {
  const struct {
    const char* name;
    std::vector<Reply> own, mirror;
    std::vector<Text> asked;
    bool arrived;
    std::optional<std::size_t> days;  // nullopt: no value
  } cases[] = {
      {"data", {kDays}, {}, {kHistory}, true, 1},
      {"data null", {kNullData}, {kOtherDays}, {kHistory, kMirror}, true, 2},
      {"a refusing code", {kRefused}, {kOtherDays}, {kHistory, kMirror}, true, 2},
      {"no rows", {kNoRows}, {kOtherDays}, {kHistory, kMirror}, true, 2},
      {"rows under a refusing code",
       {kRefusedWithRows},
       {kOtherDays},
       {kHistory, kMirror},
       true,
       2},
      {"both without data", {kNullData}, {kRefused}, {kHistory, kMirror}, true, std::nullopt},
      {"both without rows", {kNoRows}, {kNullData}, {kHistory, kMirror}, true, 0},
      {"rows under a refusing code beat none",
       {kRefusedWithRows},
       {kNoRows},
       {kHistory, kMirror},
       true,
       1},
      {"a mirror that answers garbage",
       {kNullData},
       {kGarbage, kDays},
       {kHistory, kMirror},
       true,
       std::nullopt},
      {"a mirror that drops", {kNullData}, {Dropped()}, {kHistory, kMirror}, true, std::nullopt},
      {"a failure is no empty answer",
       {kRefusedConnection},
       {kDays},
       {kHistory},
       false,
       std::nullopt},
      // A body that came is an answer that arrived, unread: the host failed all the same.
      {"garbage is no empty answer", {kGarbage}, {kDays}, {kHistory}, true, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sent.clear();
    statuses.clear();
    Make({});
    answers[kHistory] = {c.own.begin(), c.own.end()};
    answers[kMirror] = {c.mirror.begin(), c.mirror.end()};
    const LiveAnswer<live::FlowHistory> answer = History();
    EXPECT_EQ(SentHosts(), c.asked);
    EXPECT_EQ(answer.arrived, c.arrived);
    EXPECT_EQ(answer.value.has_value(), c.days.has_value());
    if (answer.value && c.days) {
      EXPECT_EQ(answer.value->days.size(), *c.days);
    }
    // The mirror's path and query are the service's own.
    if (sent.size() == 2) {
      EXPECT_EQ(sent[1].url, JoinTexts(kMirror, "/api/qt/stock/fflow/daykline/get"));
    }
  }
}

TEST_F(DefendedFetcher, AnswersWithoutDataPauseNoHost) {
  answers[kHistory] = {kNullData, kNoRows};
  answers[kMirror] = {kRefused, kNullData};
  History();
  History();
  // Each host a second after its last request: no back-off, and nothing for the status.
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[2].at - sent[0].at, 1000);
  EXPECT_EQ(sent[3].at - sent[1].at, 1000);
  EXPECT_TRUE(statuses.empty());
  // A mirror that answers garbage is paused as its own host would be, and not preferred.
  answers[kHistory] = {kNullData, kDays};
  answers[kMirror] = {kGarbage};
  History();
  EXPECT_EQ(statuses, std::vector<Text>{BackOffStatus(live::HostPacer::kFirstBackOff)});
  History();
  EXPECT_EQ(sent.back().host, kHistory);
  EXPECT_EQ(sent.size(), 7u);
}

TEST_F(DefendedFetcher, TheMirrorIsAskedFirstForAWhileAfterItAnswered) {
  answers[kHistory] = {kNullData};
  History();
  ASSERT_EQ(SentHosts(), (std::vector<Text>{kHistory, kMirror}));
  // The mirror first now, and alone while it answers.
  now += 60 * 1000;
  History();
  now += kMirrorFirstFor - 2 * 60 * 1000;
  History();
  EXPECT_EQ(SentHosts(), (std::vector<Text>{kHistory, kMirror, kMirror, kMirror}));
  // Once the while is over, the service's own host again.
  now += 2 * 60 * 1000;
  History();
  EXPECT_EQ(sent.back().host, kHistory);
  EXPECT_EQ(sent.size(), 5u);
}

TEST_F(DefendedFetcher, APreferredMirrorThatFailsOrHasNoDataGivesWayAgain) {
  // Without data at the mirror, the own host is asked, and answering ends the preference.
  answers[kHistory] = {kNullData, kDays, kDays};
  answers[kMirror] = {kDays, kNoRows};
  History();
  const LiveAnswer<live::FlowHistory> second = History();
  ASSERT_TRUE(second.value);
  EXPECT_EQ(second.value->days.size(), 1u);
  History();
  EXPECT_EQ(SentHosts(), (std::vector<Text>{kHistory, kMirror, kMirror, kHistory, kHistory}));

  // A preferred mirror that fails is a failed fetch, and the own host comes first again.
  sent.clear();
  Make({});
  answers[kHistory] = {kNullData};
  answers[kMirror] = {kDays, kRefusedConnection};
  History();
  EXPECT_FALSE(History().arrived);
  History();
  EXPECT_EQ(SentHosts(), (std::vector<Text>{kHistory, kMirror, kMirror, kHistory}));
}

TEST_F(DefendedFetcher, OnlyServicesWithAMirrorAndRowsToExpectAreTakenThere) {
  const auto read = [this]<class Value>(LiveService service, const char* base,
                                        std::optional<Value> (*reader)(std::string_view)) {
    return QCoro::waitFor(fetcher->Read(service, JoinTexts(base, "/x"), {}, reader)).arrived;
  };
  // No minute has been traded before the open: an intraday answer without rows is an answer.
  answers[kPush] = {kNoRows, kNullData};
  EXPECT_TRUE(read(LiveService::kFlowMinutes, kPush, &live::ReadFlowMinutes));
  EXPECT_EQ(SentHosts(), std::vector<Text>{kPush});
  EXPECT_TRUE(read(LiveService::kFlowMinutes, kPush, &live::ReadFlowMinutes));
  EXPECT_EQ(SentHosts(), (std::vector<Text>{kPush, kPush, kMirror}));
  // An address on another base than the service's own has no mirror either.
  sent.clear();
  answers["http://elsewhere.test"] = {kNullData};
  EXPECT_TRUE(read(LiveService::kSecurityList, "http://elsewhere.test", &live::ReadSecurityPage));
  EXPECT_EQ(SentHosts(), std::vector<Text>{"http://elsewhere.test"});
  // The data centre has no mirror: its empty answer stands.
  sent.clear();
  answers["http://reports.test"] = {Json(R"({"result":null,"success":false,"code":9201})")};
  EXPECT_TRUE(read(LiveService::kHolderCounts, "http://reports.test", &live::ReadHolderCounts));
  EXPECT_EQ(SentHosts(), std::vector<Text>{"http://reports.test"});
}

TEST_F(DefendedFetcher, AHostThatKeepsDroppingTheConnectionRests) {
  const struct {
    const char* name;
    std::vector<Reply> replies;
    bool rests;
  } cases[] = {
      {"three drops", {Dropped(), Dropped(), Dropped()}, true},
      {"three time-outs", {kTimedOut, kTimedOut, kTimedOut}, true},
      {"drops and time-outs", {Dropped(), kTimedOut, Dropped()}, true},
      {"refused connections are the network's, not a ban",
       {kRefusedConnection, kRefusedConnection, kRefusedConnection},
       false},
      {"an error page breaks the row", {Dropped(), Dropped(), kGarbage, Dropped()}, false},
      {"an answer breaks the row", {Dropped(), Dropped(), kDays, Dropped()}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sent.clear();
    statuses.clear();
    now = kStart;
    Make({});
    answers[kHistory] = {c.replies.begin(), c.replies.end()};
    for (std::size_t i = 0; i < c.replies.size(); ++i) History();
    const std::size_t before = sent.size();
    const LiveAnswer<live::FlowHistory> next = History();
    // A resting host is not asked at all; the query gets a failed fetch at once.
    EXPECT_EQ(sent.size(), before + (c.rests ? 0 : 1));
    EXPECT_EQ(next.arrived, !c.rests);
    const bool told = std::any_of(statuses.begin(), statuses.end(), [](const Text& status) {
      return status.find(Gbk(u8"暂停至")) != Text::npos;
    });
    EXPECT_EQ(told, c.rests);
  }
}

TEST_F(DefendedFetcher, TheStatusNamesTheChinaTimeARestingHostIsAskedAgain) {
  answers[kHistory] = {Dropped(), Dropped(), Dropped()};
  for (int i = 0; i < 3; ++i) History();
  // Dropped at 10:00:00, :02 and :06 (the back-off between); five minutes from the last.
  EXPECT_EQ(statuses.back(), Gbk(u8"实时源 暂停至 10:05"));
  // Other hosts are asked as before.
  QCoro::waitFor(fetcher->Fetch(LiveService::kSectorFlow, JoinTexts(kPush, "/s")));
  EXPECT_EQ(sent.back().host, kPush);
  // Asked again once the rest is over; the status lets go of it.
  now += live::HostPacer::kFirstRest;
  EXPECT_TRUE(History().arrived);
  EXPECT_EQ(sent.back().host, kHistory);
  EXPECT_EQ(std::vector<Text>(statuses.end() - 2, statuses.end()),
            (std::vector<Text>{LiveReadingStatus(), "rest over"}));
}

TEST_F(DefendedFetcher, JitterLengthensGapsButNeverBelowASecond) {
  auto state = std::make_shared<std::uint32_t>(7);
  Make([state] {
    *state = *state * 1664525u + 1013904223u;
    return static_cast<double>(*state >> 8) / static_cast<double>(1u << 24);
  });
  for (int i = 0; i < 40; ++i) History();
  std::map<Text, std::vector<LiveMillis>> byHost;
  for (const Sent& s : sent) byHost[s.host].push_back(s.at);
  int lengthened = 0;
  for (const auto& [host, times] : byHost) {
    for (std::size_t i = 1; i < times.size(); ++i) {
      const LiveMillis gap = times[i] - times[i - 1];
      EXPECT_GE(gap, live::HostPacer::kSpacing) << host << " " << i;
      EXPECT_LE(gap, live::HostPacer::kSpacing + live::HostPacer::kSpacingJitter);
      lengthened += gap > live::HostPacer::kSpacing ? 1 : 0;
    }
  }
  EXPECT_GT(lengthened, 20);
}

TEST_F(DefendedFetcher, ACookieGoesToItsOwnHostOnly) {
  const struct {
    const char* name;
    const char* file;
    std::map<Text, std::optional<Text>> expected;  // by host
  } cases[] = {
      {"own lines",
       "history.test h=1\nmirror.test m=2\n",
       {{kHistory, "h=1"}, {kMirror, "m=2"}, {kPush, std::nullopt}}},
      {"a star line for the others",
       "history.test h=1\n* any=3\n",
       {{kHistory, "h=1"}, {kMirror, "any=3"}, {kPush, "any=3"}}},
      {"none", "", {{kHistory, std::nullopt}, {kMirror, std::nullopt}, {kPush, std::nullopt}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sent.clear();
    Make({});
    fetcher->SetCookies(live::ParseCookies(c.file).cookies);
    answers[kHistory] = {kNullData};
    History();  // the own host and the mirror
    QCoro::waitFor(fetcher->Fetch(LiveService::kSectorFlow, JoinTexts(kPush, "/s")));
    ASSERT_EQ(sent.size(), 3u);
    for (const Sent& s : sent) {
      SCOPED_TRACE(s.host);
      const std::optional<Text>& cookie = c.expected.at(s.host);
      const std::size_t at = s.headerLines.find("Cookie: ");
      EXPECT_EQ(at != Text::npos, cookie.has_value());
      if (cookie) {
        EXPECT_EQ(s.headerLines.substr(at), JoinTexts("Cookie: ", *cookie, "\r\n"));
      }
    }
  }
}

// End to end: the simulator serves every service at 127.0.0.1 and the mirror at localhost.
class DefencesAgainstTheSimulator : public ::testing::Test {
 protected:
  DefencesAgainstTheSimulator() : simulator(sim::SimOptions{testing::kFixtureDate, "15:30"}) {}

  void SetUp() override {
    ASSERT_GT(simulator.Start(), 0);
    live::LiveHosts hosts = testing::LiveHostsAt(simulator.HostPort());
    hosts.mirror = "http://localhost:" + std::to_string(simulator.Port());
    // Another name, so that the pacer takes it for another host.
    hosts.quote1 = hosts.mirror;
    fetcher.emplace(hosts, testing::SteppedClock(now));
    fetcher->SetRestSink([this](std::optional<long long> until) { restedUntil = until; });
  }
  void TearDown() override { simulator.Stop(); }

  // A fetcher that has not asked anything yet.
  void Renew() {
    const live::LiveHosts hosts = fetcher->Hosts();
    fetcher.emplace(hosts, testing::SteppedClock(now));
  }
  void Fault(const char* site, const char* kind) {
    ASSERT_TRUE(simulator.SetFault(site, kind)) << site << " " << kind;
  }
  LiveAnswer<live::FlowHistory> History(const char* code = "600000") {
    const LiveService service = LiveService::kFlowHistory;
    return QCoro::waitFor(fetcher->Read(
        service, live::FlowHistoryUrl(fetcher->BaseOf(service), code), {}, &live::ReadFlowHistory));
  }
  // The hosts asked for the daily flow, in order.
  std::vector<std::string> HistoryHosts() const {
    std::vector<std::string> hosts;
    for (const sim::LoggedRequest& request : simulator.RequestLog()) {
      if (request.path == "/api/qt/stock/fflow/daykline/get") hosts.push_back(request.host);
    }
    return hosts;
  }

  sim::SimServer simulator;
  LiveMillis now = 0;
  std::optional<long long> restedUntil;
  std::optional<LiveFetcher> fetcher;
};

TEST_F(DefencesAgainstTheSimulator, TheMirrorAnswersWhileTheOwnHostGivesNothing) {
  const std::string own = simulator.HostPort();
  const std::string mirror = "localhost:" + std::to_string(simulator.Port());
  for (const char* kind : {"nodata", "refused", "norows"}) {
    SCOPED_TRACE(kind);
    simulator.ClearFaults();
    simulator.ClearRequestLog();
    Renew();
    Fault("livehistory", kind);
    const LiveAnswer<live::FlowHistory> answer = History();
    ASSERT_TRUE(answer.value);
    EXPECT_EQ(answer.value->days.size(), 120u);
    EXPECT_EQ(HistoryHosts(), (std::vector<std::string>{own, mirror}));
    History();
    EXPECT_EQ(HistoryHosts(), (std::vector<std::string>{own, mirror, mirror}));
  }
  // Both without data: the service's "no data", and no pause for either host: the next
  // request only waits out the second since the last.
  simulator.ClearFaults();
  simulator.ClearRequestLog();
  Renew();
  Fault("livehistory", "nodata");
  Fault("livemirror", "refused");
  const LiveMillis before = now;
  const LiveAnswer<live::FlowHistory> none = History();
  EXPECT_TRUE(none.arrived);
  EXPECT_FALSE(none.value);
  EXPECT_EQ(HistoryHosts(), (std::vector<std::string>{own, mirror}));
  EXPECT_EQ(now, before);
  History();
  EXPECT_EQ(now, before + live::HostPacer::kSpacing);
  EXPECT_EQ(HistoryHosts(), (std::vector<std::string>{own, mirror, own, mirror}));
}

TEST_F(DefencesAgainstTheSimulator, ThreeResetConnectionsRestTheHostAndItIsAskedNoMore) {
  Fault("livehistory", "reset");
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(History().arrived);
  ASSERT_TRUE(restedUntil);
  EXPECT_EQ(HistoryHosts().size(), 3u);
  simulator.ClearFaults();
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(History().arrived);
  EXPECT_EQ(HistoryHosts().size(), 3u) << "the resting host was asked";
  // Its neighbours on other hosts are not.
  EXPECT_TRUE(
      QCoro::waitFor(fetcher->Read(LiveService::kQuoteStation1,
                                   live::QuoteStation1Url(
                                       fetcher->BaseOf(LiveService::kQuoteStation1), "600000"),
                                   {}, &live::ReadQuoteStation1))
          .value);
}

// A server that keeps the Cookie lines it was sent, and one that sends every request on to it.
class CookieWitness : public ::testing::Test {
 protected:
  std::vector<std::string> received;  // "path cookie" per request
  testing::LoopbackServer target{[this](httplib::Server& server) {
    server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
      received.push_back(request.path + " " + request.get_header_value("Cookie"));
      response.set_content(R"({"rc":0,"data":{"name":"X","klines":[]}})", "application/json");
    });
  }};
  testing::LoopbackServer redirecting{[this](httplib::Server& server) {
    server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
      received.push_back("redirecting " + request.get_header_value("Cookie"));
      response.set_redirect(target.Url("/elsewhere"));
    });
  }};
  LiveMillis now = 0;
};

TEST_F(CookieWitness, NoCookieFollowsARedirectToAnotherHost) {
  live::LiveHosts hosts;
  hosts.history = "http://" + redirecting.HostPort();
  hosts.mirror.clear();
  LiveFetcher fetcher(hosts, testing::SteppedClock(now));
  fetcher.SetCookies(live::ParseCookies("127.0.0.1 sid=SECRET\n").cookies);
  QCoro::waitFor(fetcher.Fetch(LiveService::kFlowHistory, JoinTexts(hosts.history, "/d")));
  // Both servers are 127.0.0.1; another port is another host for the cookie's sake.
  EXPECT_EQ(received, (std::vector<std::string>{"redirecting sid=SECRET", "/elsewhere "}));
}

TEST_F(CookieWitness, ARecordedRunKeepsNoCookie) {
  std::string pattern = ::testing::TempDir() + "zembrin-cookie-tape-XXXXXX";
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string folder = pattern;
  std::string why;
  std::shared_ptr<ReplyTape> tape = RecordingTape(folder, &why);
  ASSERT_TRUE(tape) << why;
  SetReplyTape(tape);
  live::LiveHosts hosts;
  hosts.history = "http://" + target.HostPort();
  LiveFetcher fetcher(hosts, testing::SteppedClock(now));
  fetcher.SetCookies(live::ParseCookies("* sid=SECRET-COOKIE\n").cookies);
  QCoro::waitFor(fetcher.Fetch(LiveService::kFlowHistory, JoinTexts(hosts.history, "/d")));
  SetReplyTape(nullptr);
  ASSERT_EQ(received, std::vector<std::string>{"/d sid=SECRET-COOKIE"});
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str().find("SECRET"), std::string::npos) << entry.path();
    ++files;
  }
  EXPECT_EQ(files, 1);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zembrin
