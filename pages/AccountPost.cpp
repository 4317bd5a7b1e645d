// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/AccountPost.h"

#include "text/Gbk.h"

namespace zembrin {
namespace {

const Text& MissingAccount() {
  return Gbk(u8"错误的QQ号码");
}
const Text& SectionStart() {
  return Gbk(u8"|账户实盘开始|");
}
const Text& SectionEnd() {
  return Gbk(u8"|账户实盘结束|");
}
const Text& FieldSeparator() {
  return Gbk(u8"|☆|");
}
constexpr std::string_view kRecordSeparator = "|xm|";

// The blog's editor writes tags and entities in either case.
constexpr bool kAnyCase = false;

// Turns escaped angle brackets back into tags, whatever the case of the entity name.
Text RestoreTags(std::string_view notice) {
  return ReplaceAll(ReplaceAll(notice, "&lt;", "<", kAnyCase), "&gt;", ">", kAnyCase);
}

}  // namespace

bool PostUnusable(std::string_view pageText) {
  // An empty answer, or one that contains the missing-account marker, is unusable.
  return pageText.empty() || FindText(pageText, MissingAccount()) != -1;
}

Text AccountSection(std::string_view pageText) {
  Text section = TextBetween(pageText, SectionStart(), SectionEnd());
  section = ReplaceAll(section, "</p>", "", kAnyCase);
  section = ReplaceAll(section, "<p>", "", kAnyCase);
  return ReplaceAll(section, "&nbsp;", " ", kAnyCase);
}

std::optional<AccountPost> ParseAccountPost(std::string_view pageText) {
  const Text section = AccountSection(pageText);
  if (section.empty()) return std::nullopt;
  AccountPost post;
  post.records = SplitText(section, kRecordSeparator);
  // Record 1 is the header. Only its field 2, the notice, has its escaped tags restored, and only
  // when the header has at least two fields.
  post.header = SplitText(FieldAt(post.records, 1), FieldSeparator());
  if (CountOf(post.header) >= 2) post.header[1] = RestoreTags(post.header[1]);
  return post;
}

Text FieldAt(const TextArray& fields, int number) {
  // Counting from 1, number 1 is index 0, and an index past the end gives the empty text.
  return PieceAt(fields, number - 1);
}

std::optional<TextArray> TradeFields(const TextArray& records, int k) {
  // Trade k is record k + 1, at index k. For example, a header plus two trades makes three
  // records: k = 2 is read, and k = 3 gives nothing.
  if (k < 1 || k >= CountOf(records)) return std::nullopt;
  return SplitText(FieldAt(records, k + 1), FieldSeparator());
}

bool IsGain(std::string_view amount) {
  // A "+" anywhere in the text counts as a gain.
  return FindText(amount, "+") != -1;
}

}  // namespace zembrin
