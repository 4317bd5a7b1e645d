// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/SplitUrl.h"

namespace zembrin {
namespace {

constexpr std::string_view kHttp = "http://";
constexpr std::string_view kHttps = "https://";

// Whichever scheme comes first; "http://" cannot occur inside "https://".
std::string_view SchemeAt(std::string_view url, int* at) {
  const int httpAt = FindText(url, kHttp);
  const int httpsAt = FindText(url, kHttps);
  if (httpsAt != -1 && (httpAt == -1 || httpsAt < httpAt)) {
    *at = httpsAt;
    return kHttps;
  }
  *at = httpAt;
  return httpAt == -1 ? std::string_view{} : kHttp;
}

int HostStart(std::string_view url) {
  int at = -1;
  const std::string_view scheme = SchemeAt(url, &at);
  return at == -1 ? 1 : at + TextLength(scheme);
}

// Where the port's ":" is in host[:port], -1 without one.
int PortColonAt(std::string_view hostAndPort) {
  if (hostAndPort.starts_with("[")) {
    const int closeAt = FindText(hostAndPort, "]");
    if (closeAt == -1) return -1;
    return TextLength(hostAndPort) > closeAt &&
                   hostAndPort[static_cast<std::size_t>(closeAt)] == ':'
               ? closeAt + 1
               : -1;
  }
  return FindText(hostAndPort, ":");
}

}  // namespace

Text UrlHost(std::string_view url, bool keepPort) {
  const int start = HostStart(url);
  const int slashAt = FindText(url, "/", start);
  const int end = slashAt == -1 ? TextLength(url) + 1 : slashAt;
  Text host = MiddleBytes(url, start, end - start);
  if (!keepPort) {
    const int colonAt = PortColonAt(host);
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
  const int colonAt = PortColonAt(hostAndPort);
  if (colonAt == -1) return UrlScheme(url) == "https" ? 443 : 80;
  return TextToInteger(RightBytes(hostAndPort, TextLength(hostAndPort) - colonAt));
}

Text UrlScheme(std::string_view url) {
  int at = -1;
  return SchemeAt(url, &at) == kHttps ? "https" : "http";
}

}  // namespace zembrin
