// SPDX-License-Identifier: GPL-3.0-or-later
// GBK pages for the bulletin tests: fixtures read from disk and posts built around a section.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/Fixtures.h"
#include "text/Gbk.h"
#include "text/Text.h"

namespace zembrin::testing {

inline std::string Utf8(std::u8string_view text) {
  return std::string(text.begin(), text.end());
}

// A GBK text from UTF-8 written in the test, for pages built at run time.
inline Text GbkOf(std::u8string_view utf8) {
  return Utf8ToGbk(Utf8(utf8));
}

// What a control shows, readable in a failure message.
inline std::string Shown(std::string_view gbk) {
  return GbkToUtf8(gbk);
}

// A blog answer that carries `section` (UTF-8) between the account markers.
inline Bytes AccountPage(std::string_view section) {
  return Utf8ToGbk(Utf8(u8"<html><body><div class=\"blogcontent\"><p>|账户实盘开始|") +
                   std::string(section) + Utf8(u8"|账户实盘结束|</p></div></body></html>"));
}

// A blog answer that carries `section` (UTF-8) between the update markers.
inline Bytes UpdatePage(std::string_view section) {
  return Utf8ToGbk(Utf8(u8"<html><body><div class=\"blogcontent\"><p>|升级开始|") +
                   std::string(section) + Utf8(u8"|升级结束|</p></div></body></html>"));
}

// UTF-8 pieces joined by a separator: the fields of a record, the records of a section.
inline std::string Joined(const std::vector<std::string>& pieces, std::string_view separator) {
  std::string joined;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) joined += separator;
    joined += pieces[i];
  }
  return joined;
}

}  // namespace zembrin::testing
