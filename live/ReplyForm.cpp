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

bool RefusedByService(std::string_view body) {
  const nlohmann::json reply = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
  if (!reply.is_object()) return false;
  const auto rc = reply.find("rc");
  if (rc == reply.end() || rc->is_null()) return false;
  if (rc->is_number_integer()) return rc->get<long long>() != 0;
  if (rc->is_number()) return rc->get<double>() != 0.0;
  if (rc->is_string()) return rc->get<std::string>() != "0";
  return true;  // a code that is no number is no success either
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
