// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/RequestHeaders.h"

#include <string>

namespace zembrin {
namespace {

// Completes a request's header block by appending fixed default lines after the caller's own,
// adding each one only when the caller did not name that field. It also sorts a method into GET,
// POST or refused, splits a header block into lines, and shapes the reply header text. Every
// function works on strings alone, and the order of the checks in AssembleHeaderText sets the
// order of the added lines.
constexpr std::string_view kAcceptLine =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
    "application/x-shockwave-flash, application/vnd.ms-excel, application/vnd.ms-powerpoint, "
    "application/msword, */*\r\n";
constexpr std::string_view kAcceptLanguageLine = "Accept-Language: zh-cn\r\n";
constexpr std::string_view kFormContentTypeLine =
    "Content-Type: application/x-www-form-urlencoded\r\n";
constexpr std::string_view kLineEnd = "\r\n";

// Looks for the field name as the header comment describes, ignoring case; a result of -1 means it
// is absent.
bool Holds(std::string_view headerText, std::string_view lineStart) {
  return FindText(headerText, lineStart, 1, true) != -1;
}

}  // namespace

HttpMethod ClassifyMethod(std::string_view method) {
  const Text upper = UpperAscii(method);
  if (method.empty() || upper == "GET") return HttpMethod::kGet;
  if (upper == "POST") return HttpMethod::kPost;
  return HttpMethod::kRefused;
}

Text AssembleHeaderText(std::string_view extraLines, std::string_view url, HttpMethod method,
                        std::string_view body) {
  Text lines(extraLines);
  if (!Holds(lines, "Accept: ")) lines = JoinTexts(lines, kAcceptLine);
  if (!Holds(lines, "Referer: ")) lines = JoinTexts(lines, "Referer: ", url, kLineEnd);
  if (!Holds(lines, "Accept-Language: ")) lines = JoinTexts(lines, kAcceptLanguageLine);
  if (method == HttpMethod::kPost && !body.empty()) {
    if (!Holds(lines, "Content-Type: ")) lines = JoinTexts(lines, kFormContentTypeLine);
    lines = JoinTexts(lines, "Content-Length: ", std::to_string(body.size()), kLineEnd);
  }
  return lines;
}

std::vector<std::string> HeaderLines(std::string_view headerText) {
  std::vector<std::string> lines;
  for (const Text& line : SplitText(headerText, kLineEnd)) {
    // Empty pieces, such as the one after the final "\r\n", are dropped.
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

Text ReplyHeaderText(std::string_view rawHeaders, bool complete) {
  // Example: 1023 bytes fit beside the terminating zero and come back as they are; 1024 bytes, or
  // an incomplete block, give 1024 spaces.
  if (!complete || TextLength(rawHeaders) > kReplyHeaderBuffer - 1) {
    return SpaceText(kReplyHeaderBuffer);
  }
  return Text(rawHeaders);
}

}  // namespace zembrin
