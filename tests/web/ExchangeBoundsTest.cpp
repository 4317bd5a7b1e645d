// SPDX-License-Identifier: GPL-3.0-or-later
// The bounds of one exchange: what a site can make the client read, follow or wait for.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "tests/web/Exchange.h"
#include "tests/web/TestServers.h"
#include "web/CappedBody.h"

namespace zembrin {
namespace {

using namespace std::chrono_literals;
using test::RawServer;
using test::RequestOf;
using test::SiteServer;

constexpr auto kPromptly = 20s;

struct PieceRow {
  const char* name;
  std::vector<std::size_t> pieces;
  std::size_t keptBytes;
  bool lastAccepted;
};

TEST(CappedBody, GrowsToItsCapAndNoFurther) {
  constexpr std::size_t kCap = 1000;
  const PieceRow rows[] = {
      {"one piece of exactly the cap", {kCap}, kCap, true},
      {"small pieces up to the cap", {300, 300, 300, 100}, kCap, true},
      {"the piece that would pass the cap is refused whole", {600, 401}, 600, false},
      {"nothing after the cap is reached", {kCap, 1}, kCap, false},
      {"a single piece larger than the cap", {kCap + 1}, 0, false},
  };
  for (const PieceRow& row : rows) {
    SCOPED_TRACE(row.name);
    CappedBody body(kCap);
    bool accepted = true;
    for (const std::size_t piece : row.pieces) {
      accepted = body.Append(std::string(piece, 'b'));
      EXPECT_LE(body.Capacity(), kCap);
    }
    EXPECT_EQ(accepted, row.lastAccepted);
    EXPECT_EQ(body.Size(), row.keptBytes);
    EXPECT_EQ(body.Take(), std::string(row.keptBytes, 'b'));
  }
}

// Peak resident memory of this process in bytes, reset to the present use first when the
// kernel allows it, so that only what follows counts.
void ResetPeakMemory() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

std::size_t PeakMemory() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stoul(line.substr(6)) * 1024;
  }
  return 0;
}

std::size_t CurrentMemory() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stoul(line.substr(6)) * 1024;
  }
  return 0;
}

// How much the peak resident memory of the process grows during one exchange.
std::size_t PeakGrowth(const Request& request, Reply& reply) {
  ResetPeakMemory();
  const std::size_t before = CurrentMemory();
  reply = HttpRequest(request);
  const std::size_t peak = PeakMemory();
  return peak > before ? peak - before : 0;
}

// The yardstick is a page just under the cap, read whole: the endless body may cost about as
// much, plus a few caps of slack, since AddressSanitizer's quarantine keeps freed pieces from
// being reused and the allocator's peaks shift by a cap or so from run to run. Without a cap
// the body grows for as long as the deadline lets it, by hundreds of MB on loopback.
TEST(ExchangeBounds, AnEndlessBodyEndsAtTheCapWithMemoryNearIt) {
  constexpr std::size_t kSlackCaps = 4;
  SiteServer site;
  Reply reply;
  Request request = RequestOf({site.Url("/stream?n=" + std::to_string(kBodyCap - 1))});
  const std::size_t yardstick = PeakGrowth(request, reply);
  ASSERT_EQ(reply.error, FetchError::kNone);
  ASSERT_EQ(reply.body.size(), kBodyCap - 1);
  reply = {};

  request = RequestOf({site.Url("/endless")});
  request.limits.deadline = 10s;
  const std::size_t growth = PeakGrowth(request, reply);
  EXPECT_EQ(reply.error, FetchError::kBodyTooLarge);
  EXPECT_EQ(reply.body, "");
  EXPECT_EQ(reply.status, 200);
  EXPECT_LT(growth, yardstick + kSlackCaps * kBodyCap) << "yardstick " << yardstick;
}

struct CapRow {
  const char* name;
  const char* path;
  std::size_t cap;
  FetchError error;
  std::size_t bodyBytes;
};

TEST(ExchangeBounds, ABodyPastItsCapFailsLikeADeadSite) {
  const std::size_t page = SiteServer::Page().size();
  const CapRow rows[] = {
      {"announced length past the cap", "/page", page - 1, FetchError::kBodyTooLarge, 0},
      {"announced length exactly the cap", "/page", page, FetchError::kNone, page},
      {"a stream past the cap", "/endless", 100'000, FetchError::kBodyTooLarge, 0},
  };
  SiteServer site;
  for (const CapRow& row : rows) {
    SCOPED_TRACE(row.name);
    Request request = RequestOf({site.Url(row.path)});
    request.limits.bodyCap = row.cap;
    const Reply reply = HttpRequest(request);
    EXPECT_EQ(reply.error, row.error);
    EXPECT_EQ(reply.body.size(), row.bodyBytes);
  }
}

TEST(ExchangeBounds, TheDeadlineEndsAPageThatKeepsDripping) {
  SiteServer site;
  Request request = RequestOf({site.Url("/drip?n=100")});
  request.limits.deadline = 1s;
  const auto started = std::chrono::steady_clock::now();
  const Reply reply = HttpRequest(request);
  EXPECT_LT(std::chrono::steady_clock::now() - started, kPromptly);
  EXPECT_EQ(reply.error, FetchError::kTimedOut);
  EXPECT_EQ(reply.body, "");
}

struct RedirectRow {
  const char* name;
  std::string where;  // "{raw}" stands for the recording server's host and port
  FetchError error;
  int rawConnections;
};

// The recording server listens on the redirect's target port, so a connection would show.
TEST(ExchangeBounds, RedirectsGoOnlyToHttpAndHttps) {
  const RedirectRow rows[] = {
      {"ftp", "ftp://{raw}/pub/file", FetchError::kRefused, 0},
      {"a local file", "file:///etc/hostname", FetchError::kRefused, 0},
      {"gopher", "gopher://{raw}/1", FetchError::kRefused, 0},
      {"http elsewhere is followed", "http://{raw}/elsewhere", FetchError::kNone, 1},
  };
  SiteServer site;
  for (const RedirectRow& row : rows) {
    SCOPED_TRACE(row.name);
    RawServer raw;
    std::string where = row.where;
    const std::size_t at = where.find("{raw}");
    if (at != std::string::npos) {
      where.replace(at, 5, "127.0.0.1:" + std::to_string(raw.Port()));
    }
    const Reply reply = HttpRequest(RequestOf({site.Url("/to?where=" + where)}));
    EXPECT_EQ(reply.error, row.error);
    EXPECT_EQ(raw.Connections(), row.rawConnections);
    EXPECT_EQ(reply.body, row.rawConnections == 0 ? "" : std::string(RawServer::kAnswerBody));
  }
}

struct HopRow {
  int hops;
  FetchError error;
  std::string body;
  int requests;  // the first and every redirect followed
};

TEST(ExchangeBounds, AtMostTwentyRedirectsAreFollowed) {
  const HopRow rows[] = {
      {1, FetchError::kNone, "arrived", 2},
      {static_cast<int>(kMostRedirects), FetchError::kNone, "arrived", 21},
      {static_cast<int>(kMostRedirects) + 1, FetchError::kRefused, "", 21},
      {1000, FetchError::kRefused, "", 21},
  };
  for (const HopRow& row : rows) {
    SCOPED_TRACE(row.hops);
    SiteServer site;
    const Reply reply = HttpRequest(RequestOf({site.Url("/hop?n=" + std::to_string(row.hops))}));
    EXPECT_EQ(reply.error, row.error);
    EXPECT_EQ(reply.body, row.body);
    EXPECT_EQ(site.Hits(), row.requests);
  }
}

}  // namespace
}  // namespace zembrin
