// SPDX-License-Identifier: GPL-3.0-or-later
// Runs one HttpRequest the way a fetch's worker does.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <string>

#include "web/HttpRequest.h"

namespace zembrin {

// Lets gtest print a FetchError by its name in failure messages.
inline void PrintTo(FetchError error, std::ostream* out) {
  *out << FetchErrorName(error);
}

namespace test {

// Every field defaults to empty, so a test can give just the url in braces.
struct ExchangeInput {
  std::string url = {};
  std::string method = {};
  std::string proxy = {};
  std::string userName = {};
  std::string password = {};
  std::string headerLines = {};
  std::string body = {};
};

// Copies each field onto a fresh Request, with method going to verb. The limits are left as
// Request sets them.
inline Request RequestOf(const ExchangeInput& input) {
  Request request;
  request.url = input.url;
  request.verb = input.method;
  request.proxy = input.proxy;
  request.userName = input.userName;
  request.password = input.password;
  request.headerLines = input.headerLines;
  request.body = input.body;
  return request;
}

// The optional stop flag is passed through to HttpRequest unchanged.
inline Reply Exchange(const ExchangeInput& input, const std::atomic<bool>* stop = nullptr) {
  return HttpRequest(RequestOf(input), stop);
}

// Shortened client bounds for one test, put back afterwards.
class ScopedHttpLimits {
 public:
  // Saves the limits in force before setting the shortened ones. The destructor puts them back
  // even when a failed assertion ends the test early.
  explicit ScopedHttpLimits(const HttpLimits& limits) : saved_(CurrentHttpLimits()) {
    SetHttpLimits(limits);
  }
  ~ScopedHttpLimits() { SetHttpLimits(saved_); }
  // Not copyable, so only one object restores the saved limits.
  ScopedHttpLimits(const ScopedHttpLimits&) = delete;
  ScopedHttpLimits& operator=(const ScopedHttpLimits&) = delete;

 private:
  HttpLimits saved_;
};

}  // namespace test
}  // namespace zembrin
