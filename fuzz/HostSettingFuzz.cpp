// SPDX-License-Identifier: GPL-3.0-or-later
// Any value of a host variable: it is read whole or refused, and a value that is read names a
// scheme, a host and a port that give the same reading when written out again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "web/SiteSettings.h"

namespace zembrin {
namespace {

using fuzz::Check;

std::string Written(const HostSetting& setting) {
  const bool v6 = setting.host.find(':') != std::string::npos;
  std::string value = setting.scheme + "://" + (v6 ? "[" + setting.host + "]" : setting.host);
  if (setting.port != 0) value += ":" + std::to_string(setting.port);
  return value;
}

void CheckValue(std::string_view value) {
  const auto setting = ParseHostSetting(value);
  if (!setting) return;
  Check(setting->scheme == "http" || setting->scheme == "https", "the scheme is http or https");
  Check(setting->port >= 0 && setting->port <= 65535, "the port is a port");
  Check(!setting->host.empty(), "a host is named");
  Check(setting->host.find_first_of("/@?# []") == std::string::npos,
        "the host carries no path, user, query or blank");
  Check(ParseHostSetting(Written(*setting)) == setting, "the reading survives writing it out");
  const Text url = LowerAscii(SiteSettings::Url(Text(value), "/x"));
  Check(url.rfind(setting->scheme + "://", 0) == 0, "the address starts with the setting's scheme");
}

}  // namespace
}  // namespace zembrin

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zembrin::CheckValue(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
