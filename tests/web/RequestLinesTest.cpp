// SPDX-License-Identifier: GPL-3.0-or-later
// The request exactly as it reaches the server: the client library's own default lines must
// not slip in beside the exchange's.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/web/Exchange.h"
#include "tests/web/TestServers.h"

namespace zembrin {
namespace {

using test::ExchangeInput;
using test::RawServer;

// The client's default User-Agent; ReachTheServerExactly expects it in every request, next to
// Host.
const std::string kUserAgent = "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";
// The client's default Accept line, expected unless the caller's header lines suppress it.
const std::string kAccept =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
    "application/x-shockwave-flash, application/vnd.ms-excel, application/vnd.ms-powerpoint, "
    "application/msword, */*";
const std::string kAcceptLanguage = "Accept-Language: zh-cn";
const std::string kFormType = "Content-Type: application/x-www-form-urlencoded";

// One exchange: what is passed to test::Exchange and what the server must capture. The defaults
// let each row name only the fields it changes.
struct LinesRow {
  const char* name = "";
  std::string urlPrefix = {};  // put before the server's URL
  std::string path = "/n";
  std::string method = {};
  std::string userName = {};
  std::string password = {};
  std::string headerLines = {};
  std::string body = {};
  std::string requestLine = {};    // the method as sent; the path and "HTTP/1.1" follow
  // Compared without regard to order, since both sides are sorted before the check.
  std::vector<std::string> lines;  // besides Host and User-Agent; "{url}" stands for the URL
};

std::vector<LinesRow> Rows() {
  // The default Referer carries the full URL as it was passed. WithUrl puts it in place for each
  // row.
  const std::string referer = "Referer: {url}";
  // Taken together, the rows show the rules. Default Accept, Referer and Accept-Language lines are
  // added unless the caller already sends that name: for Accept in any letter case, or even inside
  // another name such as X-Accept. A POST with a body adds the form Content-Type and
  // Content-Length, so 1100 * 1024 bytes gives 1126400. Blank credentials send no Authorization
  // line.
  return {
      {.name = "plain GET",
       .path = "/n?x=1",
       .requestLine = "GET",
       .lines = {kAccept, referer, kAcceptLanguage}},
      {.name = "lower-case accept suppresses only the default Accept",
       .headerLines = "accept: text/html\r\n",
       .requestLine = "GET",
       .lines = {"accept: text/html", referer, kAcceptLanguage}},
      {.name = "a leading blank goes into the Referer",
       .urlPrefix = " ",
       .requestLine = "GET",
       .lines = {kAccept, referer, kAcceptLanguage}},  // {url} holds the blank
      {.name = "the caller's Referer and Accept-Language stay",
       .headerLines = "Referer: http://elsewhere/\r\nAccept-Language: en\r\n",
       .requestLine = "GET",
       .lines = {"Referer: http://elsewhere/", "Accept-Language: en", kAccept}},
      {.name = "get in lower case is sent as received",
       .method = "get",
       .requestLine = "get",
       .lines = {kAccept, referer, kAcceptLanguage}},
      {.name = "post in lower case with a three-byte body",
       .method = "post",
       .body = "a=b",
       .requestLine = "post",
       .lines = {kAccept, referer, kAcceptLanguage, kFormType, "Content-Length: 3"}},
      {.name = "POST without a body adds no type and no length",
       .method = "POST",
       .requestLine = "POST",
       .lines = {kAccept, referer, kAcceptLanguage}},
      {.name = "the caller's Content-Type stays alone",
       .method = "POST",
       .headerLines = "Content-Type: text/plain\r\n",
       .body = "xyz",
       .requestLine = "POST",
       .lines = {"Content-Type: text/plain", kAccept, referer, kAcceptLanguage,
                 "Content-Length: 3"}},
      {.name = "a long body is sent at once, without Expect",
       .method = "POST",
       .body = std::string(1100 * 1024, 'q'),
       .requestLine = "POST",
       .lines = {kAccept, referer, kAcceptLanguage, kFormType, "Content-Length: 1126400"}},
      // "Accept: " found inside another line suppresses the default: then no Accept line at all.
      {.name = "no Accept line of the client's own",
       .headerLines = "X-Accept: none\r\n",
       .requestLine = "GET",
       .lines = {"X-Accept: none", referer, kAcceptLanguage}},
      {.name = "no form type of the client's own",
       .method = "POST",
       .headerLines = "X-Content-Type: none\r\n",
       .body = "a=b",
       .requestLine = "POST",
       .lines = {"X-Content-Type: none", kAccept, referer, kAcceptLanguage, "Content-Length: 3"}},
      {.name = "a caller's line with an empty value is still sent",
       .headerLines = "X-Empty:\r\n",
       .requestLine = "GET",
       .lines = {"X-Empty:", kAccept, referer, kAcceptLanguage}},
      {.name = "credentials",
       .userName = "user",
       .password = "pass",
       .requestLine = "GET",
       .lines = {"Authorization: Basic dXNlcjpwYXNz", kAccept, referer, kAcceptLanguage}},
      {.name = "blank credentials are none",
       .userName = "  ",
       .password = " ",
       .requestLine = "GET",
       .lines = {kAccept, referer, kAcceptLanguage}},
  };
}

// The vector is taken by value, so the caller's copy stays in its order. Sorting lets two sets of
// lines be compared regardless of order.
std::vector<std::string> Sorted(std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Only the first "{url}" is replaced, and 5 is its length. A line without it is returned as it is.
std::string WithUrl(std::string line, const std::string& url) {
  const std::size_t at = line.find("{url}");
  if (at != std::string::npos) line.replace(at, 5, url);
  return line;
}

TEST(RequestLines, ReachTheServerExactly) {
  for (const LinesRow& row : Rows()) {
    SCOPED_TRACE(row.name);
    // A new server for each row, so Requests() holds only this row's request.
    RawServer server;
    // With urlPrefix " ", the URL passed starts with a blank. The expected Referer holds that
    // blank too, because WithUrl inserts this same url.
    const std::string url = row.urlPrefix + server.Url(row.path);
    ExchangeInput input{url, row.method, "", row.userName, row.password, row.headerLines, row.body};
    const auto result = test::Exchange(input);
    EXPECT_EQ(result.error, FetchError::kNone);
    EXPECT_EQ(result.body, RawServer::kAnswerBody);
    const auto requests = server.Requests();
    // RawServer records one request for each connection whose head arrived complete.
    ASSERT_EQ(requests.size(), 1u);
    // The method is compared as sent, lower case included. The path includes any query, so the
    // first row expects "GET /n?x=1 HTTP/1.1".
    EXPECT_EQ(requests[0].requestLine, row.requestLine + " " + row.path + " HTTP/1.1");
    // Host carries the port the server chose, since it changes on each run.
    std::vector<std::string> expected = {"Host: 127.0.0.1:" + std::to_string(server.Port()),
                                         kUserAgent};
    for (const std::string& line : row.lines) expected.push_back(WithUrl(line, url));
    EXPECT_EQ(Sorted(requests[0].headerLines), Sorted(expected));
    // RawServer reads exactly Content-Length body bytes. A body that arrives in full and untouched
    // matches the row.
    EXPECT_EQ(requests[0].body, row.body);
  }
}

}  // namespace
}  // namespace zembrin
