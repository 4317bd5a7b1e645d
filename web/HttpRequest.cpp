#include "web/HttpRequest.h"

#include <curl/curl.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "web/CookieStore.h"
#include "web/RequestHeaders.h"
#include "web/SplitUrl.h"

namespace zembrin {
namespace {

// A site that redirects back to itself would otherwise keep the worker busy for ever: the
// client follows without limit unless told, and every hop moves bytes, so the low-speed bound
// never trips. Browsers stop at 20 hops as well.
constexpr long kMostRedirects = 20;

// Trivially destructible, so an abandoned worker may still read them while the process exits.
std::atomic<long long> connectTimeoutMs{60'000};
std::atomic<long long> lowSpeedSeconds{60};

struct Request {
  Text url;
  Text method;
  Text proxy;
  Text userName;
  Text password;
  Text headerLines;
  Text body;
};

struct Reply {
  Text headers;  // of the response being received; restarted by every status line
  bool headersComplete = false;
  Bytes body;
};

// Curl's own lines would reach the server beside ours; an entry without a value removes one.
// Its "Accept: */*" and its POST form type go, and so does "Expect": the body is sent at once.
constexpr const char* kSuppressedClientLines[] = {"Accept:", "Expect:", "Content-Type:"};

Request ReadRequest(WorkerParams& record) {
  Request request;
  request.url = record.ReadText();
  request.method = record.ReadText();
  request.proxy = record.ReadText();
  request.userName = record.ReadText();
  request.password = record.ReadText();
  request.headerLines = record.ReadText();
  request.body = record.ReadText();
  return request;
}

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

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* reply) {
  static_cast<Reply*>(reply)->body.append(data, size * count);
  return size * count;
}

// Headers of redirects and interim answers come first; only the final response's are kept.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* target) {
  auto* reply = static_cast<Reply*>(target);
  const std::string_view line(data, size * count);
  if (line.substr(0, 5) == "HTTP/") {
    reply->headers.clear();
    reply->headersComplete = false;
  } else if (reply->headersComplete) {
    return size * count;  // trailers of a chunked body are no part of the header block
  }
  reply->headers.append(line);
  if (line == "\r\n" || line == "\n") reply->headersComplete = true;
  return size * count;
}

int OnProgress(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* flag = static_cast<const std::atomic<bool>*>(stop);
  return flag != nullptr && flag->load() ? 1 : 0;
}

// Port 0 stands for the service's default; a number outside the range of ports cannot be
// reached at all.
long ConnectPort(int port) {
  return port == 0 ? 80 : port;
}

bool PortInRange(int port) {
  return port >= 0 && port <= 65535;
}

void SetTarget(CURL* easy, const Request& request) {
  const Text host = UrlHost(request.url, false);
  const Text address =
      JoinTexts("http://", host, ":", std::to_string(ConnectPort(UrlPort(request.url))),
                UrlPath(request.url));
  curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
}

void SetClientBounds(CURL* easy, const std::atomic<bool>* stop) {
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeoutMs.load()));
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(lowSpeedSeconds.load()));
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
  const bool clientVerb = request.method.empty() || request.method == "GET" ||
                          (request.method == "POST" && !request.body.empty());
  if (!clientVerb) curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
}

void Exchange(const Request& request, HttpMethod method, const std::atomic<bool>* stop, CURL* easy,
              Reply& reply) {
  std::string proxy;
  bool listComplete = false;
  const Text headerText =
      AssembleHeaderText(request.headerLines, request.url, method, request.body);
  const HeaderList headers = BuildHeaderList(headerText, method, listComplete);
  if (!listComplete || !PortInRange(UrlPort(request.url))) return;  // as a send that failed

  UseSharedCookieStore(easy);
  SetTarget(easy, request);
  SetConnection(easy, request, proxy);
  SetMethod(easy, request, method);
  SetClientBounds(easy, stop);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent.data());
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMostRedirects);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &reply);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &reply);
  curl_easy_perform(easy);  // failures show as a short or empty body, as the callers expect
}

}  // namespace

void SetHttpLimits(const HttpLimits& limits) {
  connectTimeoutMs.store(limits.connectTimeout.count());
  lowSpeedSeconds.store(limits.lowSpeedTime.count());
}

HttpLimits CurrentHttpLimits() {
  return HttpLimits{std::chrono::milliseconds(connectTimeoutMs.load()),
                    std::chrono::seconds(lowSpeedSeconds.load())};
}

bool HttpRequest(WorkerParams* record, const std::atomic<bool>* stop) {
  if (record == nullptr) return false;
  record->Rewind();
  if (record->ReadText() != kRequestMarker) return false;
  const Request request = ReadRequest(*record);
  record->Clear();

  const HttpMethod method = ClassifyMethod(request.method);
  if (method == HttpMethod::kRefused) return false;
  EnsureHttpClient();
  const EasyHandle easy(curl_easy_init());
  if (!easy) return false;

  Reply reply;
  Exchange(request, method, stop, easy.get(), reply);
  record->Rewind();
  record->WriteText(kReplyMarker);
  record->WriteText(ReplyHeaderText(reply.headers, reply.headersComplete));
  record->WriteBytes(std::move(reply.body));
  return true;
}

}  // namespace zembrin
