// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/HttpRequest.h"

#include <curl/curl.h>

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "web/CappedBody.h"
#include "web/CookieStore.h"
#include "web/RequestHeaders.h"
#include "web/SplitUrl.h"

namespace zembrin {
namespace {

using std::chrono::milliseconds;

// Trivially destructible, so an abandoned worker may still read them while the process exits.
std::atomic<long long> connectTimeoutMs{60'000};
std::atomic<long long> lowSpeedSeconds{60};

struct Received {
  explicit Received(std::size_t cap) : body(cap) {}
  Text headers;  // of the response being received; restarted by every status line
  bool headersComplete = false;
  CappedBody body;
  bool pastCap = false;
};

// Curl's own lines would reach the server beside ours; an entry without a value removes one.
// Its "Accept: */*" and its POST form type go, and so does "Expect": the body is sent at once.
constexpr const char* kSuppressedClientLines[] = {"Accept:", "Expect:", "Content-Type:"};

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;

bool Append(HeaderList& list, const std::string& line) {
  curl_slist* grown = curl_slist_append(list.get(), line.c_str());
  if (grown == nullptr) return false;
  list.release();
  list.reset(grown);
  return true;
}

// A caller's line with an empty value must still be sent, not read as a removal.
std::string ClientEntry(const std::string& line) {
  const std::size_t colon = line.find(':');
  if (colon == std::string::npos) return line;
  if (line.find_first_not_of(" \t", colon + 1) != std::string::npos) return line;
  return line.substr(0, colon) + ";";
}

HeaderList BuildHeaderList(const Text& headerText, HttpMethod method, bool& complete) {
  HeaderList list;
  complete = true;
  for (const std::string& line : HeaderLines(headerText))
    complete &= Append(list, ClientEntry(line));
  for (const char* removal : kSuppressedClientLines) {
    if (method == HttpMethod::kPost || std::string_view(removal) != "Content-Type:") {
      complete &= Append(list, removal);
    }
  }
  return list;
}

// Returning less than was given makes the client end the exchange: past the cap nothing more
// is read or kept.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* target) {
  auto* received = static_cast<Received*>(target);
  if (received->body.Append(std::string_view(data, size * count))) return size * count;
  received->pastCap = true;
  return 0;
}

// Headers of redirects and interim answers come first; only the final response's are kept.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* target) {
  auto* received = static_cast<Received*>(target);
  const std::string_view line(data, size * count);
  if (line.substr(0, 5) == "HTTP/") {
    received->headers.clear();
    received->headersComplete = false;
  } else if (received->headersComplete) {
    return size * count;  // trailers of a chunked body are no part of the header block
  }
  received->headers.append(line);
  if (line == "\r\n" || line == "\n") received->headersComplete = true;
  return size * count;
}

int OnProgress(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* flag = static_cast<const std::atomic<bool>*>(stop);
  return flag != nullptr && flag->load() ? 1 : 0;
}

// Port 0 stands for the scheme's default; a number outside the range of ports cannot be
// reached at all.
long ConnectPort(int port, const Text& scheme) {
  if (port != 0) return port;
  return scheme == "https" ? 443 : 80;
}

bool PortInRange(int port) {
  return port >= 0 && port <= 65535;
}

milliseconds DeadlineOf(const RequestLimits& limits) {
  return limits.deadline > milliseconds::zero() ? limits.deadline : kFetchDeadline;
}

void SetTarget(CURL* easy, const Request& request) {
  const Text host = UrlHost(request.url, false);
  const Text scheme = UrlScheme(request.url);
  const Text address =
      JoinTexts(scheme, "://", host, ":", std::to_string(ConnectPort(UrlPort(request.url), scheme)),
                UrlPath(request.url));
  curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
}

void SetClientBounds(CURL* easy, const Request& request, const std::atomic<bool>* stop) {
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeoutMs.load()));
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(lowSpeedSeconds.load()));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(DeadlineOf(request.limits).count()));
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                   static_cast<curl_off_t>(request.limits.bodyCap));
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMostRedirects);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, stop);
}

// The proxy is "host:port", which the client takes as an HTTP proxy. Without one the client
// keeps to the environment's http_proxy, https_proxy and no_proxy, which is how a user behind a
// proxy reaches the live services; where none is set the connection is direct.
void SetConnection(CURL* easy, const Request& request, std::string& proxy) {
  proxy = RemoveSpaces(request.proxy).empty() ? Text() : TrimSpaces(request.proxy);
  if (!proxy.empty()) curl_easy_setopt(easy, CURLOPT_PROXY, proxy.c_str());
  if (!RemoveSpaces(request.userName).empty()) {
    curl_easy_setopt(easy, CURLOPT_USERNAME, request.userName.c_str());
  }
  if (!RemoveSpaces(request.password).empty()) {
    curl_easy_setopt(easy, CURLOPT_PASSWORD, request.password.c_str());
  }
}

// GET and POST written exactly "GET"/"POST" keep the client's own verb, which also turns a
// redirected POST into a GET; any other spelling is sent as received.
void SetMethod(CURL* easy, const Request& request, HttpMethod method) {
  if (method == HttpMethod::kPost && !request.body.empty()) {
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.c_str());
  } else {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  }
  const bool clientVerb = request.verb.empty() || request.verb == "GET" ||
                          (request.verb == "POST" && !request.body.empty());
  if (!clientVerb) curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.verb.c_str());
}

std::vector<std::string> GiveCookies(CURL* easy) {
  curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");  // an empty name switches the engine on
  std::vector<std::string> lines = SharedCookies().Lines();
  for (const std::string& line : lines) curl_easy_setopt(easy, CURLOPT_COOKIELIST, line.c_str());
  return lines;
}

void KeepCookies(CURL* easy, const std::vector<std::string>& given) {
  curl_slist* list = nullptr;
  if (curl_easy_getinfo(easy, CURLINFO_COOKIELIST, &list) != CURLE_OK) return;
  const HeaderList held(list);
  std::vector<std::string> lines;
  for (const curl_slist* item = held.get(); item != nullptr; item = item->next) {
    lines.emplace_back(item->data);
  }
  SharedCookies().Update(given, lines);
}

// A time-out before the connection stood is a site that cannot be reached; after it, the site
// was too slow, or the whole fetch took too long.
FetchError TimeOutKind(CURL* easy) {
  curl_off_t connected = 0;
  curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connected);
  return connected > 0 ? FetchError::kTimedOut : FetchError::kDeadSite;
}

FetchError ErrorOf(CURL* easy, CURLcode code, const Received& received, int status) {
  if (received.pastCap) return FetchError::kBodyTooLarge;
  switch (code) {
    case CURLE_OK:
      return status >= 400 ? FetchError::kHttpStatus : FetchError::kNone;
    case CURLE_FILESIZE_EXCEEDED:
      return FetchError::kBodyTooLarge;
    case CURLE_OPERATION_TIMEDOUT:
      return TimeOutKind(easy);
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_TOO_MANY_REDIRECTS:
      return FetchError::kRefused;
    case CURLE_ABORTED_BY_CALLBACK:
      return FetchError::kAbandoned;
    default:
      return FetchError::kDeadSite;
  }
}

bool KeepsBody(FetchError error) {
  return error == FetchError::kNone || error == FetchError::kHttpStatus ||
         error == FetchError::kDeadSite;
}

Reply Exchange(const Request& request, HttpMethod method, const std::atomic<bool>* stop,
               CURL* easy) {
  Received received(request.limits.bodyCap);
  std::string proxy;
  bool listComplete = false;
  const Text headerText =
      AssembleHeaderText(request.headerLines, request.url, method, request.body);
  const HeaderList headers = BuildHeaderList(headerText, method, listComplete);
  if (!listComplete || !PortInRange(UrlPort(request.url))) {
    return Reply{0, ReplyHeaderText("", false), {}, FetchError::kDeadSite};
  }

  const std::vector<std::string> givenCookies = GiveCookies(easy);
  SetTarget(easy, request);
  SetConnection(easy, request, proxy);
  SetMethod(easy, request, method);
  SetClientBounds(easy, request, stop);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent.data());
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &received);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &received);
  const CURLcode code = curl_easy_perform(easy);
  KeepCookies(easy, givenCookies);

  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  Reply reply;
  reply.status = static_cast<int>(status);
  reply.headers = ReplyHeaderText(received.headers, received.headersComplete);
  reply.error = ErrorOf(easy, code, received, reply.status);
  curl_off_t connectedAfter = 0;
  long requestBytes = 0;
  curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connectedAfter);
  curl_easy_getinfo(easy, CURLINFO_REQUEST_SIZE, &requestBytes);
  reply.connected = connectedAfter > 0 || requestBytes > 0;
  if (KeepsBody(reply.error)) reply.body = received.body.Take();
  return reply;
}

}  // namespace

void SetHttpLimits(const HttpLimits& limits) {
  connectTimeoutMs.store(limits.connectTimeout.count());
  lowSpeedSeconds.store(limits.lowSpeedTime.count());
}

HttpLimits CurrentHttpLimits() {
  return HttpLimits{milliseconds(connectTimeoutMs.load()),
                    std::chrono::seconds(lowSpeedSeconds.load())};
}

Reply HttpRequest(const Request& request, const std::atomic<bool>* stop) {
  const HttpMethod method = ClassifyMethod(request.verb);
  if (method == HttpMethod::kRefused) return Reply{0, {}, {}, FetchError::kRefused};
  EnsureHttpClient();
  const EasyHandle easy(curl_easy_init());
  if (!easy) return Reply{0, {}, {}, FetchError::kDeadSite};
  return Exchange(request, method, stop, easy.get());
}

}  // namespace zembrin
