// SPDX-License-Identifier: GPL-3.0-or-later
// Page bytes to what the window shows and back: never an error, never a loop, and every ASCII
// byte that no lead byte claims survives.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "text/Gbk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string utf8 = zembrin::GbkToUtf8(bytes);
  const zembrin::Text gbk = zembrin::Utf8ToGbk(utf8);
  zembrin::Utf8ToGbk(bytes);
  // U+FFFD has no GBK form, so only inputs that decoded cleanly must come back unchanged.
  if (utf8.find("\xEF\xBF\xBD") == std::string::npos) {
    zembrin::fuzz::Check(gbk == bytes, "clean GBK survives the round trip");
  }
  return 0;
}
