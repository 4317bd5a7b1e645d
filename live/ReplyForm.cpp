// SPDX-License-Identifier: GPL-3.0-or-later
#include "live/ReplyForm.h"

#include <nlohmann/json.hpp>

namespace zembrin::live {

namespace {

bool IsQuoteStation(LiveService service) {
  return service == LiveService::kQuoteStation1 || service == LiveService::kQuoteStation2;
}

}  // namespace

std::size_t ReplyCapOf(LiveService service) {
  if (service == LiveService::kWatchBatch) return kWatchReplyCap;
  return IsQuoteStation(service) ? kQuoteReplyCap : kJsonReplyCap;
}

bool HasReplyForm(LiveService service, std::string_view body) {
  if (IsQuoteStation(service)) {
    return body.find("=\"") != std::string_view::npos;
  }
  const auto first = body.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos || body[first] != '{') return false;
  // Checked without building the document, which the reader has already done and dropped.
  return nlohmann::json::accept(body.begin(), body.end());
}

}  // namespace zembrin::live
