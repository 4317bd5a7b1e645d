// Runs one HttpRequest the way a fetch's worker does, and reads the reply back.
#pragma once

#include <atomic>
#include <string>

#include "web/HttpRequest.h"

namespace zembrin::test {

struct ExchangeInput {
  std::string url = {};
  std::string method = {};
  std::string proxy = {};
  std::string userName = {};
  std::string password = {};
  std::string headerLines = {};
  std::string body = {};
};

struct ExchangeResult {
  bool returned = false;  // HttpRequest's own result
  std::string marker;
  std::string headers;
  std::string body = {};
};

inline ExchangeResult Exchange(const ExchangeInput& input,
                               const std::atomic<bool>* stop = nullptr) {
  WorkerParams record;
  record.WriteText(kRequestMarker);
  for (const std::string* field : {&input.url, &input.method, &input.proxy, &input.userName,
                                   &input.password, &input.headerLines, &input.body}) {
    record.WriteText(*field);
  }
  ExchangeResult result;
  result.returned = HttpRequest(&record, stop);
  record.Rewind();
  result.marker = record.ReadText();
  result.headers = record.ReadText();
  result.body = record.ReadBytes();
  return result;
}

// Shortened client bounds for one test, put back afterwards.
class ScopedHttpLimits {
 public:
  explicit ScopedHttpLimits(const HttpLimits& limits) : saved_(CurrentHttpLimits()) {
    SetHttpLimits(limits);
  }
  ~ScopedHttpLimits() { SetHttpLimits(saved_); }
  ScopedHttpLimits(const ScopedHttpLimits&) = delete;
  ScopedHttpLimits& operator=(const ScopedHttpLimits&) = delete;

 private:
  HttpLimits saved_;
};

}  // namespace zembrin::test
