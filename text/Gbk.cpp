// SPDX-License-Identifier: GPL-3.0-or-later
// GBK is read with glibc's CP936 table, the code page the pages are written in: it maps every
// GBK character and 0x80 to the euro sign as code page 936 does. GB18030 would also accept
// four-byte sequences and the user-defined areas, which no GBK page holds on purpose; under CP936
// those bytes become U+FFFD like any other invalid byte.
#include "text/Gbk.h"

#include <iconv.h>

#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace zembrin {

namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

class Converter {
 public:
  Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
  ~Converter() {
    if (IsOpen()) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool IsOpen() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

  // Converts as much of `input` as it can, appending to `output`; advances `input` past what
  // was consumed. Returns errno of the stop (0 when all input was converted).
  int Convert(std::string_view& input, std::string& output) {
    char* in = const_cast<char*>(input.data());  // iconv's signature; it never writes input
    std::size_t inLeft = input.size();
    char buffer[4096];
    int stop = 0;
    while (inLeft > 0) {
      char* out = buffer;
      std::size_t outLeft = sizeof buffer;
      const std::size_t done = iconv(handle_, &in, &inLeft, &out, &outLeft);
      output.append(buffer, sizeof buffer - outLeft);
      if (done != static_cast<std::size_t>(-1)) break;
      if (errno != E2BIG) {
        stop = errno;
        break;
      }
    }
    input.remove_prefix(input.size() - inLeft);
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    return stop;
  }

 private:
  iconv_t handle_;
};

// One converter per thread and direction: iconv descriptors carry state and must not be shared.
Converter& GbkDecoder() {
  thread_local Converter decoder("UTF-8", "CP936");
  return decoder;
}

Converter& GbkEncoder() {
  thread_local Converter encoder("CP936", "UTF-8");
  return encoder;
}

// Every round either converts input or skips one byte, so the loop always ends.
std::string ConvertSkipping(Converter& converter, std::string_view input,
                            std::string_view replacement) {
  std::string output;
  output.reserve(input.size() * 3 / 2);
  if (!converter.IsOpen()) {
    for (std::size_t i = 0; i < input.size(); ++i) {
      const auto byte = static_cast<unsigned char>(input[i]);
      if (byte < 0x80) {
        output.push_back(input[i]);
      } else {
        output.append(replacement);
      }
    }
    return output;
  }
  while (!input.empty()) {
    if (converter.Convert(input, output) == 0 || input.empty()) break;
    output.append(replacement);
    input.remove_prefix(1);
  }
  return output;
}

// A character that UTF-8 encodes in several bytes and GBK lacks would otherwise become several
// '?': skip its continuation bytes so it becomes one.
std::string_view SkipContinuationBytes(std::string_view utf8) {
  while (!utf8.empty() && (static_cast<unsigned char>(utf8.front()) & 0xC0) == 0x80) {
    utf8.remove_prefix(1);
  }
  return utf8;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
  return ConvertSkipping(GbkDecoder(), gbk, kReplacementUtf8);
}

Text Utf8ToGbk(std::string_view utf8) {
  Converter& encoder = GbkEncoder();
  if (!encoder.IsOpen()) return ConvertSkipping(encoder, utf8, "?");
  Text output;
  output.reserve(utf8.size());
  while (!utf8.empty()) {
    if (encoder.Convert(utf8, output) == 0 || utf8.empty()) break;
    output.push_back('?');
    utf8.remove_prefix(1);
    utf8 = SkipContinuationBytes(utf8);
  }
  return output;
}

const Text& Gbk(const char8_t* utf8Literal) {
  // Keyed by content, not by address: equal literals share one entry, and std::map never moves
  // its elements, so handed-out references stay valid while other threads add entries.
  static std::mutex mutex;
  static std::map<std::u8string, Text, std::less<>> cache;
  const std::u8string_view key = utf8Literal == nullptr ? std::u8string_view() : utf8Literal;
  const std::lock_guard<std::mutex> lock(mutex);
  auto found = cache.find(key);
  if (found == cache.end()) {
    const std::string_view bytes(reinterpret_cast<const char*>(key.data()), key.size());
    found = cache.emplace(std::u8string(key), Utf8ToGbk(bytes)).first;
  }
  return found->second;
}

}  // namespace zembrin
