// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/UpdatePost.h"

#include <algorithm>
#include <vector>

#include "text/Gbk.h"

namespace zembrin {
namespace {

const Text& SectionStart() {
  return Gbk(u8"|升级开始|");
}
const Text& SectionEnd() {
  return Gbk(u8"|升级结束|");
}
const Text& FieldSeparator() {
  return Gbk(u8"|☆|");
}

// Fields 1, 2 and 4 are read; field 3 is not.
constexpr int kNeededFields = 4;

constexpr bool kAnyCase = false;

Text UpdateSection(std::string_view pageText) {
  const Text section = TextBetween(pageText, SectionStart(), SectionEnd());
  // Paragraph tags are stripped so the fields carry no markup. An empty section makes
  // ParseUpdatePost give no notice.
  return ReplaceAll(ReplaceAll(section, "</p>", "", kAnyCase), "<p>", "", kAnyCase);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  // FindText is searched from position 1, and only a match found at position 1 counts, so the
  // prefix must open the text.
  return FindText(text, prefix, 1, true) == 1;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// "V1.26" -> {1, 26}; nothing for any other text. Numbers beyond nine digits are not releases.
std::optional<std::vector<long>> ReleaseNumbers(std::string_view release) {
  const Text trimmed = TrimSpaces(release);
  std::string_view rest = trimmed;
  // The text must start with "V" or "v" and continue with digit groups joined by single dots. "V",
  // "V1." and "V1..2" all fail, because a group with no digits ends the parse with nothing.
  if (rest.empty() || (rest.front() != 'V' && rest.front() != 'v')) return std::nullopt;
  rest.remove_prefix(1);
  std::vector<long> numbers;
  while (true) {
    std::size_t digits = 0;
    while (digits < rest.size() && IsDigit(rest[digits])) ++digits;
    // Nine digits at most keeps each number below 10^9, so the accumulation below fits even a
    // 32-bit long.
    if (digits == 0 || digits > 9) return std::nullopt;
    long number = 0;
    for (std::size_t i = 0; i < digits; ++i) number = number * 10 + (rest[i] - '0');
    numbers.push_back(number);
    rest.remove_prefix(digits);
    if (rest.empty()) return numbers;
    if (rest.front() != '.') return std::nullopt;
    rest.remove_prefix(1);
  }
}

bool HasHost(std::string_view afterScheme) {
  return !afterScheme.empty() && afterScheme.front() != '/' && afterScheme.front() != '?' &&
         afterScheme.front() != '#';
}

}  // namespace

std::optional<ReleaseNotice> ParseUpdatePost(std::string_view pageText) {
  const Text section = UpdateSection(pageText);
  if (section.empty()) return std::nullopt;
  const TextArray fields = SplitText(section, FieldSeparator());
  // Fields past the fourth are ignored.
  if (CountOf(fields) < kNeededFields) return std::nullopt;
  // The third field (index 2) is skipped. The order here follows ReleaseNotice: release, address,
  // update time.
  return ReleaseNotice{fields[0], fields[1], fields[3]};
}

bool IsNewerRelease(std::string_view published, std::string_view running) {
  const auto newer = ReleaseNumbers(published);
  const auto old = ReleaseNumbers(running);
  if (!newer || !old) return false;
  // The shorter list is padded with zeros. V1.2 against V1.2.0 is equal, so it is not newer. V1.10
  // against V1.9 is decided by 10 > 9 at index 1.
  const std::size_t count = std::max(newer->size(), old->size());
  for (std::size_t i = 0; i < count; ++i) {
    const long a = i < newer->size() ? (*newer)[i] : 0;
    const long b = i < old->size() ? (*old)[i] : 0;
    if (a != b) return a > b;
  }
  // Equal releases are not newer.
  return false;
}

Text NewReleaseMessage(const ReleaseNotice& notice) {
  return JoinTexts(Gbk(u8"已有新版本："), notice.release, Gbk(u8" 更新时间："), notice.updateTime,
                   Gbk(u8"\r\n\r\n     (下载解压缩后覆盖原文件即可)\r\n\r\n          "
                       u8"你现在需要更新吗？"),
                   "\r\n\r\n", notice.address);
}

Text SameReleaseMessage(std::string_view runningRelease) {
  return JoinTexts(Gbk(u8"你使用的已是最新版 "), runningRelease);
}

const Text& UpdateUnreadableMessage() {
  return Gbk(u8"暂时无法读取更新信息,请稍后重试");
}

bool IsWebAddress(std::string_view address) {
  // The length check comes first, so an oversized address is refused before its bytes are scanned.
  if (address.size() > kMaxOfferedAddressBytes) return false;
  for (const char c : address) {
    // Any space, control byte or DEL refuses the address, so it cannot break the offer's lines.
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
  }
  for (const std::string_view scheme :
       {std::string_view("http://"), std::string_view("https://")}) {
    if (StartsWith(address, scheme)) return HasHost(address.substr(scheme.size()));
  }
  return false;
}

}  // namespace zembrin
