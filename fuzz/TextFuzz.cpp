// SPDX-License-Identifier: GPL-3.0-or-later
// Every text operation on arbitrary bytes and arbitrary positions: no read outside the text,
// and the results keep the promises the page parsers rely on.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "text/Text.h"

namespace zembrin {
namespace {

using fuzz::Check;

// An empty part always counts, since finding an empty view returns 0.
bool IsPartOf(std::string_view part, std::string_view whole) {
  return whole.find(part) != std::string_view::npos;
}

// start and n are raw fuzzer ints, negative or far past the end. Only containment and size bounds
// are checked, never exact results.
void FuzzCuts(std::string_view text, int start, int n) {
  Check(IsPartOf(LeftBytes(text, n), text), "LeftBytes is a part");
  Check(IsPartOf(RightBytes(text, n), text), "RightBytes is a part");
  const Text middle = MiddleBytes(text, start, n);
  Check(IsPartOf(middle, text), "MiddleBytes is a part");
  Check(n <= 0 || static_cast<std::int64_t>(middle.size()) <= n, "MiddleBytes at most n");
  const Text replaced = ReplaceSpan(text, start, n, "<>");
  // The inserted "<>" may add bytes, but at most n may go. For a 10-byte text and n = 3, the
  // result must keep at least 7 bytes.
  Check(replaced.size() + (n > 0 ? static_cast<std::size_t>(n) : 0) >= text.size(),
        "ReplaceSpan removes at most n bytes");
}

void FuzzSearches(std::string_view text, std::string_view needle, int start, bool ignoreCase) {
  const int at = FindText(text, needle, start, ignoreCase);
  // Positions are 1-based, so a match at 1 means byte 0; this is why the slice below starts at at
  // - 1.
  Check(at == -1 || (at >= 1 && at >= start && at <= TextLength(text)), "FindText position");
  if (at > 0 && !ignoreCase) {
    Check(text.substr(static_cast<std::size_t>(at) - 1, needle.size()) == needle,
          "FindText found the needle");
  }
  const int last = FindTextReverse(text, needle);
  Check(last == -1 || (last >= 1 && last <= TextLength(text)), "FindTextReverse position");
  // The end marker is the text's first byte, or empty when the text is empty.
  Check(IsPartOf(TextBetween(text, needle, text.substr(0, 1)), text), "TextBetween is a part");
  Check(IsPartOf(TextAfterLast(text, needle), text), "TextAfterLast is a part");
  const Text replaced = ReplaceAll(text, needle, "", true);
  Check(needle.empty() || FindText(text, needle) > 0 || replaced == text,
        "ReplaceAll without a match changes nothing");
  // The result is dropped; the call runs only to catch reads outside the text.
  ReplaceAll(text, needle, needle, ignoreCase);
  const TextArray pieces = SplitText(text, needle);
  Check(CountOf(pieces) >= 1, "SplitText gives a member");
}

void FuzzWholeText(std::string_view text) {
  Check(LowerAscii(text).size() == text.size(), "LowerAscii keeps the length");
  Check(UpperAscii(text).size() == text.size(), "UpperAscii keeps the length");
  Check(TrimSpaces(text).size() <= text.size(), "TrimSpaces only shortens");
  Check(RemoveSpaces(text).find(' ') == Text::npos, "RemoveSpaces leaves no space");
  Check(BytesToText(text).find('\0') == Text::npos, "BytesToText stops at zero");
  Check(CompareTexts(text, text) == 0, "a text equals itself");
}

}  // namespace
}  // namespace zembrin

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  // FuzzedDataProvider takes integrals and the bool from the input's end and strings from its
  // front. Reordering these calls would reinterpret every saved input.
  const int start = input.ConsumeIntegral<int>();
  const int n = input.ConsumeIntegral<int>();
  const bool ignoreCase = input.ConsumeBool();
  const std::string needle = input.ConsumeRandomLengthString(16);
  const std::string rest = input.ConsumeRemainingBytesAsString();
  // Read through a view of exactly the text's bytes, so any read past it is caught.
  const std::string_view text(rest.data(), rest.size());
  zembrin::FuzzCuts(text, start, n);
  zembrin::FuzzSearches(text, needle, start, ignoreCase);
  zembrin::FuzzWholeText(text);
  // The remainder keeps n's sign, so the count stays within -4095 to 4095; for example, n = -5000
  // gives -904.
  zembrin::SpaceText(n % 4096);
  return 0;
}
