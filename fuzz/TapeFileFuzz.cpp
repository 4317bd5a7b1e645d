// SPDX-License-Identifier: GPL-3.0-or-later
// A kept reply of any bytes, as a folder someone sends for a replay can hold: the file reader
// takes only a whole file, what it takes writes back to the same reply, and a replay of a folder
// holding the file answers its address with that reply and nothing else.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "web/ReplyTape.h"

namespace zembrin {
namespace {

namespace fs = std::filesystem;
using fuzz::Check;

// One folder for the whole run, holding the current input as its only file.
const fs::path& Folder() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "zembrin-fuzz-tape-XXXXXX").string();
    Check(mkdtemp(pattern.data()) != nullptr, "a folder for the input");
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(Folder(), ignored);
    });
    return fs::path(pattern);
  }();
  return folder;
}

bool HasCookieLine(std::string_view headers) {
  constexpr std::string_view kCookie = "set-cookie";
  for (std::size_t start = 0; start < headers.size();) {
    const std::size_t end = std::min(headers.find('\n', start), headers.size());
    const std::string_view line = headers.substr(start, end - start);
    if (line.size() >= kCookie.size()) {
      bool same = true;
      for (std::size_t i = 0; i < kCookie.size(); ++i) {
        const char c = line[i] >= 'A' && line[i] <= 'Z' ? static_cast<char>(line[i] + 32) : line[i];
        same = same && c == kCookie[i];
      }
      if (same) return true;
    }
    start = end + 1;
  }
  return false;
}

bool SameReply(const Reply& a, const Reply& b) {
  return a.status == b.status && a.error == b.error && a.headers == b.headers && a.body == b.body;
}

void Run(std::string_view bytes) {
  const std::optional<TapedReply> taped = ParseTapeFile(bytes);
  if (taped) {
    Check(!taped->url.empty(), "a kept reply has an address");
    Check(taped->reply.status >= 0 && taped->reply.status <= 999, "a status has three digits");
    Check(taped->reply.body.size() <= kBodyCap, "a body within the cap");
    Check(!HasCookieLine(taped->reply.headers), "no cookie is read back");
    const std::optional<TapedReply> again = ParseTapeFile(TapeFileOf(taped->url, taped->reply));
    Check(again && again->url == taped->url && SameReply(again->reply, taped->reply),
          "what is read writes back to the same reply");
  }

  const fs::path file = Folder() / "20260101-000000-000-0000-fuzz.reply";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::string why;
  int count = -1;
  const std::shared_ptr<ReplyTape> tape = ReplayingTape(Folder().string(), &why, &count);
  Check(tape != nullptr, "the folder is read");
  Check(count == 0 || count == 1, "one file answers at most one address");
  Request request;
  request.url = taped ? taped->url : Text("http://sim/never");
  const Reply reply = tape->Exchange(request, nullptr);
  if (taped) {
    Check(count == 1, "a whole file is found");
    Check(SameReply(reply, taped->reply), "the replay answers with the file's reply");
  } else {
    Check(reply.error == FetchError::kDeadSite && reply.body.empty(),
          "a file that is no whole reply answers nothing");
  }
}

}  // namespace
}  // namespace zembrin

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zembrin::Run(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
