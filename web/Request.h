// SPDX-License-Identifier: GPL-3.0-or-later
// One HTTP exchange as plain values: what the caller asks for and what comes back. Handed as
// they are between the thread that waits and the worker that talks to the site. No Qt.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <stop_token>
#include <string_view>

#include "text/Text.h"

namespace zembrin {

// A whole fetch, from its start to its last byte; window events do not extend it.
inline constexpr std::chrono::milliseconds kFetchDeadline{90'000};
// The largest real page is under 40 KB; an answer past this is no page of any site we read.
inline constexpr std::size_t kBodyCap = 8 * 1024 * 1024;
// Browsers give up after as many hops; a site that redirects to itself would loop for ever.
inline constexpr long kMostRedirects = 20;
// The only schemes an exchange, or any redirect it follows, may use.
inline constexpr const char* kAllowedProtocols = "http,https";

// Why a reply carries no usable answer. Every kind but kNone and kHttpStatus leaves the body
// empty, except kDeadSite after part of the body had arrived: that part is kept, as a client
// that reads until the connection drops has it.
enum class FetchError {
  kNone,
  kDeadSite,      // the name did not resolve, or connecting, sending or reading failed
  kTimedOut,      // the deadline passed, or the site stayed too slow for too long
  kBodyTooLarge,  // the body went past its cap
  kRefused,       // a method, scheme or redirect the exchange does not take
  kHttpStatus,    // the final answer's status is 400 or above; its body is kept
  kAbandoned,     // the window closed while the fetch waited
  kSuperseded,    // the caller stopped wanting the answer before it came
  kUnreadable,    // an answer came, but not one its reader could make sense of
};

std::string_view FetchErrorName(FetchError error);

struct RequestLimits {
  std::chrono::milliseconds deadline = kFetchDeadline;  // counted from the start of the fetch
  std::size_t bodyCap = kBodyCap;
  // A stop request (a newer query of the same kind started) ends the fetch as kSuperseded at
  // once, on the thread that requests it.
  std::stop_token stop;
};

struct Request {
  Text url;
  Text verb;         // GET or POST in any letter case; empty means GET
  Text headerLines;  // complete lines, each ending in "\r\n"; defaults fill what they lack
  Text body;         // for POST
  RequestLimits limits;
  Text proxy;  // "host:port" of an HTTP proxy; blank means a direct connection
  Text userName;
  Text password;
};

struct Reply {
  int status = 0;  // of the final answer; 0 when none arrived
  // The raw header block of the final answer, status line first; 1024 blanks when it does not
  // fit 1023 bytes or never arrived complete; empty when nothing was sent.
  Text headers;
  Bytes body;
  FetchError error = FetchError::kNone;
  // The connection to the site (or its proxy) stood: what tells a connection the site dropped
  // from one that never came about (a name that does not resolve, a refused port).
  bool connected = false;
};

}  // namespace zembrin
