// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/web/TestServers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>

namespace zembrin::test {
namespace {

// The cast to unsigned char keeps std::tolower defined for bytes above 127, such as GBK text.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The first line of the head becomes the request line and the rest become header lines. The body
// is passed in already cut off.
CapturedRequest Parse(const std::string& head, std::string body) {
  CapturedRequest request;
  request.body = std::move(body);
  std::size_t from = 0;
  // Each pass takes the text up to the next "\r\n". The loop ends at the empty line that closes
  // the head (end == from) or when no line end is left.
  for (std::size_t end = head.find("\r\n"); end != std::string::npos && end != from;
       end = head.find("\r\n", from)) {
    const std::string line = head.substr(from, end - from);
    if (request.requestLine.empty()) {
      request.requestLine = line;
    } else {
      request.headerLines.push_back(line);
    }
    from = end + 2;
  }
  return request;
}

// Searches a lower-cased copy so any letter case of the name matches. Offsets agree with head
// because lowering keeps the length. 17 is the length of "\r\ncontent-length:", and strtoul skips
// the blanks after it. With no such header the length is 0.
std::size_t ContentLength(const std::string& head) {
  const std::string lower = Lower(head);
  const std::size_t at = lower.find("\r\ncontent-length:");
  if (at == std::string::npos) return 0;
  return static_cast<std::size_t>(std::strtoul(head.c_str() + at + 17, nullptr, 10));
}

// Port 0 lets bind choose a free port.
sockaddr_in LoopbackAddress(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  return address;
}

// Listens on a free loopback port; gives the port.
int Listen(int listener, int backlog) {
  // Binding to port 0 lets the system pick the port, and getsockname reads back which one it
  // chose.
  sockaddr_in address = LoopbackAddress(0);
  ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::listen(listener, backlog);
  socklen_t length = sizeof address;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

}  // namespace

std::string SiteServer::Url(const std::string& path) const {
  return HostUrl("127.0.0.1", path);
}

// Lets a test reach the same server under another host name.
std::string SiteServer::HostUrl(const std::string& host, const std::string& path) const {
  return "http://" + host + ":" + std::to_string(server_.Port()) + path;
}

// GBK text ("资金流向" repeated) with a plain tail, 60 KB.
std::string SiteServer::Page() {
  // The loop stops at the first size of at least 60 KiB, so the page can run slightly past it.
  std::string page;
  while (page.size() < 60 * 1024) page += "\xd7\xca\xbd\xf0\xc1\xf7\xcf\xf2<td>1.5</td>";
  return page;
}

std::string SiteServer::BigBody() {
  // Bytes follow a fixed formula, so a test can check every one. The i / 256 term shifts each
  // 256-byte block by one, so no two neighbouring blocks are the same.
  std::string body(1024 * 1024, '\0');
  for (std::size_t i = 0; i < body.size(); ++i)
    body[i] = static_cast<char>((i * 7 + i / 256) % 256);
  return body;
}

void SiteServer::Route(httplib::Server& server) {
  // Counts every request before routing. Returning Unhandled passes it on to the routes below,
  // including unknown paths.
  server.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
    ++hits_;
    return httplib::Server::HandlerResponse::Unhandled;
  });
  server.Get("/page", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(Page(), "text/html");
  });
  server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(BigBody(), "application/octet-stream");
  });
  server.Get("/empty", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("", "text/html");
  });
  server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content("no such page", "text/html");
  });
  server.Get("/old", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("/new", 302);
  });
  server.Get("/new", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("moved page", "text/html");
  });
  server.Get("/delay", [](const httplib::Request& req, httplib::Response& res) {
    // Sleeps for the "ms" query value in milliseconds, then names that delay in the body.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(req.get_param_value("ms"))));
    res.set_content("late body " + req.get_param_value("ms"), "text/html");
  });
  server.Get("/pad", [](const httplib::Request& req, httplib::Response& res) {
    // An X-Pad header of n 'p' characters lets a test choose how large the reply headers are.
    res.set_header("X-Pad", std::string(std::stoul(req.get_param_value("n")), 'p'));
    res.set_content("padded", "text/html");
  });
  server.Get("/cookie/set", [](const httplib::Request&, httplib::Response& res) {
    // Two Set-Cookie headers in one reply, both limited to /cookie.
    res.set_header("Set-Cookie", "first=one; Path=/cookie");
    res.set_header("Set-Cookie", "second=two; Path=/cookie");
    res.set_content("cookies set", "text/html");
  });
  server.Get("/cookie/many/one", [](const httplib::Request& req, httplib::Response& res) {
    res.set_header("Set-Cookie", req.get_param_value("name") + "=v; Path=/cookie/many");
    res.set_content("cookie set", "text/html");
  });
  server.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
    // Each call writes another 64 KiB and done() is never called. The body goes on until a write
    // fails, and then the provider returns false.
    res.set_chunked_content_provider("text/html", [](std::size_t, httplib::DataSink& sink) {
      static const std::string piece(64 * 1024, 'e');
      return sink.write(piece.data(), piece.size());
    });
  });
  server.Get("/stream", [](const httplib::Request& req, httplib::Response& res) {
    const std::size_t total = std::stoul(req.get_param_value("n"));
    res.set_chunked_content_provider(
        "text/html", [total, sent = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
          static const std::string piece(64 * 1024, 's');
          const std::size_t size = std::min(piece.size(), total - sent);
          if (!sink.write(piece.data(), size)) return false;
          sent += size;
          if (sent == total) sink.done();
          return true;
        });
  });
  server.Get("/drip", [](const httplib::Request& req, httplib::Response& res) {
    const int bytes = std::stoi(req.get_param_value("n"));
    res.set_chunked_content_provider(
        "text/html", [bytes, sent = 0](std::size_t, httplib::DataSink& sink) mutable {
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
          if (!sink.write("d", 1)) return false;
          if (++sent == bytes) sink.done();
          return true;
        });
  });
  server.Get("/hop", [](const httplib::Request& req, httplib::Response& res) {
    // Each step redirects with n one lower. So n=2 goes to /hop?n=1, then /hop?n=0, which answers
    // "arrived".
    const int left = std::stoi(req.get_param_value("n"));
    if (left == 0) {
      res.set_content("arrived", "text/html");
    } else {
      res.set_redirect("/hop?n=" + std::to_string(left - 1), 302);
    }
  });
  server.Get("/to", [](const httplib::Request& req, httplib::Response& res) {
    // Redirects to whatever location the query gives.
    res.set_redirect(req.get_param_value("where"), 302);
  });
  server.Get("/cookie/many/echo", [](const httplib::Request& req, httplib::Response& res) {
    // Echoes the Cookie header the client sent, so a test can see which cookies matched this path.
    res.set_content(req.get_header_value("Cookie"), "text/plain");
  });
  server.Get("/cookie/echo", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.get_header_value("Cookie"), "text/plain");
  });
}

// The port is known before the serving thread starts, so Url() works as soon as the constructor
// returns.
RawServer::RawServer(Mode mode) : mode_(mode) {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  port_ = Listen(listener_, 16);
  thread_ = std::thread([this] { Serve(); });
}

// Serve checks stopping_ after each poll of at most 20 ms, so join returns soon after. Held
// connections are closed only after the thread has ended, because Serve still reads them.
RawServer::~RawServer() {
  stopping_ = true;
  thread_.join();
  for (const int connection : held_) ::close(connection);
  ::close(listener_);
}

std::string RawServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

// Returns a copy under the lock, because the serving thread appends to requests_.
std::vector<CapturedRequest> RawServer::Requests() const {
  const std::lock_guard lock(mutex_);
  return requests_;
}

// Serves one connection at a time on this thread. In silent mode, connections are accepted and
// kept open without any answer; otherwise each one is handled and then closed.
void RawServer::Serve() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    // Runs on every pass, including idle ones, so closes by the client are counted within about 20
    // ms.
    NoteClosedConnections();
    if (::poll(&waiting, 1, 20) <= 0) continue;
    const int connection = ::accept(listener_, nullptr, nullptr);
    if (connection < 0) continue;
    ++connections_;
    if (mode_ == Mode::kSilent) {
      held_.push_back(connection);
      heldClosed_.push_back(false);
      continue;
    }
    Handle(connection);
    ::close(connection);
  }
}

// A silent connection is read and dropped until the client's end of it closes.
void RawServer::NoteClosedConnections() {
  // Each open held connection is drained without blocking.
  char chunk[4096];
  for (std::size_t index = 0; index < held_.size(); ++index) {
    if (heldClosed_[index]) continue;
    ssize_t count = 0;
    do {
      count = ::recv(held_[index], chunk, sizeof chunk, MSG_DONTWAIT);
    } while (count > 0);
    // recv returning 0 means the client closed its end. Any error other than "would block" also
    // counts as closed. Otherwise the connection is still open with nothing to read.
    if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
      heldClosed_[index] = true;
      ++closedByClient_;
    }
  }
}

// Reads the head up to its blank line, then as many body bytes as Content-Length announces.
void RawServer::Handle(int connection) {
  std::string received;
  char chunk[4096];
  std::size_t headEnd = std::string::npos;
  std::size_t wanted = 0;
  for (;;) {
    // Done once the head, its 4-byte blank line and the announced body are all in.
    if (headEnd != std::string::npos && received.size() >= headEnd + 4 + wanted) break;
    pollfd readable{connection, POLLIN, 0};
    // Two seconds with no data, or a closed or failed connection, ends the reading with whatever
    // arrived.
    if (::poll(&readable, 1, 2000) <= 0) break;
    const ssize_t count = ::recv(connection, chunk, sizeof chunk, 0);
    if (count <= 0) break;
    received.append(chunk, static_cast<std::size_t>(count));
    if (headEnd == std::string::npos) {
      headEnd = received.find("\r\n\r\n");
      // The head passed on includes the line end of its last header line.
      if (headEnd != std::string::npos) wanted = ContentLength(received.substr(0, headEnd + 2));
    }
  }
  // A connection that never sent a complete head is not recorded and gets no answer.
  if (headEnd == std::string::npos) return;
  {
    const std::lock_guard lock(mutex_);
    // The body is cut to the announced length, so extra bytes are dropped and a short body stays
    // short.
    requests_.push_back(
        Parse(received.substr(0, headEnd + 4), received.substr(headEnd + 4, wanted)));
  }
  // A fixed 200 reply with kAnswerBody and Connection: close. MSG_NOSIGNAL keeps a client that has
  // already gone from raising SIGPIPE.
  const std::string answer =
      "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kAnswerBody.size()) +
      "\r\nConnection: close\r\n\r\n" + std::string(kAnswerBody);
  ::send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
}

// Listens with backlog 0 and never accepts. Eight non-blocking connects are started against it
// before a test connects, so its queue of pending connections is already occupied.
FullBacklog::FullBacklog() {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  port_ = Listen(listener_, 0);
  const sockaddr_in address = LoopbackAddress(port_);
  for (int filler = 0; filler < 8; ++filler) {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    fillers_.push_back(socket);
  }
}

// The filler sockets are closed first, then the listener.
FullBacklog::~FullBacklog() {
  for (const int socket : fillers_) ::close(socket);
  ::close(listener_);
}

std::string FullBacklog::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace zembrin::test
