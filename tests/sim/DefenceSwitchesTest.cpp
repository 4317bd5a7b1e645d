// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator's switches for the live source's defences, over HTTP: the answers without data
// of the push services, the mirror told apart by the name asked for, and the log of requests
// that a benchmark counts.
#include <gtest/gtest.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "sim/RequestLog.h"
#include "sim/SimServer.h"

namespace zembrin::sim {
namespace {

// Daily flow path of stock 1.600000 on the history service. With the default Host it reaches the
// live history site; under a mirror name it reaches the mirror. The log test expects it logged
// without its query.
const std::string kDayFlow =
    "/api/qt/stock/fflow/daykline/get?lmt=0&klt=101&secid=1.600000&fields1=f1,f2,f3,f7"
    "&fields2=f51,f52,f53,f54,f55,f56,f57,f58,f59,f60,f61,f62,f63,f64,f65";
// A board ranking of the push service. The mirror test uses it to show that the mirror also
// answers the push host's paths, and that its faults stay off the direct push site.
const std::string kRanking =
    "/api/qt/clist/get?pn=1&pz=100&po=1&np=1&fltt=2&invt=2&fid=f62&fs=m:90+t:2&fields=f12,f14";
// A report path. Its answer must keep code 0 under a mirror name even while the mirror holds a
// norows fault.
const std::string kReport =
    "/api/data/v1/get?reportName=RPT_HOLDERNUM_DET&columns=ALL"
    "&filter=(SECURITY_CODE=%22600000%22)&pageSize=50&pageNumber=1";

class DefenceSwitches : public ::testing::Test {
 protected:
  // Start must give a positive value before any request is sent; otherwise the test stops here
  // instead of failing on every connection.
  void SetUp() override { ASSERT_GT(server.Start(), 0); }

  // The JSON the simulator gives for `path` when asked at `host` (its name, on its port).
  nlohmann::json Json(const std::string& path, const std::string& host = "127.0.0.1") {
    // The client always connects to the loopback address. Only the Host header below carries the
    // name, and the server tells the mirror from the other sites by that name alone.
    httplib::Client client("127.0.0.1", server.Port());
    const httplib::Headers headers{{"Host", host + ":" + std::to_string(server.Port())}};
    const auto result = client.Get(path.c_str(), headers);
    // A failed request returns a JSON string, not an object, so no check on its rc or data can
    // pass.
    if (!result) return "no answer";
    // Parsing with exceptions off turns a body that is not JSON into a discarded value instead of
    // throwing.
    return nlohmann::json::parse(result->body, nullptr, false);
  }

  // Declared before server so it is set before the lambda that reads it through this can run. The
  // server reads it on each request, so a test moves time by assigning to it.
  long long clock = 1000;
  SimServer server{SimOptions{"2026-12-11", "15:30", [this] { return clock; }}};
};

// Counts the data rows of a reply: klines for the flow services, diff for the rankings. Null or
// missing data counts as 0, so refused, norows and nodata all read as 0.
std::size_t Rows(const nlohmann::json& reply) {
  const auto& data = reply["data"];
  if (!data.is_object()) return 0;
  for (const char* list : {"klines", "diff"}) {
    if (data.contains(list)) return data[list].size();
  }
  return 0;
}

TEST_F(DefenceSwitches, ThePushServicesAnswerWithoutDataOnDemand) {
  const struct {
    const char* site;
    const char* kind;
    std::string path;
    long long rc;
    bool dataNull;
  } cases[] = {
      {"livehistory", "refused", kDayFlow, 102, true},
      {"livehistory", "norows", kDayFlow, 0, false},
      {"livehistory", "nodata", kDayFlow, 0, true},
      {"livepush", "refused", kRanking, 102, true},
      {"livepush", "norows", kRanking, 0, false},
  };
  // Each case sets one fault and checks the reply, then clears all faults and asks again. The
  // second answer must have rows again, so ClearFaults must end every fault.
  for (const auto& row : cases) {
    SCOPED_TRACE(std::string(row.site) + " " + row.kind);
    ASSERT_TRUE(server.SetFault(row.site, row.kind));
    const nlohmann::json reply = Json(row.path);
    // refused gives rc 102 with null data; norows keeps rc 0 and a data object with no rows;
    // nodata keeps rc 0 with null data.
    EXPECT_EQ(reply["rc"], row.rc);
    EXPECT_EQ(reply["data"].is_null(), row.dataNull);
    EXPECT_EQ(Rows(reply), 0u);
    server.ClearFaults();
    EXPECT_GT(Rows(Json(row.path)), 0u) << "cleared";
  }
  // Only the push services speak this way.
  EXPECT_FALSE(server.SetFault("livereports", "refused"));
  EXPECT_FALSE(server.SetFault("livequote1", "norows"));
  EXPECT_FALSE(server.SetFault("history", "refused"));
}

TEST_F(DefenceSwitches, TheMirrorIsTheNameAskedForAndFailsOnItsOwn) {
  for (const char* mirror : {"localhost", "push2delay.eastmoney.com", "LOCALHOST"}) {
    SCOPED_TRACE(mirror);
    // A nodata fault on livehistory empties the direct answer, yet the mirror still gives its full
    // rows (120 here). A livemirror fault in turn reaches only mirror requests.
    ASSERT_TRUE(server.SetFault("livehistory", "nodata"));
    EXPECT_TRUE(Json(kDayFlow)["data"].is_null());
    EXPECT_EQ(Rows(Json(kDayFlow, mirror)), 120u);
    ASSERT_TRUE(server.SetFault("livemirror", "refused"));
    EXPECT_EQ(Json(kDayFlow, mirror)["rc"], 102);
    server.ClearFaults();
    EXPECT_EQ(Rows(Json(kDayFlow, mirror)), 120u);
    // The mirror serves the push host's paths too, and only the push and history services.
    ASSERT_TRUE(server.SetFault("livemirror", "norows"));
    EXPECT_EQ(Rows(Json(kRanking, mirror)), 0u);
    EXPECT_GT(Rows(Json(kRanking)), 0u);
    EXPECT_EQ(Json(kReport, mirror)["code"], 0) << "the data centre at any name";
    server.ClearFaults();
  }
}

// Every entry must carry the clock value read at its own request. The three page requests are made
// at 1000, 1999 and 2000.
TEST_F(DefenceSwitches, TheLogStampsEveryPageRequestOnItsClock) {
  Json(kDayFlow);
  clock = 1999;
  Json(kRanking, "localhost");
  clock = 2000;
  Json(kDayFlow);
  // A POST to the control path is not a page, so the log must stay at three entries.
  httplib::Client("127.0.0.1", server.Port()).Post("/__sim/fault");  // not a page
  const std::vector<LoggedRequest> log = server.RequestLog();
  ASSERT_EQ(log.size(), 3u);
  const std::string port = std::to_string(server.Port());
  EXPECT_EQ(log[0].millis, 1000);
  EXPECT_EQ(log[0].host, "127.0.0.1:" + port);
  EXPECT_EQ(log[0].site, "livehistory");
  // The logged path has no query string.
  EXPECT_EQ(log[0].path, "/api/qt/stock/fflow/daykline/get");
  EXPECT_EQ(log[1].host, "localhost:" + port);
  // A push path asked under localhost is logged under livemirror, not under the push site.
  EXPECT_EQ(log[1].site, "livemirror");
  EXPECT_EQ(log[2].millis, 2000);
  server.ClearRequestLog();
  EXPECT_TRUE(server.RequestLog().empty());
}

// Requests to one host count together when they are less than 1000 ms apart: 0 and 999 make 2,
// while 0, 1000 and 2000 never pair. In the burst, b at 5000, 5100 and 5200 make 3, and 6300 is
// 1100 after 5200, so it falls outside. With a tie at two in the out-of-order case, the expected
// host is a, whose pair comes earlier in time. An empty log gives 0 and an empty host.
TEST(BusiestSecond, CountsTheRequestsToOneHostInAnyWindowOfASecond) {
  const auto log = [](std::vector<std::pair<long long, const char*>> entries) {
    std::vector<LoggedRequest> requests;
    // Entries differ only in millis and host; the other fields are the same in all of them.
    for (const auto& [millis, host] : entries) requests.push_back({millis, host, "s", "/", ""});
    return requests;
  };
  const struct {
    const char* name;
    std::vector<LoggedRequest> log;
    int busiest;
    const char* host;
  } cases[] = {
      {"empty", {}, 0, ""},
      {"a second apart", log({{0, "a"}, {1000, "a"}, {2000, "a"}}), 1, "a"},
      {"just under a second", log({{0, "a"}, {999, "a"}}), 2, "a"},
      {"hosts apart", log({{0, "a"}, {10, "b"}, {20, "c"}}), 1, "a"},
      {"out of order", log({{1500, "b"}, {0, "a"}, {900, "b"}, {2400, "b"}, {100, "a"}}), 2, "a"},
      {"a burst", log({{0, "a"}, {5000, "b"}, {5100, "b"}, {5200, "b"}, {6300, "b"}}), 3, "b"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const BusiestSecond busiest = BusiestSecondOf(row.log);
    EXPECT_EQ(busiest.requests, row.busiest);
    EXPECT_EQ(busiest.host, row.host);
  }
}

// Adding ten entries past kMaxLoggedRequests, with millis 0, 1, 2 and so on, leaves exactly the
// bound. The oldest kept has millis 10, so the ten oldest were dropped first.
TEST(RequestLog, KeepsTheNewestWithinItsBound) {
  RequestLog log;
  for (std::size_t i = 0; i < kMaxLoggedRequests + 10; ++i) {
    log.Add({static_cast<long long>(i), "h", "s", "/", ""});
  }
  const std::vector<LoggedRequest> entries = log.Entries();
  ASSERT_EQ(entries.size(), kMaxLoggedRequests);
  EXPECT_EQ(entries.front().millis, 10);
}

}  // namespace
}  // namespace zembrin::sim
