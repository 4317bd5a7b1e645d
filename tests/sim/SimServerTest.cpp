// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator over HTTP: every endpoint in GBK, the no-data answers, determinism and the
// faults of the control path.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "sim/SimServer.h"
#include "tests/sim/PageWalk.h"
#include "web/SiteSettings.h"

namespace zembrin::sim {
namespace {

using walk::AllGroups;
using walk::FlowRows;
using walk::Station2Cells;

// A function-local static, built once on first call, so every path builder reads the same default
// settings.
const SiteSettings& Defaults() {
  static const SiteSettings sites;
  return sites;
}

// The settings and the arguments are pasted into the query unescaped.
std::string BlogPath(const Text& uin, const Text& blogId) {
  const SiteSettings& s = Defaults();
  return "/cgi-bin/blognew/blog_output_data?uin=" + uin + "&blogid=" + blogId +
         "&imgdm=" + s.blogImgdm + "&bdm=" + s.blogBdm +
         "&mode=2&numperpage=15&blogseed=" + s.accountBlogSeed +
         "&property=GoRE&timestamp=" + s.accountTimestamp;
}

std::string AccountPath() {
  return BlogPath(Defaults().blogUin, Defaults().accountBlogId);
}
std::string UpdatePath() {
  return BlogPath(Defaults().blogUin, Defaults().updateBlogId);
}
std::string ForumPath() {
  return Defaults().forumBoard + "/msgview-1001700-6.html";
}

// Each test gets its own server fixed at 2026-12-11 15:30. SetUp fails the test when Start does
// not return a port.
class SimServerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_GT(server.Start(), 0); }

  // A new client per request, with a 20-second read timeout so a delay fault cannot hang the test.
  httplib::Result Get(const std::string& path) {
    httplib::Client client("127.0.0.1", server.Port());
    client.set_read_timeout(20, 0);
    return client.Get(path.c_str());
  }

  // A failed request gives "<no answer>" rather than "", so it cannot pass as the empty answer of
  // an "empty" fault.
  Text Body(const std::string& path) {
    auto result = Get(path);
    return result ? result->body : Text("<no answer>");
  }

  httplib::Result Post(const std::string& path, const std::string& body = "") {
    httplib::Client client("127.0.0.1", server.Port());
    client.set_read_timeout(20, 0);
    return client.Post(path.c_str(), body, "application/x-www-form-urlencoded");
  }

  // Sends the switch a POST with the settings in the query and an empty body. A status other than
  // the expected one reports the query and the server's reason.
  void Control(const std::string& query, int status = 200) {
    auto result = Post("/__sim/fault?" + query);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, status) << query << ": " << result->body;
  }

  // A bare POST to the switch returns the fault listing, such as "no faults\n" or "quote1: empty,
  // 2 more answers\n".
  Text Faults() {
    auto result = Post("/__sim/fault");
    return result ? result->body : Text("<no answer>");
  }

  SimServer server{SimOptions{"2026-12-11", "15:30"}};
};

// path is a function so that paths built from the settings are formed at run time. marker is UTF-8
// and is converted with Gbk before the search.
struct EndpointCase {
  const char* name;
  std::function<std::string()> path;
  const char* contentType;
  const char8_t* marker;
};

class EndpointTest : public SimServerTest, public ::testing::WithParamInterface<EndpointCase> {};

// The body must decode from GBK with no replacement character, and it must contain the marker in
// its GBK bytes.
TEST_P(EndpointTest, AnswersInGbkWithAGbkCharset) {
  const EndpointCase& c = GetParam();
  auto result = Get(c.path());
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  EXPECT_EQ(result->get_header_value("Content-Type"), c.contentType);
  EXPECT_TRUE(walk::IsReadableGbk(result->body));
  EXPECT_NE(FindText(result->body, Gbk(c.marker)), -1);
}

const std::string kHtml = "text/html; charset=GBK";

INSTANTIATE_TEST_SUITE_P(
    Sites, EndpointTest,
    ::testing::Values(
        EndpointCase{"History", [] { return std::string("/history/600000/5/1.html"); },
                     "text/html; charset=GBK", u8"浦发银行"},
        EndpointCase{"Realtime", [] { return std::string("/now/000001.html"); },
                     "text/html; charset=GBK", u8"平安银行"},
        EndpointCase{"Board", [] { return std::string("/board.html"); }, "text/html; charset=GBK",
                     u8"银行"},
        EndpointCase{
            "Quote1",
            [] { return std::string("/N_StockQuote.aspx?StockCode=000002&StockMarket=2"); },
            "text/plain; charset=GBK", u8"万科A"},
        EndpointCase{"Quote2",
                     [] {
                       return std::string(
                           "/scripts/quoteISAPI.dll?MFCISAPICommand=dghq&code=szag300750");
                     },
                     "text/html; charset=GBK", u8"宁德时代"},
        EndpointCase{"Clinic", [] { return std::string("/quote/html/zj/600519.html"); },
                     "text/html; charset=GBK", u8"贵州茅台"},
        EndpointCase{"Holders", [] { return std::string("/stockxview.aspx?stockcode=600000"); },
                     "text/html; charset=GBK", u8"散户数</b><br/>"},
        EndpointCase{"AccountPost", AccountPath, "text/html; charset=GBK", u8"|账户实盘开始|"},
        EndpointCase{"UpdatePost", UpdatePath, "text/html; charset=GBK", u8"|升级开始|V1.26|☆|"},
        EndpointCase{"WrongUin", [] { return BlogPath("42", Defaults().accountBlogId); },
                     "text/html; charset=GBK", u8"错误的QQ号码"},
        EndpointCase{"Forum", ForumPath, "text/html; charset=GBK", u8"|账户实盘结束|"}),
    walk::CaseName());

// Each site signals no data in its own way, so each row brings its own check.
struct NoDataCase {
  const char* name;
  const char* path;
  std::function<bool(const Text&)> isNoData;
};

class NoDataTest : public SimServerTest, public ::testing::WithParamInterface<NoDataCase> {};

TEST_P(NoDataTest, UnknownCodeGetsTheSitesOwnNoDataAnswer) {
  const Text body = Body(GetParam().path);
  EXPECT_TRUE(GetParam().isNoData(body)) << GbkToUtf8(body);
}

bool HasErrorImage(const Text& body) {
  return FindText(body, "error_02.gif") != -1;
}

// HistoryBadDays puts a non-number where the day count goes. Quote1WrongMarket asks for a known
// code under the other market number.
INSTANTIATE_TEST_SUITE_P(
    Sites, NoDataTest,
    ::testing::Values(
        NoDataCase{"History", "/history/123456/5/1.html", HasErrorImage},
        NoDataCase{"HistoryBadDays", "/history/600000/x/1.html", HasErrorImage},
        NoDataCase{"Realtime", "/now/12345a.html", HasErrorImage},
        NoDataCase{"Quote1", "/N_StockQuote.aspx?StockCode=123456&StockMarket=2",
                   [](const Text& b) { return CountOf(SplitText(b, ",")) != 17; }},
        NoDataCase{"Quote1WrongMarket", "/N_StockQuote.aspx?StockCode=600000&StockMarket=2",
                   [](const Text& b) { return CountOf(SplitText(b, ",")) != 17; }},
        NoDataCase{"Quote2", "/scripts/quoteISAPI.dll?MFCISAPICommand=dghq&code=szag123456",
                   [](const Text& b) { return Station2Cells(b).empty(); }},
        NoDataCase{"Clinic", "/quote/html/zj/123456.html",
                   [](const Text& b) { return AllGroups("<td>(.*?)</td>", b).size() < 5; }},
        NoDataCase{"Holders", "/stockxview.aspx?stockcode=123456",
                   [](const Text& b) {
                     return TextBetween(b, Gbk(u8"散户数</b><br/>"), "</td>").empty();
                   }}),
    walk::CaseName());

// Two servers fixed at the same date and clock must give byte-identical pages. A server three days
// later must differ on the realtime page.
TEST_F(SimServerTest, SameDateGivesTheSameBytesOnAnotherServer) {
  SimServer other(SimOptions{"2026-12-11", "15:30"});
  ASSERT_GT(other.Start(), 0);
  httplib::Client otherClient("127.0.0.1", other.Port());
  for (const std::string& path :
       {std::string("/history/600000/60/1.html"), std::string("/now/300750.html"),
        std::string("/board.html"), std::string("/stockxview.aspx?stockcode=000002"),
        AccountPath()}) {
    SCOPED_TRACE(path);
    auto theirs = otherClient.Get(path.c_str());
    ASSERT_TRUE(theirs);
    EXPECT_EQ(Body(path), theirs->body);
  }
  SimServer nextDay(SimOptions{"2026-12-14", "15:30"});
  ASSERT_GT(nextDay.Start(), 0);
  httplib::Client nextClient("127.0.0.1", nextDay.Port());
  auto next = nextClient.Get("/now/300750.html");
  ASSERT_TRUE(next);
  EXPECT_NE(Body("/now/300750.html"), next->body);
}

struct FaultCase {
  const char* name;
  const char* query;
  std::function<std::string()> path;
  std::function<bool(const Text&)> shows;
};

class FaultTest : public SimServerTest, public ::testing::WithParamInterface<FaultCase> {};

// The page must not show the fault before the switch. It must show it on two answers in a row,
// since no times= is given, and it must return to the exact normal bytes after clear=1.
TEST_P(FaultTest, ControlPathSwitchesTheFaultOnAndClearOffAgain) {
  const FaultCase& c = GetParam();
  const Text normal = Body(c.path());
  ASSERT_FALSE(c.shows(normal));
  Control(c.query);
  EXPECT_TRUE(c.shows(Body(c.path())));
  EXPECT_TRUE(c.shows(Body(c.path())));  // until cleared
  Control("clear=1");
  EXPECT_EQ(Body(c.path()), normal);
}

std::string Quote1Path() {
  return "/N_StockQuote.aspx?StockCode=600000&StockMarket=1";
}
// The lambda keeps only the pointer, which is safe here because every marker passed is a string
// literal.
std::function<bool(const Text&)> Contains(const char8_t* marker) {
  return [marker](const Text& body) { return FindText(body, Gbk(marker)) != -1; };
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FaultTest,
    ::testing::Values(
        FaultCase{"Empty", "site=now&kind=empty", [] { return std::string("/now/600000.html"); },
                  [](const Text& b) { return b.empty(); }},
        FaultCase{"Fields16", "site=quote1&kind=fields16", Quote1Path,
                  [](const Text& b) { return CountOf(SplitText(b, ",")) == 16; }},
        FaultCase{"Fields18", "site=quote1&kind=fields18", Quote1Path,
                  [](const Text& b) { return CountOf(SplitText(b, ",")) == 18; }},
        FaultCase{"SingleRow", "site=history&kind=single",
                  [] { return std::string("/history/600000/5/1.html"); },
                  [](const Text& b) { return FlowRows(b, false).size() == 1; }},
        FaultCase{"NoData", "site=clinic&kind=nodata",
                  [] { return std::string("/quote/html/zj/600000.html"); },
                  [](const Text& b) { return AllGroups("<td>(.*?)</td>", b).size() < 5; }},
        FaultCase{"NoAccount", "site=blog&kind=noaccount", AccountPath,
                  [](const Text& b) { return FindText(b, Gbk(u8"|账户实盘开始|")) == -1; }},
        FaultCase{"SwitchOff", "site=forum&kind=switchoff", ForumPath,
                  Contains(u8"|账户实盘开始|关|☆|")},
        FaultCase{"LaterVersion", "site=update&kind=laterversion", UpdatePath,
                  Contains(u8"|升级开始|V1.27|☆|")},
        FaultCase{"WrongUin", "site=blog&kind=wronguin", AccountPath, Contains(u8"错误的QQ号码")},
        FaultCase{"LiveBoard", "site=board&kind=live", [] { return std::string("/board.html"); },
                  Contains(u8"现成交量")}),
    walk::CaseName());

// Under the reset fault the client gets no result at all. Clearing with site=quote2 restores
// answers for that site.
TEST_F(SimServerTest, ResetFaultAbortsTheConnectionWithoutAnAnswer) {
  Control("site=quote2&kind=reset");
  auto result = Get("/scripts/quoteISAPI.dll?MFCISAPICommand=dghq&code=shag600000");
  EXPECT_FALSE(result);
  Control("site=quote2&clear=1");
  EXPECT_TRUE(Get("/scripts/quoteISAPI.dll?MFCISAPICommand=dghq&code=shag600000"));
}

// A delay changes only the timing: the body is still the normal one, and it comes no sooner than
// 300 ms.
TEST_F(SimServerTest, DelayFaultAnswersNormallyAfterThePause) {
  const Text normal = Body("/board.html");
  Control("site=board&kind=delay&ms=300");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Body("/board.html"), normal);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
}

// times=2 fails exactly the next two answers. The third is the full 17-field line again.
TEST_F(SimServerTest, TimesLimitsTheFaultToTheNextAnswers) {
  Control("site=quote1&kind=empty&times=2");
  EXPECT_EQ(Faults(), "quote1: empty, 2 more answers\n");
  EXPECT_TRUE(Body(Quote1Path()).empty());
  EXPECT_TRUE(Body(Quote1Path()).empty());
  EXPECT_EQ(CountOf(SplitText(Body(Quote1Path()), ",")), 17);
}

// site=all sets the fault on every site that offers the kind. The forum has no no-data answer, so
// under "nodata" it still answers with a body.
TEST_F(SimServerTest, AllSitesCanFailAtOnce) {
  Control("site=all&kind=empty");
  EXPECT_TRUE(Body("/board.html").empty());
  EXPECT_TRUE(Body(ForumPath()).empty());
  Control("clear=1");
  Control("site=all&kind=nodata");  // only the sites that have a no-data answer take it
  EXPECT_TRUE(HasErrorImage(Body("/now/600000.html")));
  EXPECT_FALSE(Body(ForumPath()).empty());
}

// The rejections are, in order: an unknown site, a kind the site does not offer, an unknown kind,
// a negative delay and a count of zero. The board answering normally afterwards shows that none of
// them took effect.
TEST_F(SimServerTest, ControlPathRejectsWhatItCannotDo) {
  Control("site=nowhere&kind=empty", 400);
  Control("site=history&kind=fields16", 400);
  Control("site=quote1&kind=bogus", 400);
  Control("site=board&kind=delay&ms=-5", 400);
  Control("site=board&kind=empty&times=0", 400);
  EXPECT_FALSE(Body("/board.html").empty());
}

// SetFault keeps the switch's rules: false for an unknown site or a kind the site does not offer.
TEST_F(SimServerTest, SetFaultDoesWhatTheControlPathDoes) {
  EXPECT_TRUE(server.SetFault("quote1", "fields16"));
  EXPECT_FALSE(server.SetFault("history", "fields16"));
  EXPECT_FALSE(server.SetFault("nowhere", "empty"));
  EXPECT_EQ(CountOf(SplitText(Body(Quote1Path()), ",")), 16);
  server.ClearFaults();
  EXPECT_EQ(CountOf(SplitText(Body(Quote1Path()), ",")), 17);
}

TEST_F(SimServerTest, UnknownPathIsNotFound) {
  auto result = Get("/no/such/page.html");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 404);
}

// A web page in any browser can make a GET to the local port; only a POST switches a fault.
TEST_F(SimServerTest, TheFaultSwitchTakesOnlyPost) {
  const Text normal = Body("/board.html");
  // A GET to the switch gets 405 with Allow: POST, and the listing shows that nothing was set.
  auto get = Get("/__sim/fault?site=board&kind=empty");
  ASSERT_TRUE(get);
  EXPECT_EQ(get->status, 405);
  EXPECT_EQ(get->get_header_value("Allow"), "POST");
  EXPECT_EQ(Body("/board.html"), normal) << "a GET switched the fault on";
  EXPECT_EQ(Faults(), "no faults\n");

  // Settings in a form body count like those in the query. times=1 empties only the next board
  // answer.
  auto form = Post("/__sim/fault", "site=board&kind=empty&times=1");
  ASSERT_TRUE(form);
  EXPECT_EQ(form->status, 200) << form->body;
  EXPECT_TRUE(Body("/board.html").empty()) << "the keys of a form body count as well";

  httplib::Client client("127.0.0.1", server.Port());
  // Each other method gets 405 and sets nothing.
  for (const char* method : {"PUT", "DELETE", "PATCH", "OPTIONS"}) {
    SCOPED_TRACE(method);
    httplib::Request request;
    request.method = method;
    request.path = "/__sim/fault?site=board&kind=empty";
    auto result = client.send(request);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 405);
  }
  EXPECT_EQ(Faults(), "no faults\n");
  // A POST to a page path is refused too, so pages answer only GET.
  auto pagePost = Post("/board.html");
  ASSERT_TRUE(pagePost);
  EXPECT_EQ(pagePost->status, 405);
}

TEST_F(SimServerTest, ALongBodyIsRefusedUnread) {
  // The pad alone is kMaxRequestBody bytes, so with its prefix the announced length is over the
  // limit and the answer is 413.
  const std::string tail(kMaxRequestBody, 'x');
  auto sized = Post("/__sim/fault", "site=board&kind=empty&pad=" + tail);
  ASSERT_TRUE(sized);
  EXPECT_EQ(sized->status, 413);

  // Chunked, so that no length announces it: up to 64 MiB in 64 KiB pieces.
  httplib::Client client("127.0.0.1", server.Port());
  client.set_read_timeout(20, 0);
  std::size_t sent = 0;
  const std::string piece = "site=board&kind=empty&pad=" + std::string(64 * 1024, 'y');
  auto chunked = client.Post(
      "/__sim/fault",
      [&](std::size_t, httplib::DataSink& sink) {
        // The provider stops after 64 MiB. A server that cuts the upload short makes sink.write
        // fail earlier and ends the loop.
        if (sent >= 64u * 1024 * 1024) {
          sink.done();
          return true;
        }
        sent += piece.size();
        return sink.write(piece.data(), piece.size());
      },
      "application/x-www-form-urlencoded");
  // The server may close the connection before any answer, so the status is checked only when a
  // result came back.
  if (chunked) {
    EXPECT_EQ(chunked->status, 413);
  }
  // The upload must stop well short of the 64 MiB cap, and no fault may have been set from its
  // body.
  EXPECT_LT(sent, 64u * 1024 * 1024) << "the server read the whole upload";
  EXPECT_EQ(Faults(), "no faults\n");
  EXPECT_FALSE(Body("/board.html").empty());
}

// The download link of the update post names the simulator's own address, whatever the client
// wrote into its Host header.
TEST_F(SimServerTest, TheUpdatePostIgnoresTheHostHeader) {
  // The laterversion fault is what makes the update post carry a download link.
  Control("site=update&kind=laterversion");
  httplib::Client client("127.0.0.1", server.Port());
  const httplib::Headers headers = {{"Host", "evil.example\"><img src=/dev/zero>"}};
  auto result = client.Get(UpdatePath().c_str(), headers);
  ASSERT_TRUE(result);
  // The link is built from the server's HostPort, and no part of the Host header may appear in the
  // body.
  EXPECT_NE(result->body.find("http://" + server.HostPort() + "/download/"), std::string::npos);
  EXPECT_EQ(result->body.find("evil.example"), std::string::npos);
}

// Every page worker waits out a delay; the switch still answers, before any of them has.
TEST_F(SimServerTest, TheFaultSwitchAnswersWhileEveryWorkerIsBusy) {
  // One delayed answer per page worker, each held for 60 seconds, so every worker is busy.
  Control("site=now&kind=delay&ms=60000&times=" + std::to_string(kPageWorkers));
  std::atomic<int> answered{0};
  std::vector<std::thread> clients;
  for (int i = 0; i < kPageWorkers; ++i) {
    // The port is captured by value; each client waits up to 120 seconds for its answer.
    clients.emplace_back([&, port = server.Port()] {
      httplib::Client client("127.0.0.1", port);
      client.set_read_timeout(120, 0);
      client.Get("/now/600000.html");
      ++answered;
    });
  }
  // Each delayed answer counts the fault off as it starts its pause.
  for (int i = 0; i < 2000 && Faults() != "no faults\n"; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(Faults(), "no faults\n");

  // The switch must answer within 10 seconds while no delayed page has answered yet.
  httplib::Client control("127.0.0.1", server.Port());
  control.set_read_timeout(10, 0);
  auto result = control.Post("/__sim/fault?site=quote1&kind=empty", "", "text/plain");
  ASSERT_TRUE(result) << "the switch did not answer while the workers were busy";
  EXPECT_EQ(result->status, 200);
  EXPECT_EQ(answered.load(), 0) << "the switch waited for a delayed answer";
  // Stopping first ends the 60-second pauses, so the client threads can be joined without waiting
  // them out.
  server.Stop();
  for (std::thread& client : clients) client.join();
}

TEST(SimServer, LoopbackHosts) {
  const struct {
    const char* host;
    bool loopback;
  } rows[] = {{"127.0.0.1", true}, {"127.1.2.3", true},  {"localhost", true},
              {"::1", true},       {"0.0.0.0", false},   {"192.168.1.5", false},
              {"::", false},       {"128.0.0.1", false}, {"example.com", false},
              {"", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.host);
    EXPECT_EQ(IsLoopbackHost(row.host), row.loopback);
  }
}

// The 100 ms sleep gives the request time to reach the delayed handler. Stop must return without
// waiting out the ten-minute pause, and the client thread then ends.
TEST(SimServer, StopDoesNotWaitForALongDelay) {
  SimServer server(SimOptions{"2026-12-11", "15:30"});
  ASSERT_GT(server.Start(), 0);
  ASSERT_TRUE(server.SetFault("now", "delay", 600000));
  std::thread client([port = server.Port()] {
    httplib::Client c("127.0.0.1", port);
    c.Get("/now/600000.html");
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  server.Stop();  // hangs here if the delay held the handler
  client.join();
}

// February 30 and 25:00 are refused with -1 from Start. A second server cannot bind a port the
// first holds, and HostPort reports the loopback address with the bound port.
TEST(SimServer, RefusesABadDateAndATakenPort) {
  SimServer badDate(SimOptions{"2026-02-30", ""});
  EXPECT_EQ(badDate.Start(), -1);
  SimServer badTime(SimOptions{"", "25:00"});
  EXPECT_EQ(badTime.Start(), -1);
  SimServer first;
  const int port = first.Start();
  ASSERT_GT(port, 0);
  SimServer second;
  EXPECT_EQ(second.Start(port), -1);
  EXPECT_EQ(first.HostPort(), "127.0.0.1:" + std::to_string(port));
}

// --- the levers -------------------------------------------------------------------------------

class LeverTest : public SimServerTest {
 protected:
  // Asks for 600000 and 000001 in one batch. The tests take row 0 as 600000 and row 1 as 000001.
  // Parsing runs with exceptions off.
  nlohmann::json Batch() {
    return nlohmann::json::parse(Body("/api/qt/ulist.np/get?secids=1.600000,0.000001"), nullptr,
                                 false)["data"]["diff"];
  }
  // Sends the lever switch a POST with the settings in the query; the expected status defaults to
  // 200.
  void Lever(const std::string& query, int status = 200) {
    auto result = Post("/__sim/lever?" + query);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, status) << query << ": " << result->body;
  }
};

TEST_F(LeverTest, MovesOneStocksBatchFiguresAndKeepsThemTogether) {
  const nlohmann::json before = Batch();
  ASSERT_EQ(before.size(), 2u);
  const Text quote1 = Body(Quote1Path());
  // The shift is how far the lever moves f62. If f62 were 20,000,000, the shift would be
  // 5,000,000, and f164 must rise by the same amount within 0.2.
  const double shift = 25000000.0 - before[0]["f62"].get<double>();
  Lever("code=600000&price=9.5&main=25000000");
  const nlohmann::json moved = Batch();
  ASSERT_EQ(moved.size(), 2u);
  const nlohmann::json& row = moved[0];
  EXPECT_DOUBLE_EQ(row["f2"].get<double>(), 9.5);
  // The day's change follows from the previous close the model had.
  const double previous = before[0]["f2"].get<double>() / (1 + before[0]["f3"].get<double>() / 100);
  EXPECT_NEAR(row["f3"].get<double>(), (9.5 / previous - 1) * 100, 0.05);
  EXPECT_DOUBLE_EQ(row["f62"].get<double>(), 25000000.0);
  EXPECT_NEAR(row["f62"].get<double>(), row["f66"].get<double>() + row["f72"].get<double>(), 0.11);
  // f66, f72, f78 and f84 must still sum to nearly zero after the move.
  EXPECT_NEAR(row["f66"].get<double>() + row["f72"].get<double>() + row["f78"].get<double>() +
                  row["f84"].get<double>(),
              0, 0.3);
  EXPECT_NEAR(row["f164"].get<double>(), before[0]["f164"].get<double>() + shift, 0.2);
  // The lever touches only 600000's batch row and no other page.
  EXPECT_EQ(moved[1], before[1]);         // the other stock is not moved
  EXPECT_EQ(Body(Quote1Path()), quote1);  // nor any other page
  // A figure not given stays; listing and clearing.
  Lever("code=600000&main=-1000");
  EXPECT_DOUBLE_EQ(Batch()[0]["f2"].get<double>(), 9.5);
  // The listing prints the price with two decimals and main with one.
  EXPECT_EQ(Post("/__sim/lever")->body, "600000 price 9.50 main -1000.0\n");
  Lever("code=600000&clear=1");
  // Clearing the code restores the exact batch from before any lever.
  EXPECT_EQ(Batch(), before);
  // SetLever with a price alone moves that stock's f2.
  EXPECT_TRUE(server.SetLever("000001", 12.0));
  EXPECT_DOUBLE_EQ(Batch()[1]["f2"].get<double>(), 12.0);
  server.ClearLevers();
  EXPECT_EQ(Post("/__sim/lever")->body, "no levers\n");
}

// The refused queries are, in order: an unknown code, a lever with no figure, a zero price, a
// price that is not a number, a price over 100000, a main of 1e13 and a main of nan. The empty
// listing at the end shows that none of them was stored.
TEST_F(LeverTest, RefusesWhatNoStockCouldShow) {
  for (const char* query :
       {"code=999999&price=10", "code=600000", "code=600000&price=0", "code=600000&price=abc",
        "code=600000&price=100001", "code=600000&main=1e13", "code=600000&main=nan"}) {
    SCOPED_TRACE(query);
    Lever(query, 400);
  }
  EXPECT_FALSE(server.SetLever("600000", -1.0));
  // A code of five digits is refused as well.
  EXPECT_FALSE(server.SetLever("12345", 10.0));
  // As with the fault switch, a GET to the lever gets 405.
  auto get = Get("/__sim/lever?code=600000&price=10");
  ASSERT_TRUE(get);
  EXPECT_EQ(get->status, 405);
  EXPECT_EQ(Post("/__sim/lever")->body, "no levers\n");
}

}  // namespace
}  // namespace zembrin::sim
