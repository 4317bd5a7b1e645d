#include "web/SplitUrl.h"

namespace zembrin {
namespace {

constexpr std::string_view kScheme = "http://";

int HostStart(std::string_view url) {
  const int schemeAt = FindText(url, kScheme);
  return schemeAt == -1 ? 1 : schemeAt + TextLength(kScheme);
}

}  // namespace

Text UrlHost(std::string_view url, bool keepPort) {
  const int start = HostStart(url);
  const int slashAt = FindText(url, "/", start);
  const int end = slashAt == -1 ? TextLength(url) + 1 : slashAt;
  Text host = MiddleBytes(url, start, end - start);
  if (!keepPort) {
    const int colonAt = FindText(host, ":");
    if (colonAt != -1) host = LeftBytes(host, colonAt - 1);
  }
  return LowerAscii(host);
}

// The path is looked for after the host's own position: a host that also occurs earlier in
// the text (host "h" inside "http://") must not pull the path forward.
Text UrlPath(std::string_view url) {
  const int slashAt = FindText(url, "/", HostStart(url));
  if (slashAt == -1) return "/";
  return RightBytes(url, TextLength(url) - slashAt + 1);
}

int UrlPort(std::string_view url) {
  const Text hostAndPort = UrlHost(url, true);
  const int colonAt = FindText(hostAndPort, ":");
  if (colonAt == -1) return 80;
  return TextToInteger(RightBytes(hostAndPort, TextLength(hostAndPort) - colonAt));
}

}  // namespace zembrin
