// SPDX-License-Identifier: GPL-3.0-or-later
// Cutting any URL text into host, path and port: the parts come from the text itself, the path
// always starts with "/", and the host never carries the path.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "web/SplitUrl.h"

namespace zembrin {
namespace {

using fuzz::Check;

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// An IPv6 host keeps its brackets and the colons inside them: only a ":port" right after the
// closing bracket is its port.
void CheckPortRemoved(std::string_view withPort, std::string_view host) {
  if (!host.starts_with('[')) {
    Check(host.find(':') == std::string_view::npos, "the host without its port has no colon");
    return;
  }
  const std::size_t close = withPort.find(']');
  if (close != std::string_view::npos && close + 1 < withPort.size() &&
      withPort[close + 1] == ':') {
    Check(host == withPort.substr(0, close + 1), "a bracketed host ends at its bracket");
  }
}

void CheckHost(std::string_view url) {
  const Text withPort = UrlHost(url, true);
  const Text host = UrlHost(url, false);
  Check(withPort.find('/') == Text::npos, "the host stops before the path");
  CheckPortRemoved(withPort, host);
  Check(withPort.compare(0, host.size(), host) == 0, "the port only follows the host");
  Check(LowerAscii(withPort) == withPort, "the host is in lower case");
  Check(withPort.size() <= url.size(), "the host is part of the URL");
}

void CheckPath(std::string_view url) {
  const Text path = UrlPath(url);
  Check(!path.empty() && path.front() == '/', "the path starts with a slash");
  Check(path == "/" || EndsWith(url, path), "the path is the end of the URL");
}

}  // namespace
}  // namespace zembrin

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The fuzzer's own buffer ends exactly where the URL does, so a read past it is caught.
  const std::string_view url(reinterpret_cast<const char*>(data), size);
  zembrin::CheckHost(url);
  zembrin::CheckPath(url);
  zembrin::UrlPort(url);
  return 0;
}
