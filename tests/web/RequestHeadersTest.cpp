// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "web/RequestHeaders.h"

namespace zembrin {
namespace {

// One case for ClassifyMethod: the method text a caller passes and the class it must map to.
struct MethodRow {
  const char* method;
  HttpMethod expected;
};

TEST(RequestHeaders, OnlyGetAndPostInAnyLetterCaseAreSent) {
  // The empty method counts as GET and letter case is ignored, but " GET" is refused, so no blanks
  // are trimmed; every other method, such as PUT or HEAD, is refused.
  const MethodRow rows[] = {
      {"", HttpMethod::kGet},         {"GET", HttpMethod::kGet},      {"get", HttpMethod::kGet},
      {"Post", HttpMethod::kPost},    {"post", HttpMethod::kPost},    {"PUT", HttpMethod::kRefused},
      {"HEAD", HttpMethod::kRefused}, {" GET", HttpMethod::kRefused},
  };
  for (const MethodRow& row : rows) {
    SCOPED_TRACE(row.method);
    EXPECT_EQ(ClassifyMethod(row.method), row.expected);
  }
}

// length is the full size of the raw reply header text, complete says whether a whole header block
// was received, and kept says whether ReplyHeaderText returns that text unchanged.
struct ReplyHeaderRow {
  const char* name;
  std::size_t length;
  bool complete;
  bool kept;
};

// The client's 1024-byte buffer must also hold the terminating zero.
TEST(RequestHeaders, ReplyHeadersFitTheBufferOrBecomeBlanks) {
  const ReplyHeaderRow rows[] = {
      {"short", 40, true, true},
      {"1023 bytes still fit", 1023, true, true},
      {"1024 bytes no longer fit", 1024, true, false},
      {"no complete header block", 40, false, false},
  };
  for (const ReplyHeaderRow& row : rows) {
    SCOPED_TRACE(row.name);
    // The status line is 17 bytes and the closing "\r\n" is 2, so 19 are fixed. For length 40,
    // that leaves 21 'h' bytes.
    const std::string raw = "HTTP/1.1 200 OK\r\n" + std::string(row.length - 19, 'h') + "\r\n";
    ASSERT_EQ(raw.size(), row.length);
    // A reply that is refused comes back as exactly 1024 blanks, whether it was too long or
    // incomplete.
    EXPECT_EQ(ReplyHeaderText(raw, row.complete), row.kept ? raw : std::string(1024, ' '));
  }
}

TEST(RequestHeaders, LinesAreSplitAtLineEnds) {
  EXPECT_EQ(HeaderLines("A: 1\r\nB: 2\r\n"), (std::vector<std::string>{"A: 1", "B: 2"}));
  // An empty line between two lines is dropped, and a last line with no line end is still
  // returned.
  EXPECT_EQ(HeaderLines("A: 1\r\n\r\nB: 2"), (std::vector<std::string>{"A: 1", "B: 2"}));
}

}  // namespace
}  // namespace zembrin
