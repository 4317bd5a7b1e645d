// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/web/Exchange.h"
#include "tests/web/TestServers.h"

namespace zembrin {
namespace {

using namespace std::chrono_literals;
using test::Exchange;
using test::ExchangeInput;
using test::RawServer;
using test::SiteServer;

// Far above how long anything here may take when it works, far below the client bounds.
constexpr auto kPromptly = 20s;

// Compares only the first start.size() characters. A text shorter than start compares unequal on
// length, so the result is false without reading past its end.
bool StartsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

// The size check comes first so that text.size() - end.size() cannot wrap around to a huge offset
// when the text is shorter than the ending.
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A body is given with each method, so the refusal is checked even when there is something to
// write. No connection may be opened at all: the server counts zero, and the reply has no header
// text.
TEST(HttpRequest, OtherMethodsAreRefusedWithNothingSentOrWritten) {
  for (const char* method : {"PUT", "DELETE", "HEAD"}) {
    SCOPED_TRACE(method);
    RawServer server;
    const Reply result = Exchange({server.Url("/n"), method, "", "", "", "", "body"});
    EXPECT_EQ(result.error, FetchError::kRefused);
    EXPECT_EQ(result.headers, "");
    EXPECT_EQ(result.body, "");
    EXPECT_EQ(server.Connections(), 0);
  }
}

// One expected final response. The raw header text must start with statusLine, status and error
// must match what the reply reports, and body must match byte for byte.
struct PageRow {
  const char* name;
  const char* path;
  const char* statusLine;
  int status;
  FetchError error;
  std::string body;
};

// The redirect row shows that only the final response comes back: /old ends in a 200 with "moved
// page", not in the redirect's own headers.
TEST(HttpRequest, RepliesWithTheFinalResponse) {
  SiteServer site;
  const PageRow rows[] = {
      {"a page", "/page", "HTTP/1.1 200 OK\r\n", 200, FetchError::kNone, SiteServer::Page()},
      {"an error page keeps its body", "/missing", "HTTP/1.1 404 Not Found\r\n", 404,
       FetchError::kHttpStatus, "no such page"},
      {"an empty page", "/empty", "HTTP/1.1 200 OK\r\n", 200, FetchError::kNone, ""},
      {"a redirect is followed", "/old", "HTTP/1.1 200 OK\r\n", 200, FetchError::kNone,
       "moved page"},
      {"every byte value, 1 MB", "/big", "HTTP/1.1 200 OK\r\n", 200, FetchError::kNone,
       SiteServer::BigBody()},
  };
  for (const PageRow& row : rows) {
    SCOPED_TRACE(row.name);
    const Reply result = Exchange({site.Url(row.path)});
    EXPECT_EQ(result.status, row.status);
    EXPECT_EQ(result.error, row.error);
    // The raw header block must start with the status line and end with the empty line that closes
    // it.
    EXPECT_TRUE(StartsWith(result.headers, row.statusLine)) << result.headers;
    EXPECT_TRUE(EndsWith(result.headers, "\r\n\r\n")) << result.headers;
    // The size is compared first so that a mismatch shows how far apart the bodies are. The ==
    // inside EXPECT_TRUE then checks every byte without gtest printing the megabyte body.
    EXPECT_EQ(result.body.size(), row.body.size());
    EXPECT_TRUE(result.body == row.body);
  }
}

// The headers are measured on a first answer, then padded to exactly fill the buffer.
TEST(HttpRequest, RawHeadersLongerThan1023BytesBecomeBlanks) {
  SiteServer site;
  const auto probe = Exchange({site.Url("/pad?n=10")});
  ASSERT_EQ(probe.body, "padded");
  // The header text grows one byte per padding byte. For example, a 120-byte probe header makes
  // fixedPart 110 and fits 913. Then n=913 gives exactly 1023 bytes, and n=914 gives 1024.
  const std::size_t fixedPart = probe.headers.size() - 10;
  const std::size_t fits = 1023 - fixedPart;
  const auto kept = Exchange({site.Url("/pad?n=" + std::to_string(fits))});
  EXPECT_EQ(kept.headers.size(), 1023u);
  EXPECT_TRUE(StartsWith(kept.headers, "HTTP/1.1 200 OK\r\n"));
  const auto blank = Exchange({site.Url("/pad?n=" + std::to_string(fits + 1))});
  // One byte past the limit, the whole header text becomes 1024 spaces rather than a cut-off
  // block, while the body still arrives.
  EXPECT_EQ(blank.headers, std::string(1024, ' '));
  EXPECT_EQ(blank.body, "padded");
}

// Both cookies set by one response come back together on the next request, in either order. A
// request that names the host as localhost gets none, so cookies follow the host name in the
// address.
TEST(HttpRequest, CookiesOfOneResponseGoWithLaterRequestsToThatHost) {
  SiteServer site;
  const auto set = Exchange({site.Url("/cookie/set")});
  EXPECT_EQ(set.body, "cookies set");
  const std::string sent = Exchange({site.Url("/cookie/echo")}).body;
  EXPECT_TRUE(sent == "first=one; second=two" || sent == "second=two; first=one") << sent;
  EXPECT_EQ(Exchange({site.HostUrl("localhost", "/cookie/echo")}).body, "");
}

struct FailureRow {
  const char* name;
  std::string url;
};

// The header text is what a client that received no header block holds: the blank buffer.
TEST(HttpRequest, AnUnreachableServerGivesAnEmptyReplyAtOnce) {
  // The server closes at the end of this block, so nothing listens on its port when the rows run.
  int closedPort = 0;
  {
    RawServer gone;
    closedPort = gone.Port();
  }
  // Each row fails before any HTTP byte: a refused connection, a failed name lookup, and a port
  // number past 65535.
  const FailureRow rows[] = {
      {"closed port", "http://127.0.0.1:" + std::to_string(closedPort) + "/n"},
      {"host that cannot be resolved", "http://no-such-host.invalid/n"},
      {"port out of range", "http://127.0.0.1:70000/n"},
  };
  for (const FailureRow& row : rows) {
    SCOPED_TRACE(row.name);
    const auto started = std::chrono::steady_clock::now();
    const Reply result = Exchange({row.url});
    EXPECT_LT(std::chrono::steady_clock::now() - started, kPromptly);
    EXPECT_EQ(result.error, FetchError::kDeadSite);
    EXPECT_EQ(result.status, 0);
    // No header block arrived, so the header text is the 1024-space blank buffer, the same as for
    // an over-long header.
    EXPECT_EQ(result.headers, std::string(1024, ' '));
    EXPECT_EQ(result.body, "");
  }
}

// With a proxy given, the request line carries the absolute address, host and port included. The
// .invalid host is never looked up, since a lookup would fail.
TEST(HttpRequest, AProxyReceivesTheWholeAddress) {
  RawServer proxy;
  const auto result = Exchange(
      {"http://quote.invalid:8080/q?c=1", "", "127.0.0.1:" + std::to_string(proxy.Port())});
  EXPECT_EQ(result.body, RawServer::kAnswerBody);
  const auto requests = proxy.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].requestLine, "GET http://quote.invalid:8080/q?c=1 HTTP/1.1");
}

TEST(HttpRequest, ABlankProxyMeansADirectConnection) {
  RawServer server;
  // A proxy of only spaces counts as none: the request line holds just the path, as sent straight
  // to the server.
  const auto result = Exchange({server.Url("/n"), "", "   "});
  EXPECT_EQ(result.body, RawServer::kAnswerBody);
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].requestLine, "GET /n HTTP/1.1");
}

// Users behind a proxy name it in the environment; an exchange without a proxy of its own must
// go through it, as the client does by default.
TEST(HttpRequest, WithoutAProxyTheEnvironmentsProxyIsUsed) {
  RawServer proxy;
  const std::string address = "http://127.0.0.1:" + std::to_string(proxy.Port());
  ASSERT_EQ(setenv("http_proxy", address.c_str(), 1), 0);
  const auto result = Exchange({"http://quote.invalid:8080/q?c=2"});
  // The variable is removed before any check, so a failing expectation cannot leave the proxy set
  // for later tests in the same process.
  unsetenv("http_proxy");
  EXPECT_EQ(result.body, RawServer::kAnswerBody);
  const auto requests = proxy.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].requestLine, "GET http://quote.invalid:8080/q?c=2 HTTP/1.1");
}

TEST(HttpRequest, ASilentServerIsDroppedAfterTheLowSpeedBound) {
  // The limits hold while this object lives. The connect bound stays long and the low-speed bound
  // is 1 s, so the silent server is dropped after about a second.
  const test::ScopedHttpLimits shortBounds({60s, 1s});
  RawServer silent(RawServer::Mode::kSilent);
  const auto started = std::chrono::steady_clock::now();
  const Reply result = Exchange({silent.Url("/n")});
  EXPECT_LT(std::chrono::steady_clock::now() - started, kPromptly);
  EXPECT_EQ(result.error, FetchError::kTimedOut);
  EXPECT_EQ(result.body, "");
}

TEST(HttpRequest, AConnectionThatNeverCompletesIsDroppedAfterTheConnectBound) {
  const test::ScopedHttpLimits shortBounds({700ms, 60s});
  // A listener with a full backlog leaves the connect pending. Only the 700 ms connect bound ends
  // it, and that is reported as a dead site, not as a time-out.
  test::FullBacklog full;
  const auto started = std::chrono::steady_clock::now();
  const Reply result = Exchange({full.Url("/n")});
  EXPECT_LT(std::chrono::steady_clock::now() - started, kPromptly);
  EXPECT_EQ(result.error, FetchError::kDeadSite);
  EXPECT_EQ(result.body, "");
}

TEST(HttpRequest, TheStopFlagDropsTheExchange) {
  RawServer silent(RawServer::Mode::kSilent);
  std::atomic<bool> stop{false};
  // The flag is set from another thread after 200 ms, while the exchange is blocked reading from
  // the silent server.
  std::thread stopper([&stop] {
    std::this_thread::sleep_for(200ms);
    stop = true;
  });
  const auto started = std::chrono::steady_clock::now();
  const Reply result = Exchange({silent.Url("/n")}, &stop);
  stopper.join();
  EXPECT_LT(std::chrono::steady_clock::now() - started, kPromptly);
  // The connection was already made, so the flag drops an exchange under way. That case is
  // reported as kAbandoned.
  EXPECT_EQ(silent.Connections(), 1);
  EXPECT_EQ(result.error, FetchError::kAbandoned);
  EXPECT_EQ(result.body, "");
}

}  // namespace
}  // namespace zembrin
