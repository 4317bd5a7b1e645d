/*
 * Pulls a release announcement out of a bulletin page and builds the GBK texts that the update
 * check shows. ParseUpdatePost cuts out the text between the start and end markers and strips
 * paragraph tags. It then splits the rest on the field separator and maps fields 1, 2 and 4 to
 * release, address and update time. The message helpers only join fixed texts with the notice's
 * values. IsWebAddress screens the address before it is handed on.
 */
#include "bulletin/UpdatePost.h"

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
  // Both the opening and closing paragraph tags are removed in any letter case, so a section
  // wrapped in <p> still splits into bare fields.
  return ReplaceAll(ReplaceAll(section, "</p>", "", kAnyCase), "<p>", "", kAnyCase);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  // A result of 1 means the prefix was found at the very first character, since FindText is
  // started at position 1 here.
  return FindText(text, prefix, 1, true) == 1;
}

}  // namespace

std::optional<ReleaseNotice> ParseUpdatePost(std::string_view pageText) {
  const Text section = UpdateSection(pageText);
  if (section.empty()) return std::nullopt;
  const TextArray fields = SplitText(section, FieldSeparator());
  // A section like "V1.27|☆|addr|☆|x|☆|time" gives four fields; three or fewer give nothing.
  if (CountOf(fields) < kNeededFields) return std::nullopt;
  return ReleaseNotice{fields[0], fields[1], fields[3]};
}

Text NewReleaseMessage(const ReleaseNotice& notice) {
  return JoinTexts(Gbk(u8"已有新版本："), notice.release, Gbk(u8" 更新时间："), notice.updateTime,
                   Gbk(u8"\r\n\r\n     (下载解压缩后覆盖原文件即可)\r\n\r\n          "
                       u8"你现在需要更新吗？"));
}

Text SameReleaseMessage(std::string_view runningRelease) {
  return JoinTexts(Gbk(u8"你使用的已是最新版 "), runningRelease);
}

const Text& UpdateUnreadableMessage() {
  return Gbk(u8"暂时无法读取更新信息,请稍后重试");
}

bool IsWebAddress(std::string_view address) {
  return StartsWith(address, "http://") || StartsWith(address, "https://");
}

}  // namespace zembrin
