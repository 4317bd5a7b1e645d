// SPDX-License-Identifier: GPL-3.0-or-later
// A file chosen for the watchlist's import, of any bytes: every code kept is a code, each once,
// the bad line shown is whole characters within its bound, and what is kept survives an export
// and a second import unchanged.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "pages/WatchFile.h"
#include "pages/WatchList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zembrin;
  using fuzz::Check;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const WatchImport import = ReadWatchFile(bytes);
  std::set<Text> seen;
  for (const Text& code : import.codes) {
    Check(NormalWatchCode(code) == code, "every code kept is a code as the list keeps it");
    Check(seen.insert(code).second, "each code once");
  }
  Check(import.firstBadLine >= 0, "a line number, or none");
  Check((import.firstBadLine == 0) == import.firstBadText.empty(),
        "a bad line's text, and a text only with a bad line");
  Check(import.firstBadText.size() <= kBadTextBytes, "the bad line within its bound");
  Check(WholeCharacters(import.firstBadText, kBadTextBytes) == import.firstBadText,
        "the bad line ends at a character's end");
  Check(ReadWatchFile(WatchFileText(import.codes)).codes == import.codes,
        "an export imports as the same codes");
  return 0;
}
