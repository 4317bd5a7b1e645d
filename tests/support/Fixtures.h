// SPDX-License-Identifier: GPL-3.0-or-later
// The GBK pages under tests/fixtures, read byte for byte.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "FixturePath.h"
#include "text/Text.h"

namespace zembrin::testing {

// Found by its full path, so that a test runs from any working folder.
inline Bytes ReadFixture(std::string_view name) {
  const std::filesystem::path path = std::filesystem::path(ZEMBRIN_TEST_FIXTURES) / name;
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << "missing fixture " << path.string();
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace zembrin::testing
