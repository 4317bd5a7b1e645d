// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/faults/FaultSite.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string_view>

#include <httplib.h>

#include "text/Gbk.h"

namespace zembrin::testing {
namespace {

constexpr std::string_view kErrorPageHead = "<html><head><title>";
constexpr std::size_t kNoiseBytes = 4096;
constexpr int kTenfold = 10;

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  return address;
}

int BoundPort(int sock) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

void SendAll(int connection, std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL keeps a peer that has already closed from raising SIGPIPE; a failed or
    // zero-length send just ends the write and leaves the rest unsent.
    const ssize_t sent = ::send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
}

// The request target of the request line, or empty when the head never completes.
std::string ReadTarget(int connection) {
  // A two-second receive timeout makes recv fail on a client that never finishes its head, so that
  // client cannot hold the server thread for long.
  const timeval patience{2, 0};
  ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
  std::string head;
  char buffer[4096];
  // Reading stops at the blank line that ends the head, or once 64 KiB have piled up without one.
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
    const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
    if (got <= 0) return {};
    head.append(buffer, static_cast<std::size_t>(got));
  }
  // For "GET /a?b=1 HTTP/1.1" the spaces sit at 3 and 10, so the result starts at 4 and is 6 bytes
  // long: "/a?b=1".
  const std::size_t first = head.find(' ');
  const std::size_t second = head.find(' ', first + 1);
  if (first == std::string::npos || second == std::string::npos) return {};
  return head.substr(first + 1, second - first - 1);
}

// extra must carry its own trailing CRLF; the final CRLF here is the blank line that ends the
// head, and every answer says Connection: close because Serve closes after each request.
std::string Head(std::string_view status, std::size_t length, std::string_view extra = {}) {
  std::string head = "HTTP/1.1 ";
  head += status;
  head += "\r\nContent-Type: text/html; charset=GBK\r\nContent-Length: ";
  head += std::to_string(length);
  head += "\r\nConnection: close\r\n";
  head += extra;
  head += "\r\n";
  return head;
}

std::string ErrorPage(std::string_view title) {
  std::string page(kErrorPageHead);
  page += title;
  page += "</title></head><body><h1>";
  page += title;
  page += "</h1><p>The server could not answer this request.</p></body></html>";
  return page;
}

// The same bytes on every run: a linear congruential sequence.
std::string Noise() {
  std::string noise(kNoiseBytes, '\0');
  std::uint32_t state = 20261211;
  for (char& byte : noise) {
    // Unsigned arithmetic wraps modulo 2^32, and each step keeps only the top byte of the state.
    state = state * 1664525u + 1013904223u;
    byte = static_cast<char>(state >> 24);
  }
  return noise;
}

void Answer(int connection, std::string_view status, std::string_view body,
            std::string_view extra = {}) {
  SendAll(connection, Head(status, body.size(), extra));
  SendAll(connection, body);
}

// The client has read the first half by the time the reset comes, so what it keeps is exactly
// that half.
void AnswerHalfThenReset(int connection, std::string_view page) {
  // Content-Length announces the whole page, so the client can tell that the body stopped short.
  SendAll(connection, Head("200 OK", page.size()));
  SendAll(connection, page.substr(0, page.size() / 2));
  // The pause gives the first half time to reach the client before the reset is sent.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  // Linger on with a zero timeout makes the close that Serve issues after Handle returns send a
  // reset instead of an orderly shutdown.
  const linger abort{1, 0};
  ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
}

std::string Repeated(const std::string& page, int times) {
  std::string copies;
  copies.reserve(page.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) copies += page;
  return copies;
}

}  // namespace

FaultSite::FaultSite(int upstreamPort) : upstreamPort_(upstreamPort) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int yes = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address = Loopback(0);
  ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::listen(listener_, 16);
  // port_ is set before the thread starts, so Serve and HostPort both see the bound port.
  port_ = BoundPort(listener_);
  thread_ = std::thread([this] { Serve(); });
}

FaultSite::~FaultSite() {
  // Serve wakes at least every 20 ms, so the join returns soon after the flag is set; held_ is
  // closed only after the join because only the server thread fills it.
  stopping_ = true;
  thread_.join();
  for (const int connection : held_) ::close(connection);
  ::close(listener_);
}

std::string FaultSite::HostPort() const {
  return "127.0.0.1:" + std::to_string(port_);
}

void FaultSite::Serve() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    // The short poll timeout lets the loop notice stopping_ instead of blocking in accept.
    if (::poll(&waiting, 1, 20) <= 0) continue;
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    if (Handle(connection)) {
      ::close(connection);
    } else {
      held_.push_back(connection);
    }
  }
}

std::string FaultSite::UpstreamPage(const std::string& target) const {
  httplib::Client upstream("127.0.0.1", upstreamPort_);
  const httplib::Result answer = upstream.Get(target);
  // A failed upstream request gives an empty body, so the cases that spoil the page then answer
  // 200 with an empty page or one derived from it.
  return answer ? answer->body : std::string();
}

bool FaultSite::Handle(int connection) {
  const std::string target = ReadTarget(connection);
  // A head that never completed is closed without any answer.
  if (target.empty()) return true;
  // The window reads the classic site's listing of securities in the background at start; the
  // tests count the pages their queries ask for.
  const bool listing = target.rfind("/api/qt/clist/get", 0) == 0;
  // Listing requests read the count without raising it, so Requests counts only pages; served is
  // the count including this request.
  const int served = listing ? requests_.load() : ++requests_;
  switch (misbehaviour_.load()) {
    case SiteMisbehaviour::kPassThrough:
      Answer(connection, "200 OK", UpstreamPage(target));
      break;
    case SiteMisbehaviour::kTenfold:
      Answer(connection, "200 OK", Repeated(UpstreamPage(target), kTenfold));
      break;
    case SiteMisbehaviour::kUtf8:
      Answer(connection, "200 OK", GbkToUtf8(UpstreamPage(target)));
      break;
    case SiteMisbehaviour::kNoise:
      Answer(connection, "200 OK", Noise());
      break;
    case SiteMisbehaviour::kNotFound:
      Answer(connection, "404 Not Found", ErrorPage("404 Not Found"));
      break;
    case SiteMisbehaviour::kServerError:
      Answer(connection, "500 Internal Server Error", ErrorPage("500 Internal Server Error"));
      break;
    case SiteMisbehaviour::kRedirectLoop:
      // served counts every page request since construction, not only redirects, so for example
      // the 201st page request gets the 508.
      if (served > kRedirectsBeforeGivingUp) {
        Answer(connection, "508 Loop Detected", ErrorPage("508 Loop Detected"));
      } else {
        // Location names the very target just asked for, so a client that follows it comes
        // straight back.
        Answer(connection, "302 Found", ErrorPage("302 Found"), "Location: " + target + "\r\n");
      }
      break;
    case SiteMisbehaviour::kResetMidBody:
      AnswerHalfThenReset(connection, UpstreamPage(target));
      break;
    case SiteMisbehaviour::kSilent:
      // The connection goes back open; Serve keeps it in held_ until the destructor closes it.
      return false;
  }
  return true;
}

int ClosedPort() {
  const int sock = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = Loopback(0);
  ::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address);
  // The port was free when bound, and the socket is closed without ever listening, so nothing
  // accepts connections there.
  const int port = BoundPort(sock);
  ::close(sock);
  return port;
}

}  // namespace zembrin::testing
